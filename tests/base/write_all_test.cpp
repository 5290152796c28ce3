#include "setup/base/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace {

void OnAlarm(int) {}

// A reader that takes the pipe's bytes slowly, so that the writer meets a
// full pipe again and again: short writes, writes cut by a signal, and (for a
// non-blocking end) EAGAIN.
std::string ReadSlowly(int fd) {
  std::string got;
  char buffer[4096];
  for (;;) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return got;
    if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
  }
}

TEST(WriteAllBytes, EveryByteGoesThroughSignalsShortWritesAndAFullPipe) {
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  // A signal every millisecond, without SA_RESTART: blocked writes end in
  // EINTR or come back short.
  struct sigaction sa {};
  sa.sa_handler = OnAlarm;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGALRM, &sa, &before), 0);
  for (bool nonBlocking : {false, true}) {
    SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    if (nonBlocking) fcntl(p[1], F_SETFL, O_NONBLOCK);
    std::string got;
    std::thread reader([&] { got = ReadSlowly(p[0]); });
    itimerval every{{0, 1000}, {0, 1000}};
    setitimer(ITIMER_REAL, &every, nullptr);
    const bool wrote = WriteAllBytes(p[1], bytes.data(), bytes.size());
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    close(p[1]);
    reader.join();
    close(p[0]);
    EXPECT_TRUE(wrote);
    EXPECT_TRUE(got == bytes) << got.size() << " of " << bytes.size() << " bytes";
  }
  sigaction(SIGALRM, &before, nullptr);
}

TEST(WriteAllBytes, AFailureSaysWhy) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  close(p[0]);
  signal(SIGPIPE, SIG_IGN);
  EXPECT_FALSE(WriteAllBytes(p[1], "x", 1));
  EXPECT_EQ(errno, EPIPE);
  close(p[1]);
  signal(SIGPIPE, SIG_DFL);
  EXPECT_FALSE(WriteAllBytes(-1, "x", 1));
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
