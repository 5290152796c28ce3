// The list of module resets: a module of this test program signs up like any
// other, and the base floor's own modules are on the list.
#include "setup/base/module_state.h"

#include <gtest/gtest.h>

#include "setup/base/heap.h"
#include "setup/base/terminate.h"

namespace {

int resets = 0;
int value = 0;  // a module global of this file
const ModuleReset kReset([] {
  ++resets;
  value = 0;
});

TEST(ModuleState, ASignedUpResetRunsOnceEachTime) {
  resets = 0;
  value = 7;
  ResetAllModuleState();
  EXPECT_EQ(value, 0);
  EXPECT_EQ(resets, 1);
  ResetAllModuleState();
  EXPECT_EQ(resets, 2);
}

void NoExit(const char*) {}

TEST(ModuleState, TheBaseModulesAreBackAsAtStart) {
  SetAllocFailCheck([](uint16_t) { return true; });
  ExitHook = NoExit;
  ASSERT_EQ(NearTryAlloc(16), nullptr);
  ResetAllModuleState();
  void* block = NearTryAlloc(16);
  EXPECT_NE(block, nullptr) << "the heap's fail check is gone";
  NearFree(block);
  EXPECT_NE(ExitHook, NoExit);
}

}  // namespace
