// When its output cannot be written, viewtext says so on standard error and ends with 2 without
// waiting for a key; into a pipe whose reader has gone it dies by SIGPIPE quietly, as filters do,
// unless SIGPIPE is ignored: then that is a write error like any other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/viewtext/viewtext_process.h"
#include "viewtext/text_file.h"

namespace {

// Several blocks of CR LF lines.
std::string LongText() {
  // Three times kTextBlockSize is 3 MiB, so viewtext needs several reads and writes for it; the
  // loop stops only after a whole line, so the text ends in CR LF.
  std::string text;
  for (int i = 0; text.size() < 3 * kTextBlockSize; ++i) {
    text += "Line " + std::to_string(i) + " of a text longer than a pipe holds.\r\n";
  }
  return text;
}

// Owns both ends. O_CLOEXEC matters for the read end: a copy kept open across exec would count as
// a reader, and writes would not fail.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe2 failed");
    }
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    CloseRead();
    close(write);
  }
  // The -1 marks the end as closed, so the destructor's second call does not close a descriptor
  // number that may since belong to another file.
  void CloseRead() {
    if (read >= 0) {
      close(read);
    }
    read = -1;
  }
};

enum class Sink { DevFull, PipeWithoutReader };

struct WriteErrorCase {
  const char* name;
  Sink sink;
  std::vector<std::string> args;
  std::string message;
};

// The middle of each message is the word main passes for what it was writing, the end is strerror
// of ENOSPC or EPIPE. The first two rows differ in size: one block against several.
const WriteErrorCase WriteErrorCases[] = {
    {"TextToDevFull",
     Sink::DevFull,
     {"TEXT.TXT"},
     "viewtext: cannot write the text: No space left on device\n"},
    {"LongTextToDevFull",
     Sink::DevFull,
     {"LONG.TXT"},
     "viewtext: cannot write the text: No space left on device\n"},
    {"TextToPipeWithoutReader",
     Sink::PipeWithoutReader,
     {"TEXT.TXT"},
     "viewtext: cannot write the text: Broken pipe\n"},
    {"HelpToDevFull",
     Sink::DevFull,
     {"--help"},
     "viewtext: cannot write the help text: No space left on device\n"},
    {"VersionToDevFull",
     Sink::DevFull,
     {"--version"},
     "viewtext: cannot write the version: No space left on device\n"},
};

// GoogleTest finds this by argument type and shows a failing row by its name.
void PrintTo(const WriteErrorCase& c, std::ostream* os) { *os << c.name; }

class ViewtextWriteError : public ::testing::TestWithParam<WriteErrorCase> {};

TEST_P(ViewtextWriteError, SaysWhyAndEndsWith2WithoutAKey) {
  const WriteErrorCase& c = GetParam();
  TempDir dir;
  dir.Write("TEXT.TXT", "Press Enter to go on.\r\n");
  dir.Write("LONG.TXT", LongText());
  Pipe pipe;
  pipe.CloseRead();
  // Each write to /dev/full fails with ENOSPC, so no disk has to be filled.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  ViewtextStart start{c.args, c.sink == Sink::DevFull ? full : pipe.write};
  // With the default action the signal would end viewtext in the pipe row before it could print
  // its message or return 2.
  start.ignoreSigpipe = true;
  ViewtextEnd end = RunViewtextProcess(dir, start);
  close(full);
  EXPECT_EQ(ExitStatus(end), 2);
  EXPECT_EQ(end.err, c.message);
  EXPECT_EQ(end.keysRead, 0) << "a key was waited for";
}

INSTANTIATE_TEST_SUITE_P(Table, ViewtextWriteError, ::testing::ValuesIn(WriteErrorCases),
                         [](const ::testing::TestParamInfo<WriteErrorCase>& param) {
                           return param.param.name;
                         });

TEST(ViewtextClosedPipe, GoneReaderEndsTheProgramBySigpipeQuietly) {
  TempDir dir;
  dir.Write("TEXT.TXT", "text\r\n");
  Pipe pipe;
  pipe.CloseRead();
  ViewtextEnd end = RunViewtextProcess(dir, {{"TEXT.TXT"}, pipe.write});
  ASSERT_TRUE(end.ended);
  // WTERMSIG means something only for a process that a signal ended, so this check has to stop the
  // test first.
  ASSERT_TRUE(WIFSIGNALED(end.waitStatus)) << "exit status " << ExitStatus(end);
  EXPECT_EQ(WTERMSIG(end.waitStatus), SIGPIPE);
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(end.keysRead, 0);
}

// The reader takes the start of a long text and goes: a later write fails, not only the first.
TEST(ViewtextClosedPipe, ReaderLeavingInTheMiddleOfTheText) {
  const std::string text = LongText();
  for (bool ignoreSigpipe : {false, true}) {
    SCOPED_TRACE(ignoreSigpipe ? "SIGPIPE ignored" : "SIGPIPE default");
    TempDir dir;
    dir.Write("LONG.TXT", text);
    Pipe pipe;
    std::string head;
    ViewtextStart start{{"LONG.TXT"}, pipe.write};
    start.ignoreSigpipe = ignoreSigpipe;
    // Takes one chunk, then closes the only read end while most of the text is still unwritten,
    // since 3 MiB is far more than a pipe's usual 64 KiB.
    start.whileRunning = [&](pid_t) {
      char chunk[100];
      pollfd ready{pipe.read, POLLIN, 0};
      // After ten seconds without output head stays empty and the comparison below fails, where a
      // bare read could hang.
      if (poll(&ready, 1, 10000) == 1) {
        const ssize_t got = read(pipe.read, chunk, sizeof chunk);
        head.assign(chunk, got > 0 ? static_cast<std::size_t>(got) : 0);
      }
      pipe.CloseRead();
    };
    ViewtextEnd end = RunViewtextProcess(dir, start);
    // The first 100 bytes after conversion: two lines of 43 characters, each with its LF, and 14
    // of the third. With the CRs kept, the third line would be cut two characters sooner.
    EXPECT_EQ(head,
              "Line 0 of a text longer than a pipe holds.\nLine 1 of a text longer than a "
              "pipe holds.\nLine 2 of a te");
    ASSERT_TRUE(end.ended);
    if (ignoreSigpipe) {
      EXPECT_EQ(ExitStatus(end), 2);
      EXPECT_EQ(end.err, "viewtext: cannot write the text: Broken pipe\n");
    } else {
      ASSERT_TRUE(WIFSIGNALED(end.waitStatus)) << "exit status " << ExitStatus(end);
      EXPECT_EQ(WTERMSIG(end.waitStatus), SIGPIPE);
      EXPECT_EQ(end.err, "");
    }
    EXPECT_EQ(end.keysRead, 0);
  }
}

}  // namespace
