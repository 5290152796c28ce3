/*
 * Checks that StringListSeek, which carries a cursor from one lookup to the next, finds the same
 * item as StringListItem, which has none, whatever the lookup before it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "setup/base/string_list.h"

namespace {

std::string ListOf(std::initializer_list<const char*> texts) {
  std::string list(2, '\0');
  // Only the low byte of the count is filled in, which is enough for up to 255 texts.
  list[0] = static_cast<char>(texts.size());
  for (const char* t : texts) {
    list += t;
    list += '\0';
  }
  return list;
}

TEST(StringListSeekTest, AnyOrderOfLookupsGivesTheItemsOfStringListItem) {
  const std::string one = ListOf({"alpha", "", "gamma", "delta", "epsilon"});
  const std::string two = ListOf({"x", "why"});
  StringListCursor cursor;
  // Rising, repeated, falling, out of range (which leaves the cursor alone),
  // then another list and back.
  const struct {
    const std::string* list;
    int n;
  } steps[] = {{&one, 1}, {&one, 3}, {&one, 3}, {&one, 5}, {&one, 2}, {&one, 0},
               {&one, 6}, {&one, 4}, {&two, 2}, {&two, 1}, {&one, 5}, {&two, 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.n);
    const char* want = StringListItem(step.list->data(), step.n);
    const char* got = StringListSeek(&cursor, step.list->data(), step.n);
    // The addresses are compared, not the texts, so n = 0 and n above the count must give null
    // from both.
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(StringListSeek(&cursor, nullptr, 1), nullptr);
}

}  // namespace
