// A write the kernel cuts short is finished by more writes: stopped and continued while it waits
// on a full pipe, the program gets back how much of its block went in, and the rest must follow.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/viewtext/viewtext_process.h"
#include "viewtext/text_file.h"

namespace {

constexpr auto kDeadline = std::chrono::seconds(10);

// Waits until the pipe holds as much as it can: its writer is then blocked in a write.
bool AwaitFullPipe(int fd) {
  const int capacity = fcntl(fd, F_GETPIPE_SZ);
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  int queued = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ioctl(fd, FIONREAD, &queued) == 0 && queued >= capacity) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool AwaitStopped(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WUNTRACED | WNOHANG) == pid && WIFSTOPPED(status)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Reads n bytes, or what comes before the end of the output or the deadline.
std::string ReadBytes(int fd, std::size_t n) {
  std::string text;
  char chunk[16384];
  while (text.size() < n) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 10000) != 1) {
      break;
    }
    const ssize_t got = read(fd, chunk, std::min(sizeof chunk, n - text.size()));
    if (got <= 0) {
      break;
    }
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

TEST(ViewtextShortWrite, StoppedInAWriteTheRestOfTheBlockStillComes) {
  std::string bytes;
  std::string want;
  for (int i = 0; want.size() < 4 * kTextBlockSize; ++i) {
    const std::string line = "Line " + std::to_string(i) + " of a text that fills the pipe";
    bytes += line + "\r\n";
    want += line + "\n";
  }
  TempDir dir;
  dir.Write("LONG.TXT", bytes);
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  std::string got;
  int stops = 0;
  ViewtextStart start{{"LONG.TXT"}, fds[1]};
  start.whileRunning = [&](pid_t pid) {
    close(fds[1]);
    // Three times: a full pipe, a stop and a continue, then a pipe's worth of the output taken.
    for (int round = 0; round < 3; ++round) {
      if (!AwaitFullPipe(fds[0])) {
        break;
      }
      kill(pid, SIGSTOP);
      if (!AwaitStopped(pid)) {
        break;
      }
      ++stops;
      kill(pid, SIGCONT);
      // Whole pages of the pipe, so that the writer can fill it to the brim again.
      got += ReadBytes(fds[0], 16 * 4096);
    }
    got += ReadBytes(fds[0], want.size() - got.size());
  };
  ViewtextEnd end = RunViewtextProcess(dir, start);
  close(fds[0]);
  EXPECT_EQ(stops, 3);
  EXPECT_EQ(ExitStatus(end), 0);
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want) << "the output differs from the text";
}

}  // namespace
