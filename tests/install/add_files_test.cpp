// Copying the AddFiles entries: the names below the source and destination,
// subdirectories, entries refused for leaving them, and failed copies.
#include "setup/install/add_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "install_fixture.h"
#include "setup/base/string_list.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/screen.h"
#include "tests/support/file_size_limit.h"

namespace {

using installtest::InstallTest;
using testsupport::Snapshot;

class AddFilesTest : public InstallTest {
 protected:
  void SetAddFiles(const char* value) {
    std::strcpy(installKeys.addFilesArea + 2, value);
    installKeys.addFiles = StringListSplit(installKeys.addFilesArea);
  }
  std::string Copy(const char* source, const char* destination) {
    ::testing::internal::CaptureStderr();
    CopyAddFiles(source, destination);
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(AddFilesTest, EntriesAreCopiedBelowTheDestinationSubdirectoriesIncluded) {
  medium.Write("PRODUCT/README.TXT", "read me");
  medium.Write("PRODUCT/DATA/MAPS/INTRO.DAT", std::string(10000, 'd'));
  work.Dir("GAME");
  SetAddFiles("README.TXT,DATA\\MAPS\\INTRO.DAT");
  const uint16_t attr = TextAttr;
  // With and without the source's trailing backslash.
  for (const char* source : {"D:\\PRODUCT\\", "D:\\PRODUCT"}) {
    SCOPED_TRACE(source);
    work.Clear();
    work.Dir("GAME");
    EXPECT_EQ(Copy(source, "C:\\GAME"), "");
    EXPECT_EQ(work.Read("GAME/README.TXT"), "read me");
    EXPECT_EQ(work.Read("GAME/DATA/MAPS/INTRO.DAT"), std::string(10000, 'd'));
  }
  EXPECT_EQ(TextAttr, attr);
  // The window is gone again: the rows it covered are blanked to the desktop.
  EXPECT_EQ(testsupport::Trimmed(testsupport::Row(11)), "");
  EXPECT_EQ(Snapshot()[11][40].attr, BackAttr);

  // A root destination: C:\NAME.
  work.Clear();
  EXPECT_EQ(Copy("D:\\PRODUCT\\", "C:\\"), "");
  EXPECT_EQ(work.Read("README.TXT"), "read me");
  EXPECT_TRUE(work.Exists("DATA/MAPS/INTRO.DAT"));
}

TEST_F(AddFilesTest, AFailedCopyIsReportedAndTheNextEntryFollows) {
  medium.Write("TWO.TXT", "two");
  SetAddFiles("MISSING.TXT,TWO.TXT");
  const std::string report = Copy("D:\\", "C:\\");
  EXPECT_EQ(report, "D:\\MISSING.TXT: open failed on input file: No such file or directory\n");
  EXPECT_FALSE(work.Exists("MISSING.TXT"));
  EXPECT_EQ(work.Read("TWO.TXT"), "two");
}

// Folders below the destination are made only for a copy that can take
// place, and those a failed copy made are removed again: neither a missing
// source nor a full disk leaves empty folders behind.
TEST_F(AddFilesTest, AFailedCopyLeavesNoFoldersItMade) {
  medium.Write("DATA/BIG/HUGE.DAT", std::string(50000, 'h'));
  medium.Write("DATA/OK.TXT", "ok");
  const struct {
    const char* entries;
    bool fullDisk;
    std::vector<std::string> gone;  // below C:
    std::vector<std::string> kept;
  } cases[] = {
      {"DATA\\X\\Y\\Z.TXT", false, {"DATA"}, {}},
      {"DATA\\OK.TXT,DATA\\X\\Y\\Z.TXT", false, {"DATA/X"}, {"DATA/OK.TXT"}},
      {"DATA\\BIG\\HUGE.DAT", true, {"DATA"}, {}},
      {"DATA\\OK.TXT,DATA\\BIG\\HUGE.DAT", true, {"DATA/BIG"}, {"DATA/OK.TXT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    work.Clear();
    SetAddFiles(c.entries);
    std::string report;
    {
      testsupport::FileSizeLimit fullDisk(c.fullDisk ? 10000 : RLIM_INFINITY);
      ASSERT_TRUE(fullDisk.Applied());
      report = Copy("D:\\", "C:\\");
    }
    EXPECT_NE(report.find("failed on"), std::string::npos) << report;
    for (const auto& name : c.gone) EXPECT_FALSE(work.Exists(name)) << name;
    for (const auto& name : c.kept) EXPECT_TRUE(work.Exists(name)) << name;
  }
  // A folder that was there before stays, empty or not.
  work.Clear();
  work.Dir("DATA/X");
  SetAddFiles("DATA\\X\\Y\\Z.TXT,DATA\\BIG\\HUGE.DAT");
  {
    testsupport::FileSizeLimit fullDisk(10000);
    Copy("D:\\", "C:\\");
  }
  EXPECT_TRUE(work.Exists("DATA/X"));
  EXPECT_FALSE(work.Exists("DATA/X/Y"));
  EXPECT_FALSE(work.Exists("DATA/BIG"));
}

// A source that is not there asks nothing of the destination: on a
// write-protected disk no folder is tried, so no critical-error box comes up.
TEST_F(AddFilesTest, AMissingSourceTriesNoFolder) {
  TempDir floppy("install-floppy-");
  MountDrive(0, DriveKind::Floppy, floppy.Path(), true);
  InstallCritErrorHandler();
  SetAddFiles("DATA\\X\\Z.TXT");
  keys.Add('Q');  // what the box would take
  const std::string report = Copy("D:\\", "A:\\");
  RestoreCritErrorVector();
  EXPECT_TRUE(keys.seen.empty()) << "a key was asked for";
  EXPECT_EQ(report.rfind("D:\\DATA\\X\\Z.TXT: open failed on input file: ", 0), 0u) << report;
  EXPECT_FALSE(HostFileExists(floppy.Path() + "/DATA"));
}

// An entry becomes a path on both sides: one that names a drive, starts at a
// root or climbs out with ".." would read or overwrite files elsewhere.
TEST_F(AddFilesTest, AnEntryThatLeavesTheDirectoriesIsRefused) {
  medium.Write("PRODUCT/OK.TXT", "ok");
  medium.Write("SECRET.TXT", "outside the product");
  work.Dir("GAME");
  work.Write("KEEP.TXT", "keep");
  const char* refused[] = {
      "..\\SECRET.TXT",          "D:SECRET.TXT",  "\\SECRET.TXT", "/SECRET.TXT",
      "SUB\\..\\..\\SECRET.TXT", "../SECRET.TXT", "..\\KEEP.TXT"};
  std::string list;
  for (const char* entry : refused) list += std::string(entry) + ",";
  SetAddFiles((list + "OK.TXT").c_str());
  const std::string report = Copy("D:\\PRODUCT\\", "C:\\GAME");
  for (const char* entry : refused) {
    EXPECT_NE(report.find(std::string("AddFiles entry \"") + entry + "\" refused"),
              std::string::npos)
        << entry << "\n"
        << report;
  }
  EXPECT_EQ(work.Read("GAME/OK.TXT"), "ok");
  EXPECT_EQ(work.Read("KEEP.TXT"), "keep");
  EXPECT_FALSE(work.Exists("GAME/SECRET.TXT"));
  EXPECT_FALSE(work.Exists("SECRET.TXT"));

  for (const char* allowed : {"A.TXT", "DATA\\A.TXT", "..A", "A..", "A\\.\\B"}) {
    EXPECT_TRUE(AddFileEntryAllowed(allowed)) << allowed;
  }
}

TEST_F(AddFilesTest, NoAddFilesDrawsNothing) {
  const testsupport::Screen before = Snapshot();
  EXPECT_EQ(Copy("D:\\", "C:\\"), "");
  const testsupport::Screen after = Snapshot();
  EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
}

}  // namespace
