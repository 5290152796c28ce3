// A fixture whose tests start with every module as at program start, already
// before the fixture's members are made (a TempDrive member mounts its drive
// into the fresh drive table), and leave every module so at TearDown.
#pragma once

#include <gtest/gtest.h>

#include "setup/base/module_state.h"

namespace testsupport {

class FreshModules : public ::testing::Test {
 protected:
  FreshModules() { ResetAllModuleState(); }
  void TearDown() override { ResetAllModuleState(); }
};

}  // namespace testsupport
