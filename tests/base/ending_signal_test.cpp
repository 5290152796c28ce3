// The routines an ending signal runs: in the order added, each once, a list
// of fixed length, emptied by the module reset.
#include "setup/base/ending_signal.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/base/module_state.h"

namespace {

std::string ran;
template <char kName>
void Note() {
  ran += kName;
}

TEST(EndingSignal, RoutinesRunInOrderOnceEachUntilTheReset) {
  ResetAllModuleState();
  ran.clear();
  EXPECT_TRUE(AddEndingSignalRoutine(Note<'a'>));
  EXPECT_TRUE(AddEndingSignalRoutine(Note<'b'>));
  EXPECT_TRUE(AddEndingSignalRoutine(Note<'a'>));
  EXPECT_TRUE(AddEndingSignalRoutine(Note<'c'>));
  EXPECT_TRUE(AddEndingSignalRoutine(Note<'d'>));
  EXPECT_FALSE(AddEndingSignalRoutine(Note<'e'>)) << "the list holds " << kEndingSignalRoutineMax;
  RunEndingSignalRoutines();
  EXPECT_EQ(ran, "abcd");

  ResetAllModuleState();
  ran.clear();
  RunEndingSignalRoutines();
  EXPECT_EQ(ran, "");
  EXPECT_TRUE(AddEndingSignalRoutine(Note<'e'>));
  RunEndingSignalRoutines();
  EXPECT_EQ(ran, "e");
}

}  // namespace
