// The lines of an answers file, read one at a time: either line end, lines
// too long to be steps cut off by number, and a pipe whose writer is not
// waited for when asked not to.
#include "setup/host/answer_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// The reader is large (its buffer): one on the heap per test.
std::unique_ptr<AnswerLines> Reader() { return std::make_unique<AnswerLines>(); }

// The outcome of one read and the text that came with it. Equality takes in both members, so a
// TooLong entry matches an expected one only after its unspecified text has been cleared.
struct Read {
  LineRead how;
  std::string line;
  bool operator==(const Read&) const = default;
};

// Reads until End, which is not recorded. Line and TooLong let the loop go on; another outcome is
// recorded and ends it, so a NotYet or a failure shows up as a mismatch in the comparison instead
// of looping without end.
std::vector<Read> AllLines(AnswerLines* in) {
  std::vector<Read> reads;
  for (;;) {
    // Starts non-empty so that a reader which leaves the string alone on an empty line is caught:
    // "\n" would then yield "left over" instead of "".
    std::string line = "left over";
    const LineRead how = ReadAnswerLine(in, &line);
    if (how == LineRead::End) return reads;
    reads.push_back({how, line});
    if (how != LineRead::Line && how != LineRead::TooLong) return reads;
  }
}

// Found by GoogleTest by its name when a comparison fails. The text is cut to 20 bytes because a
// line here can be many thousands long; the size printed before it still tells such lines apart.
void PrintTo(const Read& r, std::ostream* os) {
  *os << static_cast<int>(r.how) << ":" << r.line.size() << ":" << r.line.substr(0, 20);
}

TEST(AnswerLines, ReadsLinesWithEitherLineEnd) {
  TempDir dir("answers-");
  const std::string max(kAnswerLineMax, 'x');
  const auto ok = [](const std::string& text) { return Read{LineRead::Line, text}; };
  const Read tooLong{LineRead::TooLong, ""};  // of whatever beginning
  const struct {
    std::string bytes;
    std::vector<Read> reads;
    // What the reader's line counter must show at the end. Lines cut off count too: "a", 200000
    // z's and "c" make 3.
    std::size_t lines;
  } cases[] = {
      {"", {}, 0},
      {"a\nb\n", {ok("a"), ok("b")}, 2},
      {"a\r\nb", {ok("a"), ok("b")}, 2},
      {"\n\nc\r\n", {ok(""), ok(""), ok("c")}, 3},
      {"\xEF\xBB\xBFpress A -> Y\n", {ok("press A -> Y")}, 1},
      {"a\n\xEF\xBB\xBF\n", {ok("a"), ok("\xEF\xBB\xBF")}, 2},
      // The longest line, with either line end, and one byte more.
      {max + "\n" + max + "\r\n" + max, {ok(max), ok(max), ok(max)}, 3},
      {max + "xyz\nb\n", {tooLong, ok("b")}, 2},
      {max + "x\r\n", {tooLong}, 1},
      {"a\n" + std::string(200000, 'z') + "\nc", {ok("a"), tooLong, ok("c")}, 3},
      {std::string(200000, 'z'), {tooLong}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    dir.Write("a.txt", c.bytes);
    auto in = Reader();
    std::string error;
    ASSERT_TRUE(OpenAnswerLines(dir.Path("a.txt"), in.get(), &error)) << error;
    std::vector<Read> reads = AllLines(in.get());
    // How much of a too long line is handed back is left open up to one byte over the limit, so
    // the size is checked here and the text dropped before the lists are compared.
    for (auto& r : reads) {
      if (r.how != LineRead::TooLong) continue;
      EXPECT_LE(r.line.size(), kAnswerLineMax + 1);
      r.line.clear();
    }
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(in->number, c.lines);
    std::string line;
    EXPECT_EQ(ReadAnswerLine(in.get(), &line), LineRead::End) << "the end stays the end";
    CloseAnswerLines(in.get());
  }
  auto in = Reader();
  std::string error;
  EXPECT_FALSE(OpenAnswerLines(dir.Path("missing.txt"), in.get(), &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos);
  EXPECT_FALSE(OpenAnswerLines(dir.Path(), in.get(), &error)) << "a directory is no file";
  EXPECT_NE(error.find("directory"), std::string::npos) << error;
}

// /dev/zero delivers zero bytes without end and no line feed, so this test finishes only if the
// reader gives up by itself once the limit is passed.
TEST(AnswerLines, ALineThatNeverEndsIsCutOffWithoutReadingOn) {
  auto in = Reader();
  std::string error;
  ASSERT_TRUE(OpenAnswerLines("/dev/zero", in.get(), &error)) << error;
  std::string line;
  EXPECT_EQ(ReadAnswerLine(in.get(), &line), LineRead::TooLong);
  EXPECT_EQ(in->number, 1u);
  EXPECT_LE(line.size(), kAnswerLineMax + 1);
  CloseAnswerLines(in.get());
}

TEST(AnswerLines, APipeIsReadAsItsWriterWrites) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Standard input belongs to the whole test process; this copy is what the last lines put back.
  const int savedInput = dup(STDIN_FILENO);
  ASSERT_EQ(dup2(fds[0], STDIN_FILENO), STDIN_FILENO) << "standard input: \"-\"";
  close(fds[0]);
  auto in = Reader();
  std::string error;
  ASSERT_TRUE(OpenAnswerLines("-", in.get(), &error)) << error;
  // A fatal assertion needs a function returning void, which this lambda is. When it fails it
  // leaves the lambda only, and the test runs on.
  const auto send = [&](const std::string& bytes) {
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  };
  std::string line;
  // The 0 asks for no waiting. Nothing has been written yet and the writer is still open, so the
  // answer is NotYet, not End.
  EXPECT_EQ(ReadAnswerLine(in.get(), &line, 0), LineRead::NotYet);
  send("press A -> Y\npress B");
  EXPECT_EQ(ReadAnswerLine(in.get(), &line), LineRead::Line);
  EXPECT_EQ(line, "press A -> Y");
  EXPECT_EQ(ReadAnswerLine(in.get(), &line, 0), LineRead::NotYet) << "half a line";
  send(" -> N\n");
  EXPECT_EQ(ReadAnswerLine(in.get(), &line, 0), LineRead::Line);
  EXPECT_EQ(line, " -> N") << "the half read before the wait is lost";
  // With the last write end closed the pipe reports end of file, which turns NotYet into End.
  close(fds[1]);
  EXPECT_EQ(ReadAnswerLine(in.get(), &line, 0), LineRead::End);
  CloseAnswerLines(in.get());
  EXPECT_NE(fcntl(STDIN_FILENO, F_GETFD), -1) << "standard input is not closed";
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
}

}  // namespace
