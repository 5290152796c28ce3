// Replacing a file in one step, flushing it, and the host path of a DOS name.
#include "setup/dos/dos_safe_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "setup/base/ending_signal.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace {

// Mounts two empty drives, C: as a hard disk and D: as a CD-ROM, and makes C: current, so a DOS
// name without a drive letter lands under c/ in the host tree.
class SafeWriteTest : public testsupport::FreshModules {
 protected:
  void SetUp() override {
    MountDrive(2, DriveKind::HardDisk, tree.Dir("c"));
    MountDrive(3, DriveKind::CdRom, tree.Dir("d"));
    SetCurrentDrive(2);
  }
  TempDir tree;
};

TEST_F(SafeWriteTest, ReplaceRenamesOverAnExistingFileOrOntoANewName) {
  const struct {
    const char* name;
    const char* from;
    const char* to;
    int result;
  } cases[] = {
      {"over an existing file", "DIGI.DR$", "DIGI.DRV", kDosOk},
      {"onto a new name", "DIGI.DR$", "FRESH.DRV", kDosOk},
      {"in a directory, named in another case", "SUB\\new.tmp", "sub\\Kept.Dat", kDosOk},
      {"a missing source", "NONE.DR$", "DIGI.DRV", kDosFileNotFound},
      {"a directory in the way", "DIGI.DR$", "SUB", kDosAccessDenied},
      {"to another drive", "DIGI.DR$", "D:\\DIGI.DRV", kDosNotSameDevice},
  };
  // Each pass lays the files out again, because a replacement that succeeds takes its source away
  // and leaves "new" in the target.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree.Write("c/DIGI.DRV", "old");
    tree.Write("c/DIGI.DR$", "new");
    tree.Write("c/SUB/NEW.TMP", "new");
    tree.Write("c/SUB/KEPT.DAT", "old");
    // Only the second case makes FRESH.DRV. Removing a file that is not there is no error, so this
    // can run on every pass.
    std::filesystem::remove(tree.Path("c/FRESH.DRV"));
    EXPECT_EQ(DosReplace(c.from, c.to), c.result);
    if (c.result == kDosOk) {
      DosFindData found{};
      EXPECT_NE(DosFindFirst(c.from, 0, &found), kDosOk) << "the source is gone";
      uint16_t h = 0;
      ASSERT_EQ(DosOpen(c.to, kDosRead, &h), kDosOk);
      char bytes[8];
      uint16_t got = 0;
      // The result needs no check: a failed read that leaves got at 0 gives an empty string, which
      // the comparison rejects.
      DosRead(h, bytes, sizeof bytes, &got);
      DosClose(h);
      EXPECT_EQ(std::string(bytes, got), "new");
    } else {
      // Whatever the refused target was, DIGI.DRV must still hold what this pass wrote.
      EXPECT_EQ(tree.Read("c/DIGI.DRV"), "old");
    }
  }
}

TEST_F(SafeWriteTest, ReplaceKeepsAReadOnlyFileAndTheCdRom) {
  tree.Write("c/DIGI.DRV", "old");
  tree.Write("c/DIGI.DR$", "new");
  tree.Write("d/DIGI.DR$", "new");
  // The host's rename asks for write permission on the folder, not on the file it replaces, so
  // mode 0444 alone would not stop it; DosReplace has to refuse by itself.
  std::filesystem::permissions(tree.Path("c/DIGI.DRV"), std::filesystem::perms(0444));
  const std::string report = testsupport::RunAsOrdinaryUser(tree.Path(), [] {
    return std::to_string(DosReplace("DIGI.DR$", "DIGI.DRV")) + " " +
           std::to_string(DosReplace("D:\\DIGI.DR$", "D:\\DIGI.DRV"));
  });
  // Both are access denied: the first for the read-only target, the second for the CD-ROM.
  EXPECT_EQ(report, "5 5");
  EXPECT_EQ(tree.Read("c/DIGI.DRV"), "old");
  EXPECT_TRUE(tree.Exists("d/DIGI.DR$"));
}

TEST_F(SafeWriteTest, HostPathsOfExistingAndNewNames) {
  tree.Write("c/sub/digi.drv", "driver");
  char path[256];
  ASSERT_TRUE(DosHostPath("SUB\\DIGI.DRV", path, sizeof path));
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical(tree.Path("c/sub/digi.drv")));
  // Only the last name may be missing. It comes back in DOS spelling, while a missing folder, as
  // in NOSUCH below, fails the call.
  ASSERT_TRUE(DosHostPath("SUB\\DIGI.OLD", path, sizeof path));
  EXPECT_EQ(std::filesystem::path(path).filename(), "DIGI.OLD");
  ASSERT_TRUE(DosHostPath(".", path, sizeof path));
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical(tree.Path("c")));
  EXPECT_FALSE(DosHostPath("NOSUCH\\DIGI.DRV", path, sizeof path));
  EXPECT_FALSE(DosHostPath("SUB\\DIGI.DRV", path, 4)) << "too long for the buffer";
  EXPECT_EQ(DosFlushFile("SUB\\DIGI.DRV"), kDosOk);
  EXPECT_EQ(DosFlushFile("SUB\\NONE.DRV"), kDosFileNotFound);
}

// The working file of a replacement: an end of the program while it is open
// removes it (by the folder's handle, so a folder renamed meanwhile does not
// matter), and a target turned read-only before the rename stays.
TEST_F(SafeWriteTest, AReplacementInProgressGoesAtTheEndAndSparesAReadOnlyTarget) {
  tree.Write("c/SUB/DIGI.DRV", "old");
  uint16_t h = 0;
  ASSERT_EQ(DosCreateReplacement("SUB\\DIGI.DRV", &h), kDosOk);
  // The working file stands beside its target, with the last letter of the extension turned into
  // $.
  EXPECT_TRUE(tree.Exists("c/SUB/DIGI.DR$"));
  std::filesystem::rename(tree.Path("c/SUB"), tree.Path("c/MOVED"));
  RunEndingSignalRoutines();
  EXPECT_FALSE(tree.Exists("c/MOVED/DIGI.DR$"));
  // The working file is already gone here, so the drop must cope with that and leave the old
  // target alone.
  DosDropReplacement(h);
  EXPECT_EQ(tree.Read("c/MOVED/DIGI.DRV"), "old");

  const std::string report = testsupport::RunAsOrdinaryUser(tree.Path(), [this] {
    uint16_t handle = 0;
    if (DosCreateReplacement("MOVED\\DIGI.DRV", &handle) != kDosOk) return std::string("create");
    uint16_t written = 0;
    DosWrite(handle, "new", 3, &written);
    // The target was still writable when the working file was made, so the refusal can only come
    // from DosPlaceReplacement, which must look again.
    std::filesystem::permissions(tree.Path("c/MOVED/DIGI.DRV"), std::filesystem::perms(0444));
    return std::to_string(DosPlaceReplacement(handle));
  });
  EXPECT_EQ(report, "5");
  EXPECT_EQ(tree.Read("c/MOVED/DIGI.DRV"), "old");
  // A refused placement also clears its working file away.
  EXPECT_FALSE(tree.Exists("c/MOVED/DIGI.DR$"));
}

}  // namespace
