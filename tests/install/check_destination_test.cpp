// The destination checks as a table of typed destinations: what the user is
// shown and asked, what is accepted, made and current afterwards.
#include "setup/install/check_destination.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "install_fixture.h"

namespace {

using installtest::BoxRow;
using installtest::InstallTest;
using installtest::WindowText;
using testsupport::Screen;

// What the fake disk reports. SetUp sets both figures again, so a test that wants others must set
// them after its last call of SetUp.
uint64_t fakeFree = 0;
uint64_t fakeTotal = 0;
// Takes no notice of the drive number and succeeds for each one, Q: included. The "Invalid drive
// letter" cases therefore cannot come from a failing probe; the drive has to be found missing in
// another way.
bool FakeDisk(int, uint64_t* freeBytes, uint64_t* totalBytes) {
  *freeBytes = fakeFree;
  *totalBytes = fakeTotal;
  return true;
}

constexpr uint64_t kMegabyte = 1024 * 1024;

// What a key was read on: the prompt box's two lines when it is up, else
// the text of the install window.
std::string Describe(const Screen& s) {
  // The prompt box has to be looked for first, since the window text is only the fallback. The two
  // box lines are joined with " / ", and the expected texts below are written in the same form.
  if (s[19][7].ch == 0xC9) return BoxRow(s, 20) + " / " + BoxRow(s, 21);
  return WindowText(s, 10, 13, 8);
}

const char* const kRoot =
    "Installing to the root directory is not recommended. / Do you want to continue? (Y or N)";
const char* const kErrorInPath = "Error in path / Press ENTER to continue...";
const char* const kInvalidDrive = "Invalid drive letter / Press ENTER to continue...";
// The question names just the folder about to be made, not the whole path: for C:\NEW\SUB it is
// asked for "NEW" and then for "SUB".
std::string MakeDir(const char* name) {
  return std::string("\"") + name +
         "\" directory doesn't exist / Do you want to make the directory? (Y or N)";
}
// The figure is in bytes while DiskSpace is in units of 1024: a DiskSpace of 20000 is shown as
// 20480000.
std::string NoSpace(const char* bytes) {
  return std::string(
             "You do not have enough free disk space on the destination drive to install "
             "\"Demo Quest\".  You will need at least ") +
         bytes +
         " bytes free.  Press RETURN to return to DOS so you can free up more hard disk space to "
         "install the product.";
}
const char* const kInstalled =
    "\"Demo Quest\" is already installed. Please Select another directory.  Press the RETURN key "
    "to continue.";

class CheckDestinationTest : public InstallTest {
 protected:
  // Tests also call this themselves to start a further case, so whatever a case changes, such as
  // the free space or InstallContinue, must be set after it.
  void SetUp() override {
    InstallTest::SetUp();
    // 10485760 bytes: plenty for a DiskSpace of 10 (10240 bytes), too little for 20000 (20480000
    // bytes).
    fakeFree = 10 * kMegabyte;
    fakeTotal = 100 * kMegabyte;
    SetFreeSpaceProbe(FakeDisk);
    work.Dir("GAMES");
    work.Write("NOTADIR", "a file where a directory is wanted");
    // Starts at 1 so that a 0 afterwards can only have been set by the check.
    InstallContinue = 1;
  }
};

TEST_F(CheckDestinationTest, TypedDestinations) {
  struct Case {
    const char* typed;
    // An empty entry is not measured against the fake's 10 MB: 63 (64512 bytes) gets as far as the
    // path error, while 64 (65536 bytes) already gets the space message.
    int32_t diskSpace;
    const char* keys;                // answers, in order
    std::vector<std::string> asked;  // what each key was read on
    int result;
    // Stays 1 when the user may type another destination and drops to 0 when the install has to
    // end. Lack of space clears both this and DiskSpaceOk; an existing installation, tested
    // further down, clears only this one.
    int16_t goOn;         // InstallContinue afterwards
    int16_t spaceOk;      // DiskSpaceOk afterwards
    // The check rewrites the buffer it is given: "C:" becomes "C:\", "C:GAMES" becomes "C:\GAMES"
    // and a trailing backslash goes. The case of the letters stays as typed, though the current
    // directory reads back in capitals.
    const char* path;     // DestinationPath afterwards
    const char* current;  // current drive and directory when accepted
  } cases[] = {
      {"C:", 10, "Y", {kRoot}, 1, 1, 1, "C:\\", "C:\\"},
      {"C:\\", 10, "y", {kRoot}, 1, 1, 1, "C:\\", "C:\\"},
      {"C:\\", 10, "\r", {kRoot}, 0, 1, 1, "C:\\", nullptr},  // anything but Y is no
      {"C:GAMES", 10, "", {}, 1, 1, 1, "C:\\GAMES", "C:\\GAMES"},
      {"C:\\GAMES\\", 10, "", {}, 1, 1, 1, "C:\\GAMES", "C:\\GAMES"},
      {"c:\\games", 10, "", {}, 1, 1, 1, "c:\\games", "C:\\GAMES"},
      {"C:\\TOOLONGNA", 10, "\r", {kErrorInPath}, 0, 1, 1, "C:\\TOOLONGNA", nullptr},
      {"C:\\EIGHTCHR", 10, "Y", {MakeDir("EIGHTCHR")}, 1, 1, 1, "C:\\EIGHTCHR", "C:\\EIGHTCHR"},
      {"C:\\GAMES\\\\X", 10, "\r", {kErrorInPath}, 0, 1, 1, "C:\\GAMES\\\\X", nullptr},
      {"CX\\GAMES", 10, "\r", {kErrorInPath}, 0, 1, 1, "CX\\GAMES", nullptr},
      {"C", 10, "\r", {kErrorInPath}, 0, 1, 1, "C", nullptr},
      {"C:\\NOTADIR",
       10,
       "Y\r",
       {MakeDir("NOTADIR"), kErrorInPath},
       0,
       1,
       1,
       "C:\\NOTADIR",
       nullptr},
      // A device's name is no folder, anywhere in the path, before any is made.
      {"C:\\CON", 10, "\r", {kErrorInPath}, 0, 1, 1, "C:\\CON", nullptr},
      {"C:\\NUL\\X", 10, "\r", {kErrorInPath}, 0, 1, 1, "C:\\NUL\\X", nullptr},
      {"c:\\new\\lpt1", 10, "\r", {kErrorInPath}, 0, 1, 1, "c:\\new\\lpt1", nullptr},
      {"C:\\CONSOLE", 10, "Y", {MakeDir("CONSOLE")}, 1, 1, 1, "C:\\CONSOLE", "C:\\CONSOLE"},
      // A missing drive is the error whatever the space needed.
      {"Q:\\GAMES", 63, "\r", {kInvalidDrive}, 0, 1, 1, "Q:\\GAMES", nullptr},
      {"Q:\\GAMES", 64, "\r", {kInvalidDrive}, 0, 1, 1, "Q:\\GAMES", nullptr},
      {"Q:\\GAMES", 20000, "\r", {kInvalidDrive}, 0, 1, 1, "Q:\\GAMES", nullptr},
      // An empty entry likewise.
      {"", 63, "\r", {kErrorInPath}, 0, 1, 1, "", nullptr},
      {"", 64, "\r", {NoSpace("65536")}, 0, 0, 0, "", nullptr},
      // Not enough space: only Enter leaves the message.
      {"C:\\GAMES",
       20000,
       "\x1b \r",
       {NoSpace("20480000"), NoSpace("20480000"), NoSpace("20480000")},
       0,
       0,
       0,
       "C:\\GAMES",
       nullptr},
      // A syntax error is shown only after the space test.
      {"CX", 20000, "\r", {NoSpace("20480000")}, 0, 0, 0, "CX", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\", DiskSpace " +
                 std::to_string(c.diskSpace));
    SetUp();
    installKeys.diskSpace = c.diskSpace;
    std::strcpy(DestinationPath, c.typed);
    keys.seen.clear();
    keys.AddText(c.keys);
    EXPECT_EQ(CheckDestination(DestinationPath), c.result);
    // A key left over means that a question expected here was never asked.
    EXPECT_EQ(keys.Remaining(), 0u);
    std::vector<std::string> asked;
    // There is one screen for each key read, so a key that is ignored shows its message again:
    // Escape, space and Enter on the space message give three equal entries.
    for (const Screen& s : keys.seen) asked.push_back(Describe(s));
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(InstallContinue, c.goOn);
    EXPECT_EQ(DiskSpaceOk, c.spaceOk);
    EXPECT_STREQ(DestinationPath, c.path);
    if (c.current) {
      EXPECT_EQ(CurrentDir(), c.current);
    }
  }
  // NEW is in the list because of "c:\new\lpt1": the device name must be found before the first
  // folder of the path is made.
  for (const char* device : {"CON", "NUL", "LPT1", "NEW"}) EXPECT_FALSE(work.Exists(device));
}

TEST_F(CheckDestinationTest, ANewTwoLevelDirectoryAsksTwiceAndNoStopsTheWalk) {
  installKeys.diskSpace = 10;
  std::strcpy(DestinationPath, "C:\\NEW\\SUB");
  // The "x" is read and ignored, so NEW is asked for twice before the first Y makes it; the second
  // Y is for SUB. The root directory question differs: there another key counts as no.
  keys.AddText("xYY");  // only Y or N answers
  EXPECT_EQ(CheckDestination(DestinationPath), 1);
  ASSERT_EQ(keys.seen.size(), 3u);
  EXPECT_EQ(Describe(keys.seen[0]), MakeDir("NEW"));
  EXPECT_EQ(Describe(keys.seen[1]), MakeDir("NEW"));
  EXPECT_EQ(Describe(keys.seen[2]), MakeDir("SUB"));
  EXPECT_EQ(CurrentDir(), "C:\\NEW\\SUB");
  EXPECT_TRUE(work.Exists("NEW/SUB"));

  SetUp();
  installKeys.diskSpace = 10;
  std::strcpy(DestinationPath, "C:\\OTHER\\SUB");
  // One key is enough: after the no for OTHER there is no question about SUB.
  keys.AddText("n");
  EXPECT_EQ(CheckDestination(DestinationPath), 0);
  EXPECT_EQ(InstallContinue, 1) << "the destination is asked again";
  EXPECT_FALSE(work.Exists("OTHER"));
}

TEST_F(CheckDestinationTest, AnExistingInstallationIsRefusedWhateverTheFreeSpace) {
  for (const char* key : {"\r", "\x1b"}) {
    // 4000000 needs 4096000000 bytes, far more than the 10 MB free, and still the installed
    // message is the one shown. The search for the product thus comes before the space test.
    for (int32_t diskSpace : {10, 4000000}) {
      SCOPED_TRACE(diskSpace);
      SetUp();
      work.Write("GAMES/DEMO.EXE", "MZ");
      installKeys.diskSpace = diskSpace;
      std::strcpy(DestinationPath, "C:\\GAMES");
      keys.seen.clear();
      keys.AddText(key);
      EXPECT_EQ(CheckDestination(DestinationPath), 0);
      ASSERT_EQ(keys.seen.size(), 1u);
      EXPECT_EQ(Describe(keys.seen[0]), kInstalled);
      EXPECT_EQ(keys.seen[0][10][8].attr, 0x4F) << "the warning window";
      EXPECT_EQ(InstallContinue, 0);
      EXPECT_EQ(DiskSpaceOk, 1);
    }
  }
  // A directory still to be made holds no installation, whatever is current.
  SetUp();
  // Puts the product's program in the root of C:, outside the destination C:\NEW, so a search in
  // the wrong directory would find it and refuse.
  work.Write("DEMO.EXE", "MZ");
  keys.seen.clear();
  installKeys.diskSpace = 10;
  std::strcpy(DestinationPath, "C:\\NEW");
  keys.AddText("Y");
  EXPECT_EQ(CheckDestination(DestinationPath), 1);
  EXPECT_EQ(keys.seen.size(), 1u);
}

// Free space is what DOS can report, just under 2 GB; the need must not wrap
// in 32 bits and slip under it.
TEST_F(CheckDestinationTest, ALargeDiskSpaceIsNotWrappedBelowTheFreeSpace) {
  fakeFree = fakeTotal = 3ull * 1024 * kMegabyte;
  // 2 GB less 32768 bytes, although the fake disk reports 3 GB free.
  EXPECT_EQ(DiskFreeBytes('C'), 2147450880u);
  struct Case {
    int32_t diskSpace;
    const char* need;
  } cases[] = {{4000000, "4096000000"}, {4194304, "4294967296"}, {INT32_MAX, "2199023254528"}};
  // Cut to 32 bits, 4194304 * 1024 would be exactly 0, and 4096000000 would be negative if signed.
  // Either would look smaller than the free space and let the install go on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diskSpace);
    SetUp();
    // Set again because SetUp has just put the free space back to 10 MB, where the message would
    // appear even without the large figures.
    fakeFree = fakeTotal = 3ull * 1024 * kMegabyte;
    installKeys.diskSpace = c.diskSpace;
    std::strcpy(DestinationPath, "C:\\GAMES");
    keys.seen.clear();
    keys.Add(Key::Enter);
    EXPECT_EQ(CheckDestination(DestinationPath), 0);
    ASSERT_EQ(keys.seen.size(), 1u);
    EXPECT_EQ(Describe(keys.seen[0]), NoSpace(c.need));
    EXPECT_EQ(DiskSpaceOk, 0);
  }
  // 2000 KB: 2048000 bytes.
  EXPECT_EQ(SpaceNeeded(2000), 2048000);
  // The product is kept as it is, -5 * 1024, and not raised to 0.
  EXPECT_EQ(SpaceNeeded(-5), -5120) << "a negative DiskSpace needs nothing";
}

TEST_F(CheckDestinationTest, ProductExeExistsLeavesTheCurrentDirectoryAlone) {
  work.Write("GAMES/DEMO.EXE", "MZ");
  work.Dir("OTHER");
  // A directory that is neither the root nor the destination, so a search that changes directory
  // and does not come back would show, whether the program is found or not.
  ASSERT_EQ(ChangeDir("C:\\OTHER"), 0);
  std::strcpy(DestinationPath, "C:\\GAMES");
  EXPECT_TRUE(ProductExeExists());
  EXPECT_EQ(CurrentDir(), "C:\\OTHER");
  std::strcpy(DestinationPath, "C:\\MISSING");
  EXPECT_FALSE(ProductExeExists());
  EXPECT_EQ(CurrentDir(), "C:\\OTHER");
}

}  // namespace
