// The launch batch files and the location file, byte for byte, and what
// happens when one of them cannot be written.
#include "setup/install/launch_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "install_fixture.h"
#include "setup/base/string_list.h"
#include "tests/support/file_size_limit.h"

namespace {

using installtest::BoxRow;
using installtest::InstallTest;

class LaunchFilesTest : public InstallTest {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    std::strcpy(SourceDir, "D:\\");
    std::strcpy(DestinationPath, "C:\\");
    InstallContinue = 1;
  }
  // AddBatchs as SETUP.CFG would give it.
  void SetAddBatchs(const char* value) {
    std::strcpy(installKeys.addBatchsArea + 2, value);
    installKeys.addBatchs = StringListSplit(installKeys.addBatchsArea);
  }
  // WriteLaunchFiles, with what it wrote on standard error.
  std::string WriteAll() {
    ::testing::internal::CaptureStderr();
    WriteLaunchFiles();
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(LaunchFilesTest, BatchFileBytes) {
  struct Case {
    const char* destination;
    const char* source;
    const char* stem;
    const char* bytes;
  } cases[] = {
      {"C:\\PRODUCT", "D:\\", "SETUP", "ECHO OFF\r\nCLS\r\nC:\r\ncd C:\\PRODUCT\r\nD:\\SETUP"},
      {"c:\\product", "D:\\", "SETUP", "ECHO OFF\r\nCLS\r\nc:\r\ncd c:\\product\r\nD:\\SETUP"},
      {"C:\\A\\B", "D:\\GAMES\\", "TOUR",
       "ECHO OFF\r\nCLS\r\nC:\r\ncd C:\\A\\B\r\nD:\\GAMES\\TOUR"},
      {"C:\\A\\B", "D:\\GAMES", "TOUR", "ECHO OFF\r\nCLS\r\nC:\r\ncd C:\\A\\B\r\nD:\\GAMES\\TOUR"},
      {"C:\\", "E:\\", "SETUP", "ECHO OFF\r\nCLS\r\nC:\r\ncd C:\\\r\nE:\\SETUP"},
  };
  work.Write("SETUP.BAT", std::string(300, 'x'));  // an older, longer file is replaced
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination + std::string(" ") + c.source);
    std::strcpy(DestinationPath, c.destination);
    std::strcpy(SourceDir, c.source);
    EXPECT_EQ(WriteBatchFile(c.stem), 0);
    EXPECT_EQ(work.Read(std::string(c.stem) + ".BAT"), c.bytes);
  }
}

TEST_F(LaunchFilesTest, TheLocationFileHoldsTheDriveRootOfTheMedium) {
  work.Write("DEMO.LOC", "an older and longer file");
  for (const char* source : {"D:\\", "D:\\PRODUCT\\", "D:", "E:\\A\\VERY\\DEEP\\DIRECTORY\\"}) {
    std::strcpy(SourceDir, source);
    EXPECT_EQ(WriteLocationFile("DEMO"), 0) << source;
    EXPECT_EQ(work.Read("DEMO.LOC"), std::string(1, source[0]) + ":\\") << source;
  }
}

TEST_F(LaunchFilesTest, TheFilesAreWrittenInOrderAndAbsentAddBatchsAddsNone) {
  std::strcpy(SourceDir, "D:\\PRODUCT\\");
  EXPECT_EQ(WriteAll(), "");
  EXPECT_EQ(work.Read("DEMO.LOC"), "D:\\");
  EXPECT_EQ(work.Read("SETUP.BAT"), "ECHO OFF\r\nCLS\r\nC:\r\ncd C:\\\r\nD:\\PRODUCT\\SETUP");
  SetAddBatchs("PLAY,TOUR");
  EXPECT_EQ(WriteAll(), "");
  EXPECT_EQ(work.Read("TOUR.BAT"), "ECHO OFF\r\nCLS\r\nC:\r\ncd C:\\\r\nD:\\PRODUCT\\TOUR");
  EXPECT_TRUE(work.Exists("PLAY.BAT"));
  EXPECT_EQ(InstallContinue, 1);
  EXPECT_TRUE(keys.seen.empty()) << "no message";
}

TEST_F(LaunchFilesTest, AFailedBatchFileStopsTheRestAndEndsTheFlow) {
  // A directory of the same name cannot be created as a file.
  struct Case {
    const char* blocked;
    std::vector<const char*> written;
    std::vector<const char*> notTried;
  } cases[] = {
      {"SETUP.BAT", {}, {"ONE.BAT", "TWO.BAT", "THREE.BAT"}},
      {"TWO.BAT", {"SETUP.BAT", "ONE.BAT"}, {"THREE.BAT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocked);
    work.Clear();
    work.Dir(c.blocked);
    SetAddBatchs("ONE,TWO,THREE");
    InstallContinue = 1;
    keys.seen.clear();
    keys.Add(Key::Enter);
    WriteAll();
    ASSERT_EQ(keys.seen.size(), 1u);
    EXPECT_EQ(BoxRow(keys.seen[0], 20), "Error:  Couldn't write batch file to destination drive.");
    EXPECT_EQ(InstallContinue, 0);
    EXPECT_TRUE(work.Exists("DEMO.LOC"));
    for (const char* name : c.written) EXPECT_TRUE(work.Exists(name)) << name;
    for (const char* name : c.notTried) EXPECT_FALSE(work.Exists(name)) << name;
  }
}

// A stem is a file name in the destination: one with a path, a drive or an
// extension, or too long for DOS, would put the batch file somewhere else or
// under a name nobody can type. It is refused and the others are written.
TEST_F(LaunchFilesTest, AStemThatIsNotAPlainDosNameIsRefused) {
  work.Dir("SUB");
  SetAddBatchs("..\\UP,SUB\\IN,A:FAR,TOOLONGNAME,TWO.DOT,,GOOD");
  const std::string report = WriteAll();
  EXPECT_EQ(InstallContinue, 1);
  EXPECT_TRUE(keys.seen.empty()) << "no message on the screen";
  EXPECT_TRUE(work.Exists("GOOD.BAT"));
  EXPECT_FALSE(work.Exists("SUB/IN.BAT"));
  EXPECT_FALSE(work.Exists("TOOLONGN.BAT"));
  EXPECT_FALSE(HostFileExists(work.Path() + "/../UP.BAT"));
  for (const char* stem : {"..\\UP", "SUB\\IN", "A:FAR", "TOOLONGNAME", "TWO.DOT"}) {
    EXPECT_NE(report.find(std::string("AddBatchs entry \"") + stem + "\" refused"),
              std::string::npos)
        << report;
  }
  EXPECT_NE(report.find("AddBatchs entry \"\" refused"), std::string::npos) << report;

  for (const char* good : {"A", "TIDEPOOL", "TP-TOUR", "X_1", "ab"})
    EXPECT_TRUE(IsPlainDosStem(good)) << good;
}

// DOS takes a device's name for the device whatever its extension: CON.BAT
// would be the console, not a batch file anyone can run.
TEST_F(LaunchFilesTest, ADeviceNameIsRefusedAsAStem) {
  const char* devices[] = {"CON",  "prn",  "Aux",  "NUL",    "COM1",
                           "com9", "LPT1", "LPT9", "CLOCK$", "clock$"};
  std::string list;
  for (const char* device : devices) list += std::string(device) + ",";
  SetAddBatchs((list + "GOOD").c_str());
  const std::string report = WriteAll();
  EXPECT_EQ(InstallContinue, 1);
  EXPECT_TRUE(work.Exists("GOOD.BAT"));
  for (const char* device : devices) {
    SCOPED_TRACE(device);
    EXPECT_FALSE(IsPlainDosStem(device));
    EXPECT_NE(report.find(std::string("AddBatchs entry \"") + device + "\" refused: a DOS device"),
              std::string::npos)
        << report;
    EXPECT_FALSE(work.Exists(std::string(device) + ".BAT"));
  }
  // Names that only begin or end like a device are files.
  for (const char* name :
       {"CONFIG", "COM", "COM10", "LPT0", "NULL", "XCON", "CLOCK", "AUX1", "PRNT"})
    EXPECT_TRUE(IsPlainDosStem(name)) << name;
}

// A full disk: a file-size limit makes the host write come up short, as DOS
// does on a full disk. The batch file counts as not written and is not left
// behind torn.
TEST_F(LaunchFilesTest, ABatchFileOnAFullDiskIsNotLeftHalfWritten) {
  std::strcpy(DestinationPath, "C:\\PRODUCT");
  testsupport::FileSizeLimit fullDisk(20);
  ASSERT_TRUE(fullDisk.Applied());
  const int batch = WriteBatchFile("SETUP");
  const int location = WriteLocationFile("DEMO");  // 3 bytes fit
  fullDisk.Lift();
  EXPECT_EQ(batch, 1);
  EXPECT_FALSE(work.Exists("SETUP.BAT"));
  EXPECT_EQ(location, 0);
  EXPECT_EQ(work.Read("DEMO.LOC"), "D:\\");
}

// Over the files of an earlier install: a full disk leaves the old batch
// file whole, and a batch file hard-linked to a file off the drive is
// replaced, not written through.
TEST_F(LaunchFilesTest, AnOldBatchFileIsReplacedWholeOrKept) {
  std::strcpy(DestinationPath, "C:\\PRODUCT");
  work.Write("SETUP.BAT", "the old batch file");
  {
    testsupport::FileSizeLimit fullDisk(20);
    ASSERT_TRUE(fullDisk.Applied());
    EXPECT_EQ(WriteBatchFile("SETUP"), 1);
  }
  EXPECT_EQ(work.Read("SETUP.BAT"), "the old batch file");
  TempDir outside("outside-");
  outside.Write("MINE.TXT", "the user's own");
  std::filesystem::create_hard_link(outside.Path("MINE.TXT"), work.Path("DEMO.BAT"));
  EXPECT_EQ(WriteBatchFile("DEMO"), 0);
  EXPECT_EQ(outside.Read("MINE.TXT"), "the user's own");
  EXPECT_EQ(work.Read("DEMO.BAT"), "ECHO OFF\r\nCLS\r\nC:\r\ncd C:\\PRODUCT\r\nD:\\DEMO");
}

}  // namespace
