/*
 * Swaps fd 2 for the slave side of a new pseudo-terminal and reads the master side to learn when
 * error output arrives. Text written between HoldStderr and ReleaseStderr must stay away from the
 * terminal until the release.
 */
#include "setup/terminal/held_stderr.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

// What the terminal's other side has received so far.
std::string Drain(int master) {
  std::string got;
  char buffer[256];
  pollfd p{master, POLLIN, 0};
  // Each wait lasts at most 100 ms, so an empty result means that nothing arrived in that time.
  while (poll(&p, 1, 100) > 0) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

TEST(HeldStderr, ErrorOutputWaitsUntilTheTerminalIsGivenBack) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const int realStderr = dup(2);
  dup2(slave, 2);

  const bool held = HoldStderr();
  ASSERT_EQ(write(2, "while the screen is up\n", 23), 23);
  const std::string during = Drain(master);
  ReleaseStderr();
  const std::string after = Drain(master);
  ASSERT_EQ(write(2, "later\n", 6), 6);  // fd 2 is the terminal again
  const std::string later = Drain(master);

  dup2(realStderr, 2);
  close(realStderr);
  close(slave);
  close(master);
  EXPECT_TRUE(held);
  EXPECT_EQ(during, "");
  // Searched for, not compared whole: the terminal's output processing may send the line feed as
  // CR LF.
  EXPECT_NE(after.find("while the screen is up"), std::string::npos) << after;
  EXPECT_NE(later.find("later"), std::string::npos) << later;
}

}  // namespace
