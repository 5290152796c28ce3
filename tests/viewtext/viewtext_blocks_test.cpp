// The conversion where the file's blocks meet: each pattern is put across a block boundary at
// every offset, after a first block that ends plainly and after one that ends in a CR of a CR LF.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/viewtext/viewtext_process.h"
#include "viewtext/text_file.h"

namespace {

using namespace std::string_literals;

struct PatternCase {
  const char* name;
  std::string bytes;  // in the file
  std::string text;   // what they become
  std::string tail;   // follows them in the file
  std::string tailText;
};

const std::string Tail = "z\r\nend";
const std::string TailText = "z\nend";

const PatternCase PatternCases[] = {
    {"CrLf", "\r\n", "\n", Tail, TailText},       {"CrCrLf", "\r\r\n", "\r\n", Tail, TailText},
    {"CrCr", "\r\r", "\r\r", Tail, TailText},     {"LfCr", "\n\r", "\n\r", Tail, TailText},
    {"LfCrLf", "\n\r\n", "\n\n", Tail, TailText}, {"CrLfCrLf", "\r\n\r\n", "\n\n", Tail, TailText},
    {"CrNul", "\r\0"s, "\r\0"s, Tail, TailText},  {"kCtrlZ", "\x1a", "", Tail, ""},
    {"CrCtrlZ", "\r\x1a", "\r", Tail, ""},        {"CrCrCtrlZ", "\r\r\x1a", "\r\r", Tail, ""},
    {"CtrlZThenCrLf", "\x1a\r\n", "", Tail, ""},  {"CrEndsTheFile", "\r", "\r", "", ""},
    {"CrCrEndsTheFile", "\r\r", "\r\r", "", ""},  {"CrLfEndsTheFile", "\r\n", "\n", "", ""},
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

// Where two texts first differ, for a failure message that does not print 500 KB.
std::string FirstDifference(const std::string& got, const std::string& want) {
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) {
    ++at;
  }
  char text[160];
  std::snprintf(text, sizeof text,
                "sizes %zu and %zu, first difference at %zu: got 0x%02X, want 0x%02X", got.size(),
                want.size(), at, at < got.size() ? static_cast<unsigned char>(got[at]) : 0u,
                at < want.size() ? static_cast<unsigned char>(want[at]) : 0u);
  return text;
}

// viewtext's output for a file of the given bytes, with Enter as the key.
std::string Shown(const std::string& bytes) {
  TempDir dir;
  dir.Write("TEXT.TXT", bytes);
  const int out = open(dir.Path(".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    throw std::runtime_error("cannot create the output file");
  }
  ViewtextEnd end = RunViewtextProcess(dir, {{"TEXT.TXT"}, out});
  close(out);
  EXPECT_EQ(ExitStatus(end), 0);
  EXPECT_EQ(end.err, "");
  return dir.Read(".out");
}

class ViewtextBlocks : public ::testing::TestWithParam<PatternCase> {};

TEST_P(ViewtextBlocks, PatternAcrossABlockBoundary) {
  const PatternCase& c = GetParam();
  const std::size_t b = kTextBlockSize;
  // Offsets of the pattern's start before the boundary: from just after it to wholly before it.
  for (std::size_t before = 0; before <= c.bytes.size(); ++before) {
    {
      SCOPED_TRACE("first boundary, " + std::to_string(before) + " bytes before it");
      const std::string lead(b - before, 'a');
      const std::string want = lead + c.text + c.tailText;
      const std::string got = Shown(lead + c.bytes + c.tail);
      EXPECT_TRUE(got == want) << FirstDifference(got, want);
    }
    {
      // The first block ends in the CR of a CR LF: the second block starts with its LF.
      SCOPED_TRACE("second boundary, " + std::to_string(before) + " bytes before it");
      const std::string first = std::string(b - 1, 'a') + "\r";
      const std::string lead = "\n" + std::string(b - 1 - before, 'b');
      const std::string want = std::string(b - 1, 'a') + lead + c.text + c.tailText;
      const std::string got = Shown(first + lead + c.bytes + c.tail);
      EXPECT_TRUE(got == want) << FirstDifference(got, want);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ViewtextBlocks, ::testing::ValuesIn(PatternCases),
                         [](const ::testing::TestParamInfo<PatternCase>& param) {
                           return param.param.name;
                         });

// Every block ends in a CR, which the next block's first byte decides, five blocks in a row.
TEST(ViewtextBlocks, EveryBlockEndsInACr) {
  const std::size_t b = kTextBlockSize;
  std::string bytes = std::string(b - 1, 'c') + "\r";
  std::string want = std::string(b - 1, 'c');
  for (char next : {'\n', 'x', '\r', '\n'}) {
    bytes += next + std::string(b - 2, 'c') + "\r";
    want += (next == '\n' ? "" : "\r") + std::string(1, next) + std::string(b - 2, 'c');
  }
  bytes += "\x1a\r\n";
  want += "\r";
  const std::string got = Shown(bytes);
  EXPECT_TRUE(got == want) << FirstDifference(got, want);
}

// A last block shorter than the one before leaves bytes of that block in the buffer past its end
// (its last 100 are CR LF pairs): they are not text. The short block's length goes through 32
// values, so that its end falls at each place of the widest step of the conversion.
TEST(ViewtextBlocks, ShortLastBlockOverCrLfsOfTheFirst) {
  const std::size_t b = kTextBlockSize;
  std::string first(b - 200, 'a');
  std::string firstText = first;
  for (int i = 0; i < 100; ++i) {
    first += "\r\n";
    firstText += "\n";
  }
  for (std::size_t length = b - 96; length < b - 64; ++length) {
    SCOPED_TRACE("last block of " + std::to_string(length) + " bytes");
    const std::string last(length, 'b');
    const std::string got = Shown(first + last);
    EXPECT_TRUE(got == firstText + last) << FirstDifference(got, firstText + last);
  }
}

}  // namespace
