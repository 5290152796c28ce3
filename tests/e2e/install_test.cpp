// The install flow on the demo medium, driven through a terminal: a new
// two-level destination, an existing installation, too little disk space,
// the root question, and what the written batch files do when a real DOS
// runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "demo/medium_data.h"
#include "tests/e2e/demo_medium.h"
#include "tests/e2e/dos_emulator.h"
#include "tests/e2e/typed_keys.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trim.h"

namespace {

constexpr int kWait = 20000;  // generous: the machine may be loaded

constexpr const char* kAsk = "Please enter the Destination Drive and Path below:";
constexpr const char* kInstalledText = "has been installed.";

// The entry field: row 14, 65 cells from column 6.
std::string FieldText(PtySession& s) {
  std::string text;
  for (int col = 6; col < 6 + 65; ++col) text += s.Cell(14, col).ch;
  return testsupport::TrimRight(text);
}

// The main menu's last entry line: row 10 + count - 1, from column 4.
bool MenuShows(PtySession& s, int count) {
  return s.RowText(9).find(" Specify Hardware Configuration ") != std::string::npos &&
         s.RowText(9 + count).find("Save the Configuration and Exit") != std::string::npos;
}

std::string Batch(const std::string& destination, const std::string& stem) {
  return "ECHO OFF\r\nCLS\r\n" + destination.substr(0, 1) + ":\r\ncd " + destination + "\r\nD:\\" +
         stem;
}

class Install : public DemoMediumTest {
 protected:
  // setup on the demo medium, at the main menu, Install chosen.
  std::unique_ptr<PtySession> StartInstall() {
    auto session = std::make_unique<PtySession>(SetupOptions());
    PtySession& s = *session;
    EXPECT_TRUE(s.WaitUntil([&](PtySession&) { return MenuShows(s, 9); }, kWait)) << s.ScreenText();
    s.SendKeys(kUp);  // from the first entry round to the last
    s.SendKeys(kUp);
    EXPECT_TRUE(
        s.WaitForText("Install application using currently entered setup information", kWait))
        << s.ScreenText();
    s.SendKeys(kEnter);
    EXPECT_TRUE(s.WaitForText(kAsk, kWait)) << s.ScreenText();
    EXPECT_TRUE(s.WaitUntil([&](PtySession&) { return FieldText(s) == "C:\\TIDEPOOL"; }, kWait))
        << s.ScreenText();
    return session;
  }

  void Type(PtySession& s, const std::string& destination) {
    s.SendKeys(kBackspace);
    EXPECT_TRUE(s.WaitUntil([&](PtySession&) { return FieldText(s).empty(); }, kWait))
        << s.ScreenText();
    s.SendKeys(destination);
    EXPECT_TRUE(s.WaitUntil([&](PtySession&) { return FieldText(s) == destination; }, kWait))
        << s.ScreenText();
    s.SendKeys(kEnter);
  }

  void Answer(PtySession& s, const char* question, const char* key) {
    ASSERT_TRUE(s.WaitForText(question, kWait)) << s.ScreenText();
    s.SendKeys(key);
  }

  void FinishAndLeave(PtySession& s, int menuEntries) {
    ASSERT_TRUE(s.WaitForText(kInstalledText, kWait)) << s.ScreenText();
    s.SendKeys(kEnter);
    Leave(s, menuEntries);
  }

  // Back at the menu with that many entries; Esc, Y, and the program ends.
  void Leave(PtySession& s, int menuEntries) {
    ASSERT_TRUE(s.WaitUntil([&](PtySession&) { return MenuShows(s, menuEntries); }, kWait))
        << s.ScreenText();
    s.SendKeys(kEsc);
    Answer(s, "Do you want to exit to DOS? (Y or N)", "y");
    ExpectExit(s);
  }

  void ExpectExit(PtySession& s) {
    std::optional<PtyExit> end = s.WaitExit(kWait);
    ASSERT_TRUE(end.has_value()) << s.ScreenText();
    EXPECT_FALSE(end->signaled);
    EXPECT_EQ(end->code, 0);
  }
};

TEST_F(Install, ANewTwoLevelDirectoryGetsTheLaunchFilesAndTheAddedFiles) {
  auto session = StartInstall();
  PtySession& s = *session;
  Type(s, "C:\\TIDEPOOL\\SAVES");
  Answer(s, "\"TIDEPOOL\" directory doesn't exist", "y");
  Answer(s, "\"SAVES\" directory doesn't exist", "y");
  // The completed flow takes the Install entry away.
  FinishAndLeave(s, 8);
  session.reset();

  const std::string dir = "TIDEPOOL/SAVES/";
  EXPECT_EQ(work_.Read(dir + "SETUP.BAT"), Batch("C:\\TIDEPOOL\\SAVES", "SETUP"));
  EXPECT_EQ(work_.Read(dir + "TIDEPOOL.BAT"), Batch("C:\\TIDEPOOL\\SAVES", "TIDEPOOL"));
  EXPECT_EQ(work_.Read(dir + "TPTOUR.BAT"), Batch("C:\\TIDEPOOL\\SAVES", "TPTOUR"));
  EXPECT_EQ(work_.Read(dir + "TIDEPOOL.LOC"), "D:\\");
  EXPECT_EQ(work_.Read(dir + "README.TXT"), demo::kReadmeText);
  EXPECT_EQ(work_.Read(dir + "ORDER.TXT"), demo::kOrderText);
  EXPECT_EQ(work_.Read(dir + "DATA/TIDEPOOL.DAT"), demo::kDataText);
  // Saved on leaving: in the destination, which the flow left current.
  EXPECT_EQ(work_.Read(dir + "SETUP.DAT").size(), 32u);
  EXPECT_TRUE(work_.Exists(dir + "CONFIG.DAT"));
  EXPECT_FALSE(work_.Exists("SETUP.DAT"));
}

TEST_F(Install, AnExistingInstallationIsRefusedAndTheMenuStays) {
  work_.Write("TIDEPOOL/TIDEPOOL.EXE", "MZ");
  auto session = StartInstall();
  PtySession& s = *session;
  s.SendKeys(kEnter);
  Answer(s, "\"Tidepool Explorer\" is already installed.", kEnter);
  Leave(s, 9);
  session.reset();
  EXPECT_FALSE(work_.Exists("TIDEPOOL/SETUP.BAT"));
  EXPECT_TRUE(work_.Exists("SETUP.DAT")) << "saved where setup started";
}

// 4,000,000 KB is more than any drive DOS can report: the need must not wrap
// in 32 bits and slip under the free space.
TEST_F(Install, TooLittleSpaceEndsTheProgramAfterTheMessage) {
  std::string cfg = medium_.Read("SETUP.CFG");
  const std::string key = "DiskSpace=400\r\n";
  ASSERT_NE(cfg.find(key), std::string::npos);
  cfg.replace(cfg.find(key), key.size(), "DiskSpace=4000000\r\n");
  medium_.Write("SETUP.CFG", cfg);

  auto session = StartInstall();
  PtySession& s = *session;
  s.SendKeys(kEnter);
  ASSERT_TRUE(s.WaitForText("You do not have enough free disk space", kWait)) << s.ScreenText();
  // The message may still be arriving: wait for its number too.
  EXPECT_TRUE(s.WaitForText("4096000000", kWait)) << s.ScreenText();
  s.SendKeys(kEnter);
  ExpectExit(s);
  session.reset();
  EXPECT_EQ(work_.Read("SETUP.DAT").size(), 32u) << "saved where setup started";
  EXPECT_FALSE(work_.Exists("TIDEPOOL"));
}

// A drive letter no drive answers to is no full disk: the notice says so
// and the field comes back.
TEST_F(Install, ADriveThatIsNotThereIsAnInvalidDriveLetter) {
  auto session = StartInstall();
  PtySession& s = *session;
  Type(s, "E:\\GAME");
  Answer(s, "Invalid drive letter", kEnter);
  ASSERT_TRUE(s.WaitUntil(
      [&](PtySession&) {
        return s.ScreenText().find(kAsk) != std::string::npos && FieldText(s) == "C:\\TIDEPOOL";
      },
      kWait))
      << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find("You do not have enough free disk space"), std::string::npos);
  Type(s, "C:\\GAME");
  Answer(s, "\"GAME\" directory doesn't exist", "y");
  FinishAndLeave(s, 8);
  session.reset();
  EXPECT_TRUE(work_.Exists("GAME/SETUP.BAT"));
}

// Leaving from inside the flow saves where the flow began, not in the
// directory the walk of a half-made path stopped in.
TEST_F(Install, TheExitQuestionInAHalfWalkedPathSavesWhereTheFlowBegan) {
  work_.Dir("GAMES");
  auto session = StartInstall();
  PtySession& s = *session;
  Type(s, "C:\\GAMES\\NEW");
  Answer(s, "\"NEW\" directory doesn't exist", "n");
  ASSERT_TRUE(s.WaitUntil([&](PtySession&) { return FieldText(s) == "C:\\TIDEPOOL"; }, kWait))
      << s.ScreenText();
  s.SendKeys(kEsc);
  Answer(s, "Do you want to exit to DOS? (Y or N)", "y");
  ExpectExit(s);
  session.reset();
  EXPECT_EQ(work_.Read("SETUP.DAT").size(), 32u);
  EXPECT_TRUE(work_.Exists("CONFIG.DAT"));
  EXPECT_FALSE(work_.Exists("GAMES/SETUP.DAT"));
  EXPECT_FALSE(work_.Exists("GAMES/CONFIG.DAT"));
}

// Quit in the critical-error box of a write-protected floppy saves where the
// flow began. (A start on the write-protected floppy itself is refused before
// anything is drawn; a save that meets a critical error of its own and is
// quitted is told as not saved: the startup tests hold both.)
TEST_F(Install, QuitOnAWriteProtectedFloppySavesWhereTheFlowBegan) {
  TempDir floppy("e2e-floppy-");
  PtyOptions options = SetupOptions({"NOINIT"});
  options.args.insert(options.args.begin(), {"--floppy", "A=" + floppy.Path() + ",ro"});
  PtySession s(options);
  ASSERT_TRUE(s.WaitUntil([&](PtySession&) { return MenuShows(s, 9); }, kWait)) << s.ScreenText();
  s.SendKeys(std::string(kUp) + kUp);
  ASSERT_TRUE(s.WaitForText("Install application using currently entered setup information", kWait))
      << s.ScreenText();
  s.SendKeys(kEnter);
  ASSERT_TRUE(s.WaitUntil([&](PtySession&) { return FieldText(s) == "C:\\TIDEPOOL"; }, kWait))
      << s.ScreenText();
  Type(s, "A:\\GAME");
  Answer(s, "\"GAME\" directory doesn't exist", "y");
  // The 66-character line starts over the box's left border, in column 7.
  const char* protectedLine = "Drive A: is write protected.  Please adjust the write protect tab.";
  ASSERT_TRUE(s.WaitForText(protectedLine, kWait)) << s.ScreenText();
  EXPECT_EQ(s.RowText(20).find(protectedLine), 7u) << s.ScreenText();
  s.SendKeys("q");
  std::optional<PtyExit> end = s.WaitExit(kWait);
  ASSERT_TRUE(end.has_value()) << s.ScreenText();
  EXPECT_FALSE(end->signaled);
  EXPECT_EQ(end->code, 0);
  EXPECT_EQ(work_.Read("SETUP.DAT").size(), 32u);
  EXPECT_TRUE(work_.Exists("CONFIG.DAT"));
  EXPECT_FALSE(std::filesystem::exists(floppy.Path("SETUP.DAT")));
  EXPECT_FALSE(std::filesystem::exists(floppy.Path("CONFIG.DAT")));
}

TEST_F(Install, TheRootIsUsedOnlyWhenTheUserAgrees) {
  auto session = StartInstall();
  PtySession& s = *session;
  Type(s, "C:");
  Answer(s, "Installing to the root directory is not recommended.", "n");
  // Asked again, from the default.
  ASSERT_TRUE(s.WaitUntil([&](PtySession&) { return FieldText(s) == "C:\\TIDEPOOL"; }, kWait))
      << s.ScreenText();
  Type(s, "C:\\");
  Answer(s, "Installing to the root directory is not recommended.", "y");
  FinishAndLeave(s, 8);
  session.reset();
  EXPECT_EQ(work_.Read("SETUP.BAT"), Batch("C:\\", "SETUP"));
  EXPECT_EQ(work_.Read("DATA/TIDEPOOL.DAT"), demo::kDataText);
  EXPECT_TRUE(work_.Exists("SETUP.DAT"));
}

// The files the flow writes are read by DOS, not by setup: a real DOS
// emulator runs the installed SETUP.BAT and TPTOUR.BAT from another drive.
// The medium's stand-ins log the directory they were started in.
TEST_F(Install, TheBatchFilesStartTheProgramsInTheDestination) {
  auto session = StartInstall();
  PtySession& s = *session;
  s.SendKeys(kEnter);
  Answer(s, "\"TIDEPOOL\" directory doesn't exist", "y");
  FinishAndLeave(s, 8);
  session.reset();
  EXPECT_EQ(work_.Read("TIDEPOOL/SETUP.DAT").size(), 32u);
  EXPECT_TRUE(work_.Exists("TIDEPOOL/CONFIG.DAT"));

  const DosEmulatorRun run = RunInDosEmulator(
      work_.Path(), medium_.Path(),
      {"d:", "call C:\\TIDEPOOL\\SETUP.BAT", "d:", "call C:\\TIDEPOOL\\TPTOUR.BAT"}, 120000);
  ASSERT_TRUE(run.started) << "dosbox could not be started; scripts/install-deps installs it\n"
                           << run.output;
  ASSERT_TRUE(run.finished) << "dosbox did not finish in time\n" << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
  // The emulator here offers no sound card: the variables are empty.
  EXPECT_EQ(work_.Read(demo::kStartLog),
            "SETUP\r\nC:\\TIDEPOOL\r\nBLASTER=\r\nULTRASND=\r\n"
            "TPTOUR\r\nC:\\TIDEPOOL\r\nBLASTER=\r\nULTRASND=\r\n")
      << run.output;
}

}  // namespace
