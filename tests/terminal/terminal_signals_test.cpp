// The ending signals in a child process: the terminal's leave bytes are
// written before the end, and the end is the signal's own.
#include "setup/terminal/terminal_signals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <span>
#include <string>

#include "setup/base/ending_signal.h"
#include "tests/support/child_signals.h"

namespace {

struct Ending {
  std::string written;  // what reached the "terminal"
  int status = 0;
};

// Where the routines of ending_signal.h note that they ran: the pipe of the
// "terminal".
int routineFd = -1;
void First() { (void)!write(routineFd, "[first]", 7); }
void Second() { (void)!write(routineFd, "[second]", 8); }

enum class Handlers { Terminal, EndingOnly };

// Runs body in a child whose terminal is a pipe, after installing the
// handlers (with the two routines, for EndingOnly without a terminal);
// ignored is set to SIG_IGN first (0: none).
Ending RunChild(void (*body)(), int ignored = 0, Handlers handlers = Handlers::Terminal) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    close(out[0]);
    testsupport::StartWithDefaultSignals(std::span<const int>(&ignored, ignored ? 1 : 0));
    routineFd = out[1];
    if (handlers == Handlers::EndingOnly) {
      AddEndingSignalRoutine(First);
      AddEndingSignalRoutine(Second);
      AddEndingSignalRoutine(First);  // once is enough
      InstallEndingSignals();
    } else {
      InstallTerminalSignals();
      TerminalHandover handover;
      handover.fd = out[1];
      handover.leave = "[leave]";
      SetTerminalHandover(handover);
    }
    body();
    _exit(0);
  }
  close(out[1]);
  Ending ending;
  char buffer[64];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) ending.written.append(buffer, n);
  close(out[0]);
  waitpid(pid, &ending.status, 0);
  return ending;
}

// A page the process may not touch: writing to it is a real fault.
void Fault() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

TEST(TerminalSignals, TheTerminalIsGivenBackThenTheSignalEndsTheProcess) {
  const struct {
    const char* name;
    void (*body)();
    int signal;
  } cases[] = {
      {"sent SIGUSR1", [] { raise(SIGUSR1); }, SIGUSR1},
      {"sent SIGTERM", [] { kill(getpid(), SIGTERM); }, SIGTERM},
      {"sent SIGPIPE", [] { raise(SIGPIPE); }, SIGPIPE},
      {"abort", [] { std::abort(); }, SIGABRT},
      {"a real fault", Fault, SIGSEGV},
  };
  for (const auto& c : cases) {
    const Ending ending = RunChild(c.body);
    EXPECT_EQ(ending.written, "[leave]") << c.name;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own handler, from before ours, reports a real fault.
    if (c.signal == SIGSEGV) {
      EXPECT_TRUE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) != 0) << c.name;
      continue;
    }
#endif
    ASSERT_TRUE(WIFSIGNALED(ending.status)) << c.name;
    EXPECT_EQ(WTERMSIG(ending.status), c.signal) << c.name;
  }
}

TEST(TerminalSignals, ASignalIgnoredBeforeStaysIgnoredAndAFileSizeLimitIsNoEnd) {
  const Ending ignored = RunChild([] { raise(SIGHUP); }, SIGHUP);
  EXPECT_EQ(ignored.written, "");
  EXPECT_TRUE(WIFEXITED(ignored.status) && WEXITSTATUS(ignored.status) == 0);

  const Ending fileSize = RunChild([] { raise(SIGXFSZ); });
  EXPECT_EQ(fileSize.written, "");
  EXPECT_TRUE(WIFEXITED(fileSize.status) && WEXITSTATUS(fileSize.status) == 0);
}

TEST(TerminalSignals, WithoutATerminalTheRoutinesRunThenTheSignalEnds) {
  const Ending sent = RunChild([] { raise(SIGHUP); }, 0, Handlers::EndingOnly);
  EXPECT_EQ(sent.written, "[first][second]");
  ASSERT_TRUE(WIFSIGNALED(sent.status));
  EXPECT_EQ(WTERMSIG(sent.status), SIGHUP);

  const Ending fileSize = RunChild([] { raise(SIGXFSZ); }, 0, Handlers::EndingOnly);
  EXPECT_EQ(fileSize.written, "");
  EXPECT_TRUE(WIFEXITED(fileSize.status) && WEXITSTATUS(fileSize.status) == 0);

  const Ending ignored = RunChild([] { raise(SIGINT); }, SIGINT, Handlers::EndingOnly);
  EXPECT_EQ(ignored.written, "");
  EXPECT_TRUE(WIFEXITED(ignored.status) && WEXITSTATUS(ignored.status) == 0);
}

TEST(TerminalSignals, TheRoutinesRunBeforeTheTerminalIsGivenBack) {
  const Ending ending = RunChild([] {
    AddEndingSignalRoutine(First);
    raise(SIGTERM);
  });
  EXPECT_EQ(ending.written, "[first][leave]");
  ASSERT_TRUE(WIFSIGNALED(ending.status));
  EXPECT_EQ(WTERMSIG(ending.status), SIGTERM);
}

}  // namespace
