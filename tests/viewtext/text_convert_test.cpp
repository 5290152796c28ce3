// The newline conversion on its own: patterns at every place of each chunk width and next to
// its ends, and random texts held to a byte-at-a-time model. Buffers have exactly the room the
// conversion asks for, so that the sanitizer build sees any read or write beyond it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "viewtext/text_convert.h"

namespace {

using namespace std::string_literals;

// The room past the input is LFs, so that a look past its end would drop a CR there.
std::string Convert(NewlineStep step, const std::string& bytes) {
  std::vector<char> from(bytes.size() + kNewlineSlack, '\n');
  bytes.copy(from.data(), bytes.size());
  std::vector<char> out(bytes.size() + kNewlineSlack);
  const std::size_t size = ConvertNewlinesBy(step, from.data(), bytes.size(), out.data());
  EXPECT_LE(size, bytes.size());
  return std::string(out.data(), size);
}

// Every step this machine can take; each case runs with each of them.
std::vector<NewlineStep> Steps() {
  std::vector<NewlineStep> steps;
  for (NewlineStep step : {NewlineStep::Byte, NewlineStep::Sse2, NewlineStep::Avx2}) {
    if (HasNewlineStep(step)) {
      steps.push_back(step);
    }
  }
  return steps;
}

std::string Name(NewlineStep step) {
  return step == NewlineStep::Byte ? "bytes" : step == NewlineStep::Sse2 ? "SSE2" : "AVX2";
}

// What a DOS text-mode read makes of the bytes, one at a time.
std::string Model(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') {
      text += bytes[i];
    }
  }
  return text;
}

struct PatternCase {
  const char* name;
  std::string bytes;
  std::string text;  // what they become
};

// clang-format off
const PatternCase Patterns[] = {
    {"CrLf", "\r\n", "\n"},
    {"CrCrLf", "\r\r\n", "\r\n"},
    {"BareCr", "\r", "\r"},
    {"LfCr", "\n\r", "\n\r"},
    {"TwoPairs", "\r\n\r\n", "\n\n"},
    {"PairsApart", "\r\nx\r\n", "\nx\n"},
    {"CrNul", "\r\0"s, "\r\0"s},
    {"CrCtrlZ", "\r\x1a\r\n", "\r\x1a\n"},
};
// clang-format on

// Each pattern after 0 to 70 letters and before 0 to 70 others: it meets each chunk width at
// every place, and the end of the input right after it (a CR there stays a CR).
TEST(TextConvert, PatternsAtEveryPlace) {
  for (NewlineStep step : Steps()) {
    for (const PatternCase& c : Patterns) {
      for (std::size_t before = 0; before <= 70; ++before) {
        for (std::size_t after = 0; after <= 70; ++after) {
          SCOPED_TRACE(Name(step) + ": " + c.name + " after " + std::to_string(before) +
                       ", before " + std::to_string(after));
          const std::string lead(before, 'a');
          const std::string tail(after, 'b');
          ASSERT_EQ(Convert(step, lead + c.bytes + tail), lead + c.text + tail);
        }
      }
    }
  }
}

TEST(TextConvert, RandomTextsAsTheModel) {
  std::mt19937 random(1993);
  // Mostly letters, with lines of every length, blank lines and bare CRs.
  const char alphabet[] = "aaaaaaaaaaaaaaaaaaaa\r\r\r\n\n\n\0\xff\x1a";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
  std::uniform_int_distribution<std::size_t> length(0, 300);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const std::size_t size = length(random);
    for (std::size_t i = 0; i < size; ++i) {
      bytes += alphabet[pick(random)];
    }
    for (NewlineStep step : Steps()) {
      ASSERT_EQ(Convert(step, bytes), Model(bytes)) << Name(step) << ", round " << round;
    }
  }
}

// Long runs of plain text, of CR LF lines and of blank lines: chunk after chunk with no pair,
// with one, and with two.
TEST(TextConvert, LongTexts) {
  std::string lines;
  std::string blank;
  for (int i = 0; i < 2000; ++i) {
    lines += "Line " + std::to_string(i) + " of a text\r\n";
    blank += "\r\n";
  }
  for (const std::string& bytes : {std::string(5000, 'x'), lines, blank, lines + blank + lines}) {
    for (NewlineStep step : Steps()) {
      EXPECT_EQ(Convert(step, bytes), Model(bytes)) << Name(step);
    }
  }
}

}  // namespace
