// The processes the end-to-end tests start: whatever the test process has
// ignored or blocked, a program starts as from an interactive shell (only the
// signals a test asks to be ignored are), and running one leaves the test
// process's signals as they were.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/piped_run.h"
#include "tests/support/pty_session.h"
#include "tests/support/scoped_signal.h"

namespace {

// The bit mask of a "Sig...:" line of /proc/PID/status (bit n - 1 for signal
// n); all ones when the line is missing.
uint64_t StatusMask(const std::string& status, const std::string& field) {
  const size_t at = status.find("\n" + field + ":\t");
  if (at == std::string::npos) return ~uint64_t{0};
  return std::strtoull(status.c_str() + at + field.size() + 3, nullptr, 16);
}

uint64_t Bit(int sig) { return uint64_t{1} << (sig - 1); }

// Blocks a signal in the test process for as long as it lives.
class BlockedSignal {
 public:
  explicit BlockedSignal(int sig) {
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &saved_);
  }
  ~BlockedSignal() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  BlockedSignal(const BlockedSignal&) = delete;
  BlockedSignal& operator=(const BlockedSignal&) = delete;

 private:
  sigset_t saved_{};
};

// What a program's /proc/self/status says, read by cat in a pseudo-terminal.
std::string StatusInTerminal(const std::vector<int>& ignored) {
  PtyOptions options{"/bin/cat", {"/proc/self/status"}, ""};
  options.ignoredSignals = ignored;
  PtySession session(options);
  EXPECT_TRUE(session.WaitExit(10000).has_value());
  return session.Output();
}

TEST(ChildProcess, StartsWithDefaultSignalsWhateverTheTestProcessHas) {
  const testsupport::ScopedSignal noInterrupt(SIGINT, SIG_IGN);
  const testsupport::ScopedSignal noHangup(SIGHUP, SIG_IGN);
  const BlockedSignal blocked(SIGUSR1);
  const struct {
    const char* name;
    std::string status;
    uint64_t ignored;
  } cases[] = {
      {"pseudo-terminal", StatusInTerminal({}), 0},
      {"pseudo-terminal, hangup ignored on purpose", StatusInTerminal({SIGHUP}), Bit(SIGHUP)},
      {"pipes", RunPiped("/bin/cat", {"/proc/self/status"}, "", "").out, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StatusMask(c.status, "SigIgn"), c.ignored) << c.status;
    EXPECT_EQ(StatusMask(c.status, "SigBlk"), 0u) << c.status;
  }
}

void OwnBrokenPipeHandler(int) {}

TEST(ChildProcess, APipedRunLeavesTheBrokenPipeSignalAsItWas) {
  // A handler of the test's own, so that the check does not depend on what
  // the test process had before.
  struct sigaction own {};
  own.sa_handler = OwnBrokenPipeHandler;
  sigemptyset(&own.sa_mask);
  struct sigaction saved {};
  sigaction(SIGPIPE, &own, &saved);
  // Input the program never reads: the write to it meets a closed pipe.
  const PipedRun run = RunPiped("/bin/true", {}, "", std::string(1 << 20, 'x'));
  struct sigaction after {};
  sigaction(SIGPIPE, &saved, &after);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(after.sa_handler, &OwnBrokenPipeHandler);
}

}  // namespace
