// The main menu: the start-up removals, the pickers and the line rewrites,
// the exit question and the exit path.
#include <string>
#include <vector>

#include "setup/install/install_state.h"
#include "setup/startup/main_menu.h"
#include "setup/startup/program_init.h"
#include "startup_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/trim.h"

namespace {

using startuptest::CfgText;
using startuptest::PrinterList;
using startuptest::RowText;
using startuptest::StartupTest;
using startuptest::Trimmed;

std::string Cfg(const char* mainMenuItems) {
  return CfgText({"[SETUP]", "ProductName=Demo Quest", "ExeName=DEMO", "DestPath=C:\\DEMO",
                  mainMenuItems, "GrafItemList=4,5,8,9", "MemItemList=1,2", "InputItemList=1,2"});
}

// The menu's entry lines as the user saw them (rows 10 on; the 70-column
// lines start in column 4), each trimmed.
std::vector<std::string> MenuEntries(const startuptest::Screen& s, int count) {
  std::vector<std::string> rows;
  for (int r = 10; r < 10 + count; ++r) rows.push_back(Trimmed(RowText(s, r).substr(4, 70)));
  return rows;
}

// A 70-column line: label, then text flush right.
std::string Line(const std::string& label, const std::string& text) {
  return label + std::string(70 - label.size() - text.size(), ' ') + text;
}

// A text row of the exit box, inside its frame.
std::string BoxRow(const startuptest::Screen& s, int row) {
  return Trimmed(RowText(s, row).substr(8, 65));
}

std::vector<int> Choices(const ChoiceList* list) {
  if (!list) return {};
  return std::vector<int>(list, list + list[0] + 1);
}

class MainMenuTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetCommandLine({"D:\\SETUP.EXE", "NOINIT"});
    work.Write("PRINTER.LST", PrinterList({"Dot Matrix", "Laser", "Ink Jet"}, {3, -2, 0}));
  }
  int Run() {
    return ExitStatusOf([] { MainMenu(); });
  }
};

TEST_F(MainMenuTest, StartUpRemovesTheNextToLastAndThenTheFirstEntry) {
  struct Case {
    const char* list;
    std::vector<int> left;
    const char* firstLine;
  } cases[] = {
      {"MainMenuItemList=1,2,3,6,7,9,10", {7, 2, 3, 4, 5, 6, 7, 10}, "Memory Mode"},
      {"MainMenuItemList=1,1,2,3,6,7,9,9,10", {9, 1, 2, 3, 4, 5, 6, 7, 9, 10}, "Graphics Mode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    SetUp();
    medium.Write("SETUP.CFG", Cfg(c.list));
    keys.seen.clear();
    keys.Add({Key::Esc, 'Y'});  // Esc asks the exit question as entry 10 does
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Choices(productInfo.mainMenuItems), c.left) << startuptest::Row(1);
    ASSERT_EQ(keys.seen.size(), 2u);
    EXPECT_EQ(MenuEntries(keys.seen[0], 1)[0].rfind(c.firstLine, 0), 0u);
    EXPECT_EQ(BoxRow(keys.seen[1], 21), "Do you want to exit to DOS? (Y or N)");
    EXPECT_TRUE(work.Exists("CONFIG.DAT"));  // Y saves
    EXPECT_TRUE(work.Exists("SETUP.DAT"));
  }
}

TEST_F(MainMenuTest, APickerRewritesItsLineOnlyOnEnter) {
  medium.Write("SETUP.CFG", Cfg("MainMenuItemList=1,1,2,3,6,7,9,9,10"));
  // Graphics: Esc keeps "Not Selected"; then Down, Enter takes the second
  // offered mode, 5.
  keys.Add({Key::Enter, Key::Esc, Key::Enter, Key::Down, Key::Enter, Key::Esc, 'y'});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(keys.seen.size(), 7u);
  const auto line1 = [&](int key) { return MenuEntries(keys.seen[key], 1)[0]; };
  EXPECT_EQ(line1(0).substr(line1(0).size() - 12), "Not Selected");
  EXPECT_EQ(line1(2).substr(line1(2).size() - 12), "Not Selected");
  EXPECT_EQ(line1(5).substr(line1(5).size() - 20), "EGA 640x350 16 Color");
  EXPECT_EQ(setupState.graphicsMode, 5);
  // The exit box after a mode was chosen is the plain question.
  EXPECT_EQ(BoxRow(keys.seen[6], 20), "Do you want to exit to DOS? (Y or N)");
}

TEST_F(MainMenuTest, APrimaryPrinterBringsItsCompanionIntoLineSeven) {
  medium.Write("SETUP.CFG", Cfg("MainMenuItemList=1,1,2,3,6,7,9,9,10"));
  keys.Add({Key::Down, Key::Down, Key::Down, Key::Down, Key::Down,     // to entry 6
            Key::Enter, Key::Enter, Key::Enter,                        // Dot Matrix on LPT1
            Key::Enter, Key::Down, Key::Down, Key::Enter, Key::Enter,  // Ink Jet on LPT1
            Key::Esc, 'Y'});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(keys.seen.size(), 15u);
  const auto lines = MenuEntries(keys.seen[8], 7);
  EXPECT_EQ(lines[5], Line("Primary Printer", "Dot Matrix (LPT1)"));
  EXPECT_EQ(lines[6], Line("Secondary Printer", "Ink Jet (LPT1)"));
  // Ink Jet's companion is 0: no second printer, and the line says nothing.
  const auto after = MenuEntries(keys.seen[13], 7);
  EXPECT_EQ(after[5], Line("Primary Printer", "Ink Jet (LPT1)"));
  EXPECT_EQ(after[6], "Secondary Printer");
  EXPECT_EQ(setupState.printer, 3);
  EXPECT_EQ(setupState.secondPrinter, 0);
}

// A music driver on the medium: its first line names it; a music type other
// than 0 at 192 makes the main-menu line show that name.
std::string MusicDriver(const std::string& name) {
  std::string bytes = name + "\r\n";
  bytes.resize(196, '\0');
  bytes[192] = 1;
  return bytes;
}

// Another driver with the same preset and no port, IRQ or DMA to ask for
// leaves every saved value as it was: the line follows the driver itself.
TEST_F(MainMenuTest, AnotherDriverWithTheSameValuesStillRewritesTheMusicLine) {
  std::string cfg = Cfg("MainMenuItemList=1,1,2,3,6,7,9,9,10");
  cfg += CfgText({"[MIDI]", "MFM1.DRV, 1, \"FM One\", 12", "MFM2.DRV, 2, \"FM Two\", 12"});
  medium.Write("SETUP.CFG", cfg);
  medium.Write("MFM1.DRV", MusicDriver("FM One"));
  medium.Write("MFM2.DRV", MusicDriver("FM Two"));
  keys.Add({Key::Down, Key::Down, Key::Down, Key::Down, Key::Enter,  // entry 5, Music
            Key::Enter,                                              // FM One
            Key::Enter, Key::Down, Key::Enter,                       // FM Two
            Key::Esc, 'Y'});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(keys.seen.size(), 11u);
  EXPECT_EQ(MenuEntries(keys.seen[6], 5)[4], Line("Music (MIDI) Device", "FM One"));
  EXPECT_EQ(setupState.musicDevice, 12);
  EXPECT_EQ(MenuEntries(keys.seen[9], 5)[4], Line("Music (MIDI) Device", "FM Two"));
  EXPECT_EQ(setupState.musicDevice, 12);
}

// SETUP.CFG with what the install flow needs; a CD-ROM product requires no
// install key.
std::string InstallCfg() {
  return CfgText({"[SETUP]", "ProductName=Demo Quest", "ExeName=DEMO", "DestPath=C:\\DEMO",
                  "MainMenuItemList=1,1,2,3,6,7,9,9,10", "SetupType=CDROM", "DiskSpace=1"});
}

TEST_F(MainMenuTest, ACompletedInstallTakesTheNextToLastEntryAway) {
  ResetInstallState();
  medium.Write("SETUP.CFG", InstallCfg());
  keys.Add({Key::Up, Key::Up, Key::Enter,  // entry 9, Install
            Key::Enter, 'Y', Key::Enter,   // the default, make it, the final window
            Key::Esc, 'y'});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(keys.seen.size(), 8u);
  EXPECT_EQ(MenuEntries(keys.seen[2], 9)[7], "Install Demo Quest");
  EXPECT_EQ(startuptest::Trimmed(RowText(keys.seen[3], 14).substr(6, 66)), "C:\\DEMO");
  // The menu again without the entry, from its first line.
  const std::vector<std::string> after = MenuEntries(keys.seen[6], 8);
  EXPECT_EQ(after[7], "Save the Configuration and Exit");
  EXPECT_EQ(after[6].rfind("Secondary Printer", 0), 0u);
  EXPECT_EQ(keys.seen[6][10][4].attr, HighlightAttr);
  EXPECT_EQ(Choices(productInfo.mainMenuItems), (std::vector<int>{8, 1, 2, 3, 4, 5, 6, 7, 10}));
  // The selections are saved in the destination.
  EXPECT_TRUE(work.Exists("DEMO/SETUP.DAT"));
  EXPECT_TRUE(work.Exists("DEMO/CONFIG.DAT"));
  EXPECT_FALSE(work.Exists("SETUP.DAT"));
}

TEST_F(MainMenuTest, AnAbandonedInstallKeepsTheMenuAndTheDirectory) {
  ResetInstallState();
  medium.Write("SETUP.CFG", InstallCfg());
  work.Write("DEMO/DEMO.EXE", "MZ");
  keys.Add({Key::Up, Key::Up, Key::Enter, Key::Enter, Key::Enter,  // already installed
            Key::Esc, 'y'});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(keys.seen.size(), 7u);
  EXPECT_EQ(MenuEntries(keys.seen[5], 9)[7], "Install Demo Quest");
  EXPECT_EQ(keys.seen[5][17][4].attr, HighlightAttr) << "the highlight stays on Install";
  EXPECT_TRUE(work.Exists("SETUP.DAT"));
}

TEST_F(MainMenuTest, TheInstallSwitchRunsTheFlowBeforeTheMenu) {
  ResetInstallState();
  SetCommandLine({"D:\\SETUP.EXE", "NOINIT", "install"});
  medium.Write("SETUP.CFG", InstallCfg());
  keys.Add({Key::Enter, 'Y', Key::Enter, Key::Esc, 'y'});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(keys.seen.size(), 5u);
  EXPECT_EQ(startuptest::Trimmed(RowText(keys.seen[0], 14).substr(6, 66)), "C:\\DEMO");
  // The flow's result does not change the menu here.
  EXPECT_EQ(MenuEntries(keys.seen[3], 9)[7], "Install Demo Quest");
  EXPECT_TRUE(work.Exists("DEMO/SETUP.BAT"));
  EXPECT_TRUE(work.Exists("DEMO/SETUP.DAT"));
}

TEST_F(StartupTest, ConfirmExitWarnsAboutAMissingGraphicsMode) {
  struct Case {
    int given;
    int16_t graphicsMode;
    uint16_t key;
    bool leaves;
    const char* line1;
    const char* line2;
    uint8_t attr;
  } cases[] = {
      {1, -2, 'y', true, "A graphics mode has not been selected",
       "Do you want to exit to DOS? (Y or N)", 0x4F},
      {1, -2, 'N', false, "A graphics mode has not been selected",
       "Do you want to exit to DOS? (Y or N)", 0x4F},
      {1, 5, 'Y', true, "Do you want to exit to DOS? (Y or N)", "", 0x3F},
      {0, -2, 'n', false, "Do you want to exit to DOS? (Y or N)", "", 0x3F},
      {1, 5, Key::Esc, false, "Do you want to exit to DOS? (Y or N)", "", 0x3F},
      {1, 5, Key::Enter, false, "Do you want to exit to DOS? (Y or N)", "", 0x3F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.graphicsMode << " key " << c.key);
    SetUp();
    TextAttr = 0x3F;
    BackAttr = 0x1F;
    graphicsListGiven = c.given;
    setupState.graphicsMode = c.graphicsMode;
    keys.seen.clear();
    keys.Add({c.key});
    EXPECT_EQ(ExitStatusOf([] { ConfirmExit(); }), c.leaves ? 0 : -1);
    ASSERT_EQ(keys.seen.size(), 1u);
    EXPECT_EQ(BoxRow(keys.seen[0], 20), c.line1);
    EXPECT_EQ(BoxRow(keys.seen[0], 21), c.line2);
    EXPECT_EQ(keys.seen[0][21][10].attr, c.attr);
    EXPECT_EQ(work.Exists("SETUP.DAT"), c.leaves);
  }
}

TEST_F(StartupTest, ExitWithoutMessageSavesAndClearsTheScreen) {
  VideoCells[0][0].attr = 0x07;
  InitScreen();
  setupState.graphicsMode = 5;
  EXPECT_EQ(ExitStatusOf([] { ExitToDos(nullptr); }), 0);
  EXPECT_EQ(work.Read("SETUP.DAT").size(), 32u);
  EXPECT_EQ(work.Read("SETUP.DAT")[0], 5);
  EXPECT_TRUE(work.Exists("CONFIG.DAT"));
  EXPECT_EQ(Trimmed(startuptest::Row(1)), "");
  EXPECT_EQ(VideoCells[12][40].attr, 0x07);
  EXPECT_EQ(VideoCursorRow, 1);
}

TEST_F(StartupTest, QuitWhileSavingLeavesWithoutASecondSave) {
  // A floppy-based product saves onto the current floppy, here write
  // protected: the critical-error box comes up and the user quits.
  TempDir floppy;
  StartFloppyBasedProduct(floppy, true);
  keys.Add({'q'});
  // A second attempt would meet the write protection again and want another
  // key, which the script does not have. The user is told nothing was saved,
  // and so is the caller: status 1.
  EXPECT_EQ(ExitStatusOf([] { ExitToDos(nullptr); }), 1);
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_NE(RowText(keys.seen[0], 20).find("is write protected"), std::string::npos);
  EXPECT_EQ(testsupport::TrimRight(RowText(testsupport::Snapshot(), 1)),
            "The configuration was not saved.");
  EXPECT_FALSE(floppy.Exists("CONFIG.DAT"));
}

}  // namespace
