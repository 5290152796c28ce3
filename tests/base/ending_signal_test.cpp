// The routines an ending signal runs: in the order added, each once, a list
// of fixed length, emptied by the module reset.
#include "setup/base/ending_signal.h"

#include <gtest/gtest.h>
#include <signal.h>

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

// The steps of the end run in their one order, whichever floor set them
// first, each once; an end by a signal runs each step's signal routine after
// the put-right list. The ordinary end holds the ending signals off.
TEST(EndingSignal, TheStepsOfTheEndRunInTheirOrderOnce) {
  ResetAllModuleState();
  ran.clear();
  SetEndStep(EndStep::kLocks, Note<'L'>);
  SetEndStep(EndStep::kTerminal, Note<'T'>);
  SetEndStep(EndStep::kClosingLines, Note<'C'>);
  SetEndStep(EndStep::kRecord, Note<'R'>);
  SetEndStep(EndStep::kLeaving, Note<'V'>);
  SetEndStepOnSignal(EndStep::kTerminal, Note<'t'>);
  SetEndStepOnSignal(EndStep::kRecord, Note<'r'>);
  AddEndingSignalRoutine(Note<'p'>);
  sigset_t before;
  sigprocmask(SIG_SETMASK, nullptr, &before);
  RunEndSteps();
  sigset_t during;
  sigprocmask(SIG_SETMASK, &before, &during);
  EXPECT_EQ(ran, "RVTCL") << "the put-right list runs before the terminator, in DosTerminate";
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGTSTP})
    EXPECT_TRUE(sigismember(&during, sig));
  EXPECT_FALSE(sigismember(&during, SIGSEGV)) << "a fault still reaches its handler";
  RunEndSteps();
  RunEndStepsOnSignal();
  EXPECT_EQ(ran, "RVTCLp") << "each step once; the put-right list is the caller's to empty";

  ResetAllModuleState();
  ran.clear();
  SetEndStep(EndStep::kTerminal, Note<'T'>);
  SetEndStepOnSignal(EndStep::kTerminal, Note<'t'>);
  SetEndStepOnSignal(EndStep::kRecord, Note<'r'>);
  AddEndingSignalRoutine(Note<'p'>);
  RunEndStepsOnSignal();
  EXPECT_EQ(ran, "prt");
}

}  // namespace
