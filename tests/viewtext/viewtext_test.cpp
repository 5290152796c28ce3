// viewtext run as a real process: its output, its exit status and how much of its input it reads,
// with keys coming from a file or pipe, and in a pseudo-terminal for the raw key read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_signals.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"
#include "viewtext/text_file.h"

namespace {

using namespace std::string_literals;

constexpr int kProcessDeadlineMs = 10000;
constexpr auto kProcessDeadline = std::chrono::milliseconds(kProcessDeadlineMs);

std::vector<char*> ArgVector(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  return argv;
}

std::string ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
    }
  }
  return text;
}

// Waits for pid within the deadline; kills it when it is still running then (a hung key wait).
std::optional<int> WaitWithDeadline(pid_t pid, const std::function<void()>& whileWaiting = {}) {
  auto deadline = std::chrono::steady_clock::now() + kProcessDeadline;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      return status;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    if (whileWaiting) {
      whileWaiting();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

struct ProcessResult {
  std::string out;
  std::string err;
  int status = -1;      // exit status, -1 when it did not exit normally
  off_t consumed = -1;  // bytes of standard input the program read
};

// Runs viewtext in dir with args; standard input is a file holding keys (so the bytes read can
// be counted from the shared file offset) or, when throughPipe, a pipe closed after the keys.
ProcessResult RunViewtext(const TempDir& dir, std::vector<std::string> args,
                          const std::string& keys, bool throughPipe = false) {
  args.insert(args.begin(), "viewtext");
  dir.Write(".keys", keys);
  int keyFd = open(dir.Path(".keys").c_str(), O_RDONLY | O_CLOEXEC);
  int inPipe[2];
  int outPipe[2];
  int errFd = open(dir.Path(".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (keyFd < 0 || errFd < 0 || pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot set up the process");
  }
  pid_t pid = fork();
  if (pid == 0) {
    testsupport::StartWithDefaultSignals();
    dup2(throughPipe ? inPipe[0] : keyFd, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    if (chdir(dir.Path().c_str()) == 0) {
      std::vector<char*> argv = ArgVector(args);
      execv(VIEWTEXT_BIN, argv.data());
    }
    _exit(127);
  }
  close(inPipe[0]);
  close(outPipe[1]);
  close(errFd);
  if (throughPipe) {
    EXPECT_EQ(write(inPipe[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  close(inPipe[1]);

  ProcessResult result;
  result.out = ReadAll(outPipe[0]);
  close(outPipe[0]);
  std::optional<int> status = WaitWithDeadline(pid);
  if (status && WIFEXITED(*status)) {
    result.status = WEXITSTATUS(*status);
  }
  result.consumed = lseek(keyFd, 0, SEEK_CUR);
  close(keyFd);
  result.err = dir.Read(".err");
  return result;
}

std::string Printable(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// Redirected input

struct RunCase {
  const char* name;
  std::optional<std::string> text;  // TEXT.TXT in the run's directory; none: no such file
  std::vector<std::string> args;
  std::string keys;
  std::string out;
  int status;
  off_t consumed;  // bytes of input taken as the key
};

const std::string Line200 = std::string(200, 'x');
const std::string Line79 = std::string(79, 'y');
// Text that fills the first block of the file but its last byte.
const std::string AllButOne = std::string(kTextBlockSize - 1, 'a');

const RunCase RunCases[] = {
    // Arguments and files that stop before the key wait: nothing of the input is read.
    {"NoArgument", "hi\r\n", {}, "\r", "Usage: viewtext FILENAME\n", 1, 0},
    {"TwoArguments", "hi\r\n", {"TEXT.TXT", "MORE"}, "\r", "Usage: viewtext FILENAME\n", 1, 0},
    {"MissingFile", std::nullopt, {"NOFILE.TXT"}, "\r", "Can't open NOFILE.TXT !!\n", 1, 0},
    {"MissingFileNameAsTyped",
     std::nullopt,
     {"sub/../No File.txt"},
     "\r",
     "Can't open sub/../No File.txt !!\n",
     1,
     0},
    {"Directory", std::nullopt, {"."}, "\r", "Can't open . !!\n", 1, 0},
    {"Version", std::nullopt, {"--version"}, "\r", "viewtext " PROGRAM_VERSION "\n", 0, 0},
    {"FileNamedVersion", std::nullopt, {"./--version"}, "\r", "Can't open ./--version !!\n", 1, 0},

    // The text as DOS text mode reads it.
    {"EmptyFile", "", {"TEXT.TXT"}, "\r", "", 0, 1},
    {"CrLfLines", "one\r\ntwo\r\n", {"TEXT.TXT"}, "\r", "one\ntwo\n", 0, 1},
    {"BareLfLinesAndNoFinalNewline", "one\ntwo", {"TEXT.TXT"}, "\r", "one\ntwo", 0, 1},
    {"BareCrStays", "a\rb\r\r\r\nc\r", {"TEXT.TXT"}, "\r", "a\rb\r\r\nc\r", 0, 1},
    {"CtrlZEndsText",
     "before\r\nmid\x1a"
     "after\r\n",
     {"TEXT.TXT"},
     "\r",
     "before\nmid",
     0,
     1},
    {"CrBeforeCtrlZ", "end\r\x1a\n", {"TEXT.TXT"}, "\r", "end\r", 0, 1},
    {"Line200Whole", Line200 + "\r\n" + "next", {"TEXT.TXT"}, "\r", Line200 + "\n" + "next", 0, 1},
    {"CrLfAfter79Characters",
     Line79 + "\r\n" + Line79 + "z\r\n",
     {"TEXT.TXT"},
     "\r",
     Line79 + "\n" + Line79 + "z\n",
     0,
     1},
    {"NulByteIsText", "a\0b\r\n"s, {"TEXT.TXT"}, "\r", "a\0b\n"s, 0, 1},
    // The file is read in blocks: a CR at the end of one is decided by the next byte.
    {"CrLfAcrossBlocks", AllButOne + "\r\nb", {"TEXT.TXT"}, "\r", AllButOne + "\nb", 0, 1},
    {"CrCrLfAcrossBlocks",
     AllButOne.substr(1) + "\r\r\nb",
     {"TEXT.TXT"},
     "\r",
     AllButOne.substr(1) + "\r\nb",
     0,
     1},
    {"BareCrAtBlockEnd", AllButOne + "\rx", {"TEXT.TXT"}, "\r", AllButOne + "\rx", 0, 1},
    {"CrAtBlockEndBeforeCtrlZ",
     AllButOne + "\r\x1amore",
     {"TEXT.TXT"},
     "\r",
     AllButOne + "\r",
     0,
     1},
    {"CrEndsFileAtBlockEnd", AllButOne + "\r", {"TEXT.TXT"}, "\r", AllButOne + "\r", 0, 1},
    {"CtrlZInALaterBlock",
     AllButOne + AllButOne + "\r\n\x1atail",
     {"TEXT.TXT"},
     "\r",
     AllButOne + AllButOne + "\n",
     0,
     1},

    // Keys: one byte each, two for an extended key (lead byte 0 or 224).
    {"EnterLeavesTheRest", "hi\r\n", {"TEXT.TXT"}, "\rmore", "hi\n", 0, 1},
    {"LineFeedIsEnter", "hi\r\n", {"TEXT.TXT"}, "\n\n", "hi\n", 0, 1},
    {"Esc", "hi\r\n", {"TEXT.TXT"}, "\x1b\r", "hi\n", 1, 1},
    {"Space", "hi\r\n", {"TEXT.TXT"}, " ", "hi\n", 1, 1},
    {"Letter", "hi\r\n", {"TEXT.TXT"}, "y\r", "hi\n", 1, 1},
    {"F1", "hi\r\n", {"TEXT.TXT"}, "\0;\r"s, "hi\n", 1, 2},
    {"GreyCursorUp", "hi\r\n", {"TEXT.TXT"}, "\xe0H\r", "hi\n", 1, 2},
    {"ExtendedKeyWithCodeOfEnter", "hi\r\n", {"TEXT.TXT"}, "\0\r\r"s, "hi\n", 1, 2},
    {"LeadByteAtEndOfInput", "hi\r\n", {"TEXT.TXT"}, "\xe0", "hi\n", 1, 1},
    // No key at all is not Enter.
    {"EndOfInput", "hi\r\n", {"TEXT.TXT"}, "", "hi\n", 1, 0},
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ViewtextRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ViewtextRun, OutputStatusAndInputRead) {
  const RunCase& c = GetParam();
  TempDir dir;
  if (c.text) {
    dir.Write("TEXT.TXT", *c.text);
  }
  ProcessResult result = RunViewtext(dir, c.args, c.keys);
  EXPECT_EQ(Printable(result.out), Printable(c.out));
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.consumed, c.consumed);
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Table, ViewtextRun, ::testing::ValuesIn(RunCases),
                         [](const ::testing::TestParamInfo<RunCase>& param) {
                           return param.param.name;
                         });

TEST(ViewtextPipe, KeysThroughAPipe) {
  TempDir dir;
  dir.Write("TEXT.TXT", "line\r\n");
  ProcessResult enter = RunViewtext(dir, {"TEXT.TXT"}, "\n", true);
  EXPECT_EQ(enter.out, "line\n");
  EXPECT_EQ(enter.status, 0);

  ProcessResult other = RunViewtext(dir, {"TEXT.TXT"}, "q\n", true);
  EXPECT_EQ(other.status, 1);

  ProcessResult none = RunViewtext(dir, {"TEXT.TXT"}, "", true);
  EXPECT_EQ(none.out, "line\n");
  EXPECT_EQ(none.status, 1);
}

// ---------------------------------------------------------------------------------------------
// Pseudo-terminal

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct PtyResult {
  std::string screen;          // everything the program wrote to the terminal
  std::optional<PtyExit> end;  // nothing when the program hung
  bool modesRestored = false;
  std::string leftover;  // terminal input the program left unread
};

// Called once the program waits in key mode.
using KeyWaitAction = std::function<void(PtySession&)>;

// Waits until the program has taken the terminal out of cooked mode.
bool AwaitKeyMode(PtySession& session) {
  return session.WaitUntil([](PtySession& s) { return (s.CurrentModes().c_lflag & ICANON) == 0; },
                           kProcessDeadlineMs);
}

// Runs viewtext TEXT.TXT on a fresh pseudo-terminal in cooked mode, waits until it has put the
// terminal into its key mode, runs meanwhile, then sends keys (or, with a signal, sends that to
// it instead).
PtyResult RunInTerminal(const TempDir& dir, const std::string& keys, int signal = 0,
                        const KeyWaitAction& meanwhile = {}) {
  PtyResult result;
  PtySession session(PtyOptions{VIEWTEXT_BIN, {"TEXT.TXT"}, dir.Path()});
  EXPECT_TRUE(session.Started());

  EXPECT_TRUE(AwaitKeyMode(session)) << "the key wait never left cooked mode";
  const termios now = session.CurrentModes();
  EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(now.c_lflag & ISIG, 0u) << "Ctrl-C must still interrupt";

  if (meanwhile) {
    meanwhile(session);
    EXPECT_TRUE(AwaitKeyMode(session));
  }
  if (signal != 0) {
    session.Signal(signal);
  } else {
    session.SendKeys(keys);
  }
  result.end = session.WaitExit(kProcessDeadlineMs);
  result.screen = session.Output();
  // The session keeps the terminal open, so its modes and its input queue outlive the program.
  result.modesRestored = SameModes(session.CurrentModes(), session.InitialModes());
  result.leftover = session.TakeUnreadInput();
  return result;
}

struct KeyCase {
  const char* name;
  std::string keys;
  int status;
};

const KeyCase KeyCases[] = {
    {"Return", "\r", 0},
    {"CtrlJIsAnotherKey", "\n", 1},
    {"LetterWithoutNewline", "q", 1},
    {"Space", " ", 1},
    {"LoneEsc", "\x1b", 1},
    {"F1Ss3", "\x1bOP", 1},
    {"F1Csi", "\x1b[11~", 1},
    {"F1LinuxConsole", "\x1b[[A", 1},
    {"CursorUp", "\x1b[A", 1},
    {"CtrlRight", "\x1b[1;5C", 1},
    {"AltX", "\x1bx", 1},
    {"AltF1", "\x1b\x1bOP", 1},
    {"NonAsciiLetter", "\xc3\xa9", 1},
    {"CtrlZIsAKey", "\x1a", 1},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ViewtextTerminal : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ViewtextTerminal, KeyReadRawAndWhole) {
  const KeyCase& c = GetParam();
  TempDir dir;
  dir.Write("TEXT.TXT", "hello\r\nworld\r\n");
  PtyResult result = RunInTerminal(dir, c.keys);
  ASSERT_TRUE(result.end) << "no key was taken without a newline";
  ASSERT_FALSE(result.end->signaled);
  EXPECT_EQ(result.end->code, c.status);
  // The terminal turns "\n" into CR LF; nothing is echoed and nothing follows the text.
  EXPECT_EQ(Printable(result.screen), Printable("hello\r\nworld\r\n"));
  EXPECT_TRUE(result.modesRestored);
  EXPECT_EQ(Printable(result.leftover), "");
}

INSTANTIATE_TEST_SUITE_P(Table, ViewtextTerminal, ::testing::ValuesIn(KeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) {
                           return param.param.name;
                         });

TEST(ViewtextTerminalSignal, InterruptEndsTheProgramAndRestoresTheTerminal) {
  struct SignalCase {
    std::string keys;
    int signal;  // sent with kill when not 0
    int expected;
  };
  const SignalCase cases[] = {
      {"\x03", 0, SIGINT},  // Ctrl-C typed at the terminal
      {"", SIGTERM, SIGTERM},
      {"", SIGHUP, SIGHUP},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(strsignal(c.expected));
    TempDir dir;
    dir.Write("TEXT.TXT", "text\r\n");
    PtyResult result = RunInTerminal(dir, c.keys, c.signal);
    ASSERT_TRUE(result.end);
    ASSERT_TRUE(result.end->signaled);
    EXPECT_EQ(result.end->signal, c.expected);
    EXPECT_TRUE(result.modesRestored);
  }
}

// Stopped from outside during the wait, the program hands the shell its cooked terminal, and
// takes up the key wait again in key mode when it is continued.
TEST(ViewtextTerminalSignal, StopGivesTheTerminalBackAndContinueResumesTheWait) {
  TempDir dir;
  dir.Write("TEXT.TXT", "text\r\n");
  bool stopped = false;
  bool cookedWhileStopped = false;
  PtyResult result = RunInTerminal(dir, "\r", 0, [&](PtySession& session) {
    session.Signal(SIGTSTP);
    auto deadline = std::chrono::steady_clock::now() + kProcessDeadline;
    int status = 0;
    while (!stopped && std::chrono::steady_clock::now() < deadline) {
      stopped = waitpid(session.Pid(), &status, WUNTRACED | WNOHANG) == session.Pid() &&
                WIFSTOPPED(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    cookedWhileStopped = SameModes(session.CurrentModes(), session.InitialModes());
    session.Signal(SIGCONT);
  });
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(cookedWhileStopped);
  ASSERT_TRUE(result.end);
  ASSERT_FALSE(result.end->signaled);
  EXPECT_EQ(result.end->code, 0);
  EXPECT_TRUE(result.modesRestored);
  EXPECT_EQ(result.screen, "text\r\n");
}

}  // namespace
