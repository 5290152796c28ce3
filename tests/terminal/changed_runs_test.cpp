/*
 * Compares pairs of small pictures, before and after, and checks the list of runs ChangedRuns
 * reports between them. Each table row becomes its own named test: TextPicture turns its letters
 * and pens into cells, and the result must match the expected runs in content and order.
 */
#include "setup/terminal/changed_runs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/terminal/text_picture.h"

// How gtest shows a run when a case fails.
void PrintTo(const ChangedRun& run, std::ostream* os) {
  *os << "{" << run.row << ", " << run.column << ", " << run.length << "}";
}

namespace {

struct RunsCase {
  const char* name;
  std::vector<std::string> before, beforePens;
  std::vector<std::string> after, afterPens;
  std::vector<ChangedRun> runs;  // {row, column, length}
};

// clang-format off
const RunsCase kRunsCases[] = {
  {"NothingChanged",
   {"abcd", "efgh"}, {"....", "wwww"},
   {"abcd", "efgh"}, {"....", "wwww"},
   {}},
  {"OneCell",
   {"abcd", "efgh"}, {},
   {"abcd", "eXgh"}, {},
   {{1, 1, 1}}},
  {"NeighboursMakeOneRun",
   {"abcdef"}, {},
   {"aXYZef"}, {},
   {{0, 1, 3}}},
  {"AnUnchangedCellEndsARun",
   {"abcdef"}, {},
   {"XbYZeW"}, {},
   {{0, 0, 1}, {0, 2, 2}, {0, 5, 1}}},
  {"ARunEndsWithItsRow",
   {"abcd", "efgh"}, {},
   {"abXY", "ZWgh"}, {},
   {{0, 2, 2}, {1, 0, 2}}},
  {"APenAloneIsAChange",
   {"abcd"}, {"...."},
   {"abcd"}, {".br."},
   {{0, 1, 2}}},
  {"BlanksInAnotherColour",
   {"    "}, {"...."},
   {"    "}, {"..ww"},
   {{0, 2, 2}}},
  {"TheSameLetterFromTheLineDrawingSet",
   {"qqqq"}, {"a..a"},
   {"qqqq"}, {"aaaa"},
   {{0, 1, 2}}},
  {"EveryCell",
   {"abc", "def"}, {},
   {"ABC", "DEF"}, {},
   {{0, 0, 3}, {1, 0, 3}}},
  {"NothingShownYet",
   {}, {},
   {"ab", "cd"}, {},
   {{0, 0, 2}, {1, 0, 2}}},
};
// clang-format on

void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.name; }

class ChangedRunsOf : public testing::TestWithParam<RunsCase> {};

// "abcdef" to "XbYZeW" differs at columns 0, 2, 3 and 5, which gives {0, 0, 1}, {0, 2, 2} and {0,
// 5, 1}. Changes at the end of one row and the start of the next stay two runs, though their cells
// are neighbours in the vector.
TEST_P(ChangedRunsOf, ArePerRowAndLeftToRight) {
  const RunsCase& c = GetParam();
  const std::vector<ShownCell> after = TextPicture(c.after, c.afterPens);
  // The width comes from after because before may be empty, so a case needs at least one row in
  // after.
  const int columns = static_cast<int>(c.after[0].size());
  EXPECT_EQ(ChangedRuns(TextPicture(c.before, c.beforePens), after, columns), c.runs);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ChangedRunsOf, testing::ValuesIn(kRunsCases),
                         [](const testing::TestParamInfo<RunsCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
