// Leaving and the driver a pick keeps until the save: once the save has
// begun, the end of the program leaves the kept copy for the next start,
// which tells from SETUP.DAT whether the save got through.
#include <gtest/gtest.h>

#include <filesystem>

#include "setup/base/ending_signal.h"
#include "setup/base/module_state.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_services.h"
#include "setup/sound/driver_backup.h"
#include "setup/startup/exit_to_dos.h"
#include "setup/startup/program_init.h"
#include "startup_fixture.h"
#include "tests/support/write_protect_tab.h"

namespace {

using startuptest::CfgText;
using startuptest::StartupTest;

TEST_F(StartupTest, AnEndWhileSavingLeavesTheKeptDriverToTheNextStart) {
  // A floppy-based product saves onto the current floppy; a pick made there
  // keeps the old driver, then the floppy's tab is set and the user quits in
  // the critical-error box the save brings up.
  TempDir floppy;
  StartFloppyBasedProduct(floppy, false);
  floppy.Write("DIGI.DRV", "new");
  floppy.Write("DIGI.OLD", "old");
  KeepSavedDriver("DIGI.DRV", "DIGI.OLD");
  ASSERT_EQ(floppy.Read("DIGI.SAV"), "old");
  testsupport::SetWriteProtect(0, true);
  keys.Add({'q'});
  // Nothing was saved: the status says so.
  EXPECT_EQ(ExitStatusOf([] { ExitToDos(nullptr); }), 1);
  EXPECT_EQ(floppy.Read("DIGI.DRV"), "new");
  EXPECT_EQ(floppy.Read("DIGI.SAV"), "old");

  // Without a save the kept driver would go back at once.
  ResetAllModuleState();
  MountDrive(0, DriveKind::Floppy, floppy.Path(), false);
  SetCurrentDrive(0);
  floppy.Write("DIGI.OLD", "old");
  std::filesystem::remove(floppy.Path("DIGI.SAV"));
  KeepSavedDriver("DIGI.DRV", "DIGI.OLD");
  RunEndingSignalRoutines();
  EXPECT_EQ(floppy.Read("DIGI.DRV"), "old");
}

// The end acts on the folder the pick was made in, through the handle taken
// then: a folder renamed since (and another one put in its place) changes
// nothing, whatever its host path now leads to.
TEST_F(StartupTest, TheEndPutsTheKeptDriverBackInTheFolderItWasKeptIn) {
  TempDir disk;
  ResetAllModuleState();
  MountDrive(2, DriveKind::HardDisk, disk.Path(), false);
  SetCurrentDrive(2);
  disk.Write("WORK/DIGI.DRV", "new");
  disk.Write("WORK/DIGI.OLD", "old");
  ASSERT_EQ(ChangeDir("C:\\WORK"), 0);
  KeepSavedDriver("DIGI.DRV", "DIGI.OLD");
  std::filesystem::rename(disk.Path("WORK"), disk.Path("MOVED"));
  disk.Write("WORK/DIGI.DRV", "someone else's");
  disk.Write("WORK/DIGI.SAV", "someone else's backup");
  RunEndingSignalRoutines();
  EXPECT_EQ(disk.Read("MOVED/DIGI.DRV"), "old");
  EXPECT_FALSE(disk.Exists("MOVED/DIGI.SAV"));
  EXPECT_EQ(disk.Read("WORK/DIGI.DRV"), "someone else's");
  EXPECT_EQ(disk.Read("WORK/DIGI.SAV"), "someone else's backup");
}

}  // namespace
