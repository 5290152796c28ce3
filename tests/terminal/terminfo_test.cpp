#include "setup/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Padding is for tputs; written straight to a terminal it would show.
TEST(Terminfo, PaddingIsLeftOutOfCapabilities) {
  const struct {
    const char* capability;
    const char* bytes;
  } cases[] = {
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},  // vt100 clear
      {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
      {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},
      {"$<1.5*/>\x1b[?25h", "\x1b[?25h"},
      {"a$b$<x>c$<", "a$b$<x>c$<"},  // no delay: kept as it is
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutPadding(c.capability), c.bytes) << c.capability;
}

}  // namespace
