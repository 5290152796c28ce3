/*
 * Exercises the drive and directory calls that take drive letters and path text and report DOS
 * error numbers, with 0 for success. A hard disk C: and a CD-ROM D: are mounted from a temporary
 * tree, and C: is made current before each test. The tests then follow how the current drive and
 * the directory remembered for each drive change together, and that a failed call changes neither
 * drive.
 */
#include <gtest/gtest.h>

#include <string>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_services.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/temp_dir.h"

namespace {

class DosServicesTest : public testsupport::FreshModules {
 protected:
  void SetUp() override {
    MountDrive(2, DriveKind::HardDisk, tree.Dir("c"));
    MountDrive(3, DriveKind::CdRom, tree.Dir("d"));
    tree.Dir("c/GAMES/SUB");
    tree.Dir("d/DRIVERS");
    SetCurrentDrive(2);
  }
  std::string Where() {
    char buffer[67];
    EXPECT_EQ(GetCurrentDir(buffer), 0);
    return buffer;
  }
  TempDir tree;
};

// Reports 900 GB free whatever drive is asked about, so the 0 expected for D: cannot come from the
// probe.
bool LargeDisk(int, uint64_t* freeBytes, uint64_t* totalBytes) {
  *freeBytes = 900ull << 30;
  *totalBytes = 1000ull << 30;
  return true;
}

TEST_F(DosServicesTest, DiskFreeBytesByLetter) {
  SetFreeSpaceProbe(LargeDisk);
  EXPECT_EQ(DiskFreeBytes('c'), DiskFreeBytes('C'));
  // 65535 clusters of 32 KB: still positive as a signed 32-bit number.
  EXPECT_EQ(DiskFreeBytes('C'), 65535u * 32768u);
  // 65535 * 32768 is 2147450880, one cluster short of 0x80000000.
  EXPECT_LT(DiskFreeBytes('C'), 0x80000000u);
  EXPECT_EQ(DiskFreeBytes('Q'), 65535u);
  EXPECT_EQ(DiskFreeBytes('d'), 0u);  // a CD-ROM has nothing free
}

TEST_F(DosServicesTest, CurrentDirectoryTextRoundTripsAcrossDrives) {
  EXPECT_EQ(Where(), "C:\\");
  EXPECT_EQ(ChangeDir("games"), 0);  // relative: C: stays current
  EXPECT_EQ(ChangeDir("sub"), 0);
  EXPECT_EQ(GetCurrentDrive(), 'C');
  char saved[67];
  ASSERT_EQ(GetCurrentDir(saved), 0);
  EXPECT_STREQ(saved, "C:\\GAMES\\SUB");

  EXPECT_EQ(ChangeDir("d:\\drivers"), 0);  // a drive in the path selects it
  EXPECT_EQ(Where(), "D:\\DRIVERS");
  EXPECT_EQ(ChangeDir(saved), 0);
  EXPECT_EQ(Where(), "C:\\GAMES\\SUB");
  EXPECT_EQ(ChangeDir("D:"), 0);  // a bare drive keeps that drive's directory
  EXPECT_EQ(Where(), "D:\\DRIVERS");
}

TEST_F(DosServicesTest, FailuresLeaveTheCurrentDriveAlone) {
  EXPECT_EQ(ChangeDir("C:\\MISSING"), 3);
  // A bare letter of an unmounted drive is an invalid drive, 15; with a path behind it, the same
  // letter gives path not found, 3.
  EXPECT_EQ(ChangeDir("Q:"), 15);
  EXPECT_EQ(ChangeDir("Q:\\GAMES"), 3);
  EXPECT_EQ(SelectDrive('q'), 15);
  EXPECT_EQ(GetCurrentDrive(), 'C');
  EXPECT_EQ(SelectDrive('d'), 0);
  EXPECT_EQ(GetCurrentDrive(), 'D');
  EXPECT_EQ(SelectDrive('C'), 0);
  EXPECT_EQ(GetCurrentDrive(), 'C');
}

}  // namespace
