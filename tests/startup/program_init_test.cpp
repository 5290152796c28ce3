// Start-up from SETUP.CFG, SETUP.DAT and PRINTER.LST: the fatal messages, the
// defaults, the saved selections, the highlight and the title box.
#include <string>
#include <vector>

#include "setup/files/cfg_file.h"
#include "setup/pc/video.h"
#include "setup/sound/driver_table.h"
#include "setup/startup/program_init.h"
#include "startup_fixture.h"

namespace {

using startuptest::CfgText;
using startuptest::PrinterList;
using startuptest::Row;
using startuptest::SetupDat;
using startuptest::StartupTest;
using startuptest::Trimmed;

// Cfg drops lines by their beginning, so the key has to come first in a line. The lists for memory
// and input start with 2 on purpose: a default of 2 then shows that the first entry was taken and
// not the lowest.
const std::vector<std::string> kCfgLines = {
    "[SETUP]",
    "ProductName=Demo Quest",
    "ExeName=DEMO",
    "InstallName=Demo Quest Deluxe",
    "DestPath=C:\\DEMO",
    "MainMenuItemList=1,2,3,6,7,9,10",
    "GrafItemList=4,5,8,9",
    "MemItemList=2,1",
    "InputItemList=2,1,3",
};

// The demo SETUP.CFG without the lines that begin with drop, and with
// extra lines added at the end.
std::string Cfg(const std::vector<std::string>& drop = {},
                const std::vector<std::string>& extra = {}) {
  // Extra lines land behind InputItemList and so still belong to [SETUP], until one of them opens
  // another section such as [DIGITAL]. A drop that fits no line is ignored without a word, so a
  // misspelt key leaves the text whole.
  std::string text;
  for (const auto& line : kCfgLines) {
    bool dropped = false;
    for (const auto& d : drop) dropped = dropped || line.rfind(d, 0) == 0;
    if (!dropped) text += line + "\r\n";
  }
  for (const auto& line : extra) text += line + "\r\n";
  return text;
}

std::string MenuLine(int entry) { return StringListItem(mainMenuStrings, entry); }
// The first 20 columns hold the label, and the choice stands flush right in the 70. The longest
// one used here, the Tandy mode with 38 characters, starts in column 32 and is not cut.
std::string Selection(int entry) { return Trimmed(MenuLine(entry).substr(20)); }

class ProgramInitTest : public StartupTest {
 protected:
  // Tests with a table of cases call this again for each case, so that files, screen and
  // selections of one case do not reach the next. NOINIT keeps the banner and its pause out of the
  // tests that do not ask for them.
  void SetUp() override {
    StartupTest::SetUp();
    SetCommandLine({"D:\\SETUP.EXE", "NOINIT"});
    work.Write("PRINTER.LST", PrinterList({"Dot Matrix", "Laser", "Ink Jet"}, {3, -2, 0}));
  }
  void Init() { ProgramInit(&productInfo, &setupState); }
};

TEST_F(ProgramInitTest, FatalErrorsShowTheirMessageAndSaveNothing) {
  // Serves the last case: SetupDat turns it into 32 bytes and the case keeps 31, so the record is
  // one byte short and the read must fail.
  SetupState shortDat{};
  struct Case {
    std::string cfg;       // empty: no SETUP.CFG on the medium
    std::string setupDat;  // empty: none
    const char* message;
  } cases[] = {
      {"", "", "ERROR:  Couldn't find SETUP.CFG."},
      {Cfg({"ProductName"}), "", "ERROR:  Invalid ProdName field in SETUP.CFG."},
      {Cfg({"ExeName"}), "", "ERROR:  ExeName field missing in SETUP.CFG"},
      {Cfg({"DestPath"}), "", "ERROR:  DestPath field missing in SETUP.CFG"},
      {Cfg({"MainMenuItemList"}), "", "ERROR: Couldn't find MainMenuItemField in SETUP.CFG."},
      {Cfg({"MainMenuItemList"}, {"MainMenuItemList=1,2,0,10"}), "",
       "ERROR:  Invalid MainMenuItemList field in SETUP.CFG."},
      {Cfg({"MainMenuItemList"}, {"MainMenuItemList=1,2,3"}), "",
       "ERROR:  Invalid MainMenuItemList field in SETUP.CFG."},
      {Cfg(), SetupDat(shortDat).substr(0, 31),
       "ERROR:  Couldn't read configuration file.  Please delete SETUP.DAT."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    // Only this one cell gets the colour, yet the whole grid is expected in it afterwards: the way
    // out takes the colour from the top left cell and clears the screen with it.
    VideoCells[0][0] = {'C', 0x2A};  // the colour DOS had
    if (c.cfg.empty())
      work.Write("SETUP.CFG", Cfg());  // beside the user, not beside the program
    else
      medium.Write("SETUP.CFG", c.cfg);
    if (!c.setupDat.empty()) work.Write("SETUP.DAT", c.setupDat);

    EXPECT_EQ(ExitStatusOf([&] { Init(); }), 1);
    EXPECT_EQ(Trimmed(Row(1)), c.message);
    EXPECT_EQ(VideoCursorRow, 3);
    EXPECT_EQ(VideoCursorColumn, 0);
    bool allDosColour = true;
    for (auto& row : VideoCells)
      for (auto& cell : row) allDosColour = allDosColour && cell.attr == 0x2A;
    EXPECT_TRUE(allDosColour);
    EXPECT_FALSE(work.Exists("CONFIG.DAT"));
    // The file must be there exactly when the case wrote it: a fatal error neither makes a
    // SETUP.DAT nor removes the short one, which the message leaves to the user.
    EXPECT_EQ(work.Exists("SETUP.DAT"), !c.setupDat.empty());
  }
}

TEST_F(ProgramInitTest, DefaultsWithoutSetupDat) {
  medium.Write("SETUP.CFG", Cfg());
  Init();
  const SetupState& s = setupState;
  // The menu line shows -2 as "Not Selected". It is the default only because GrafItemList is
  // given; without that list the mode starts as 0.
  EXPECT_EQ(s.graphicsMode, -2);
  EXPECT_EQ(s.memoryMode, 2);  // the first entry of MemItemList
  EXPECT_EQ(s.inputDevice, 2);
  EXPECT_EQ(s.soundDevice, 0);
  EXPECT_EQ(s.printer, -2);
  EXPECT_EQ(s.secondPrinter, -2);
  EXPECT_EQ(s.printerPort, 1);
  EXPECT_EQ(s.secondPrinterPort, 1);
  EXPECT_EQ(graphicsListGiven, 1);
  EXPECT_EQ(printersEnabled, 1);
  EXPECT_EQ(productInfo.setupType, 1);
  // Element 0 is the number of entries that follow. SETUP.CFG lists seven, 1,2,3,6,7,9,10, and the
  // program adds 4 and 5, which makes nine; hence ten elements are compared.
  EXPECT_EQ(std::vector<int>(productInfo.mainMenuItems, productInfo.mainMenuItems + 10),
            (std::vector<int>{9, 1, 2, 3, 4, 5, 6, 7, 9, 10}));
  // Null stands for a missing [DIGITAL] section. A section with a heading and no entries gives a
  // table that is not null.
  EXPECT_EQ(productInfo.digitalDrivers, nullptr);

  EXPECT_EQ(Selection(1), "Not Selected");
  EXPECT_EQ(Selection(2), "Use High Memory if available");
  EXPECT_EQ(Selection(3), "Mouse and Keyboard");
  EXPECT_EQ(Selection(6), "Not Selected");
  EXPECT_EQ(Selection(7), "Not Selected");
  // The text has 25 characters, and 45 blanks fill the line to its 70 columns.
  EXPECT_EQ(MenuLine(9), "Install Demo Quest Deluxe" + std::string(45, ' '));
  for (int entry = 1; entry <= 9; ++entry) EXPECT_EQ(MenuLine(entry).size(), 70u);
}

// A run killed while it saved leaves its working files; the next start in
// the folder removes them, and nothing else that bears such a name.
TEST_F(ProgramInitTest, TheSavesLeftoversGoAtStart) {
  medium.Write("SETUP.CFG", Cfg());
  work.Write("CONFIG.$$$", "torn");
  work.Dir("SETUP.$$$");
  Init();
  EXPECT_FALSE(work.Exists("CONFIG.$$$"));
  EXPECT_TRUE(work.Exists("SETUP.$$$"));
}

TEST_F(ProgramInitTest, SetupCfgWithBareLineEndsReadsAlike) {
  // The driver section matters here: it shows that section headings and quoted descriptions are
  // also found when the lines end in a single character.
  const std::string crLf =
      Cfg({}, {"[DIGITAL]", "DSB.DRV, 1, \"Sound Card\"", "DPAS.DRV, 2, \"Other\""});
  for (const std::string lineEnd : {"\n", "\r"}) {
    SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CR");
    SetUp();
    std::string text;
    // Each turn copies one line and puts the other line end behind it: "[SETUP]" runs from 0 to 7
    // and the next line starts at 9. Cfg ends its last line with CR LF too, so the search never
    // comes up empty.
    for (std::size_t at = 0, next; at < crLf.size(); at = next + 2) {
      next = crLf.find("\r\n", at);
      text += crLf.substr(at, next - at) + lineEnd;
    }
    medium.Write("SETUP.CFG", text);
    Init();
    EXPECT_STREQ(productName, "Demo Quest");
    EXPECT_STREQ(destPath, "C:\\DEMO");
    EXPECT_EQ(std::vector<int>(productInfo.mainMenuItems, productInfo.mainMenuItems + 10),
              (std::vector<int>{9, 1, 2, 3, 4, 5, 6, 7, 9, 10}));
    EXPECT_EQ(Selection(3), "Mouse and Keyboard");  // InputItemList, the last SETUP line
    ASSERT_NE(productInfo.digitalDrivers, nullptr);
    EXPECT_EQ(productInfo.digitalDrivers->entryCount, 2);
    // The descriptions are one string in which a $ closes each entry, the last one included.
    EXPECT_STREQ(productInfo.digitalDrivers->descriptions, "Sound Card$Other$");
  }
}

TEST_F(ProgramInitTest, MissingOptionalKeysAndALongInstallName) {
  medium.Write("SETUP.CFG", Cfg({"GrafItemList", "InstallName", "MemItemList"}, {"[DIGITAL]"}));
  Init();
  EXPECT_EQ(setupState.graphicsMode, 0);
  EXPECT_EQ(setupState.memoryMode, 0);
  EXPECT_EQ(graphicsListGiven, 0);
  EXPECT_EQ(MenuLine(1), "Graphics Mode" + std::string(57, ' '));
  EXPECT_EQ(Trimmed(MenuLine(9)), "Install Demo Quest");
  // This compares the pointers, not the text: without InstallName both names share one string, so
  // a change through one would show in the other.
  EXPECT_EQ(installName, productName);
  EXPECT_NE(productInfo.digitalDrivers, nullptr);
  EXPECT_EQ(productInfo.midiDrivers, nullptr);

  SetUp();
  const std::string longName(80, 'N');
  medium.Write("SETUP.CFG", Cfg({"InstallName"}, {"InstallName=" + longName}));
  Init();
  // "Install " takes 8 of the 70 columns, so 62 of the 80 letters fit and the rest is cut off.
  EXPECT_EQ(MenuLine(9), "Install " + longName.substr(0, 62));
  EXPECT_EQ(MenuLine(10), "Save the Configuration and Exit");
}

TEST_F(ProgramInitTest, SetupDatIsTakenAsItIs) {
  medium.Write("SETUP.CFG", Cfg());
  // The values differ from the defaults the other tests expect, so a field filled from a default
  // and not from the file would show.
  SetupState saved{};
  saved.graphicsMode = 3;  // not offered by GrafItemList: kept all the same
  saved.inputDevice = 4;
  saved.memoryMode = 1;
  // Printers count from 1 in the order of PRINTER.LST: 2 is Laser and 1 is Dot Matrix.
  saved.printer = 2;
  saved.printerPort = 4;
  saved.secondPrinter = 1;
  // The sum is 560, and the menu line must show it as LPT3, while the plain 4 of the first printer
  // is shown as COM1.
  saved.secondPrinterPort = 512 + 16 * 3;
  saved.spare = 0x1234;
  work.Write("SETUP.DAT", SetupDat(saved) + "X");  // 33 bytes: the 33rd is not read
  Init();
  // The whole record is compared, so the spare field has to come through unchanged as well.
  EXPECT_EQ(std::memcmp(&setupState, &saved, sizeof saved), 0);
  EXPECT_EQ(Selection(1), "Tandy Graphic Adapter 320x200 16 Color");
  EXPECT_EQ(Selection(3), "Alternate Keyboard");
  EXPECT_EQ(Selection(6), "Laser (COM1)");
  EXPECT_EQ(Selection(7), "Dot Matrix (LPT3)");
}

TEST_F(ProgramInitTest, PrinterSetupOffResetsThePrinters) {
  // Both printers and both ports are saved with values other than those after a reset, 0 and 1, so
  // the expectations below cannot be met by leaving the fields alone.
  SetupState saved{};
  saved.printer = 2;
  saved.secondPrinter = 3;
  saved.printerPort = 4;
  saved.secondPrinterPort = 5;
  struct Case {
    const char* list;
    bool printerLst;
    int noticeKeys;  // Enter for the missing-file notice
  } cases[] = {
      {"MainMenuItemList=1,2,3,7,9,10", true, 0},  // no "6": off although entry 7 is offered
      {"MainMenuItemList=1,2,3,6,7,9,10", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    SetUp();
    medium.Write("SETUP.CFG", Cfg({"MainMenuItemList"}, {c.list}));
    work.Write("SETUP.DAT", SetupDat(saved));
    if (!c.printerLst) std::filesystem::remove(work.Path() + "/PRINTER.LST");
    // One screen is kept for each key read, so the number of screens tells whether the notice came
    // up and waited for Enter.
    keys.seen.clear();
    for (int i = 0; i < c.noticeKeys; ++i) keys.Add({Key::Enter});
    Init();
    EXPECT_EQ(keys.seen.size(), static_cast<std::size_t>(c.noticeKeys));
    EXPECT_EQ(printersEnabled, 0);
    EXPECT_EQ(setupState.printer, 0);
    EXPECT_EQ(setupState.secondPrinter, 0);
    EXPECT_EQ(setupState.printerPort, 1);
    EXPECT_EQ(setupState.secondPrinterPort, 1);
    // With printer setup off the list is not empty: it holds the single name "None", and the item
    // list beside it has a count of 1 and the entry 1.
    EXPECT_STREQ(StringListItem(printerNames, 1), "None");
    EXPECT_EQ(StringListCount(printerNames), 1);
    EXPECT_EQ(std::vector<int>(productInfo.printerItems, productInfo.printerItems + 2),
              (std::vector<int>{1, 1}));
    // With printer setup off the line has its label and nothing else: 15 characters and 55 blanks,
    // without "Not Selected".
    EXPECT_EQ(MenuLine(6), "Primary Printer" + std::string(55, ' '));
  }
}

// A PRINTER.LST of no printers is a list: printer setup stays on, both
// lines say "Not Selected", and the save writes the block of no names.
TEST_F(ProgramInitTest, AnEmptyPrinterListKeepsPrinterSetupOn) {
  medium.Write("SETUP.CFG", Cfg());
  work.Write("PRINTER.LST", PrinterList({}, {}));
  Init();
  EXPECT_TRUE(keys.seen.empty()) << "no notice";
  EXPECT_EQ(printersEnabled, 1);
  // No names at all is what sets this case apart from printer setup being off, where the list
  // holds the one name "None".
  EXPECT_EQ(StringListCount(printerNames), 0);
  ASSERT_NE(productInfo.printerItems, nullptr);
  EXPECT_EQ(productInfo.printerItems[0], 0);
  EXPECT_EQ(Selection(6), "Not Selected");
  EXPECT_EQ(Selection(7), "Not Selected");
  EXPECT_EQ(ExitStatusOf([] { ExitToDos(nullptr); }), 0);
  const std::string config = work.Read("CONFIG.DAT");
  ASSERT_EQ(config.size(), 36u);
  // The length 6 is given because the text contains zero bytes; without it the string would end
  // after the first byte.
  EXPECT_EQ(config.substr(30), std::string("\x04\0\0\0\0\0", 6));
}

TEST_F(ProgramInitTest, HighlightFollowsTheSavedModeOrTheAdapter) {
  struct Case {
    // When false no SETUP.DAT is written, and the mode in that row is not used.
    bool setupDat;
    int16_t graphicsMode;
    bool mono;
    int want;
  } cases[] = {
      {false, 0, false, 0x4F}, {false, 0, true, 0x70}, {true, 2, false, 0x70},
      {true, 5, true, 0x4F},   {true, -2, true, 0x70}, {true, -2, false, 0x4F},
      {true, 0, true, 0x4F},   {true, 12, true, 0x4F}, {true, -7, false, 0x4F},
  };
  // A saved mode 2 gives 0x70 even on a colour display. With -2 or without SETUP.DAT the adapter
  // decides: 0x70 for mono, else 0x4F. The other saved modes, among them 0 and the unoffered 12
  // and -7, give 0x4F even on mono.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setupDat << " " << c.graphicsMode << " " << c.mono);
    SetUp();
    SetMonochromeDisplay(c.mono);
    medium.Write("SETUP.CFG", Cfg());
    if (c.setupDat) {
      SetupState saved{};
      saved.graphicsMode = c.graphicsMode;
      work.Write("SETUP.DAT", SetupDat(saved));
    }
    Init();
    EXPECT_EQ(HighlightAttr, c.want);
  }
}

TEST_F(ProgramInitTest, SetupTypeIsReadByPrefix) {
  struct Case {
    const char* line;  // null: no SetupType
    int want;
  } cases[] = {
      {"SetupType=CDROM", 2},  {"SetupType=cdrom drive", 2}, {"SetupType=FloppyBased", 3},
      {"SetupType=FLOPPY", 1}, {"SetupType=CD", 1},          {nullptr, 1},
  };
  // The value has to begin with the whole word, in capitals or not: "cdrom drive" counts as CDROM,
  // while "CD" and "FLOPPY" are too short for their words and fall back to type 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "none");
    medium.Write("SETUP.CFG", c.line ? Cfg({}, {c.line}) : Cfg());
    // ReadSetupType wants an open file, so the test does by itself what ProgramInit does
    // elsewhere: it sets the path, opens, reads and closes before the next case writes the file
    // anew.
    CfgFile cfg{};
    std::strcpy(cfg.path, "D:\\SETUP.CFG");
    ASSERT_EQ(CfgOpen(&cfg), 1);
    EXPECT_EQ(ReadSetupType(&cfg), c.want);
    CfgClose(&cfg);
  }
}

TEST_F(ProgramInitTest, TitleBox) {
  struct Case {
    const char* setupType;  // null: none
    bool installSwitch;
    const char* title;
  } cases[] = {
      {nullptr, false, "Setup Program"},
      {nullptr, true, "Install Program"},
      {"SetupType=CDROM", true, "CD-ROM Setup Program"},
  };
  // The install switch changes the title only for the plain type; a CD-ROM product keeps its own
  // title even with the switch, as the third case shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    SetUp();
    if (c.installSwitch) SetCommandLine({"D:\\SETUP.EXE", "install", "NOINIT"});
    medium.Write("SETUP.CFG", c.setupType ? Cfg({}, {c.setupType}) : Cfg());
    Init();
    EXPECT_EQ(Row(2).substr(CenterColumn("Quillmark Software's"), 20), "Quillmark Software's");
    // The frame stands in columns 2 and 76, so the 73 characters from column 3 on are what lies
    // between its sides.
    EXPECT_EQ(Trimmed(Row(3).substr(3, 73)), c.title);
    EXPECT_EQ(Row(3).find(c.title), static_cast<std::size_t>(CenterColumn(c.title)));
    const int name = CenterColumn("Demo Quest");
    EXPECT_EQ(Row(5).substr(name, 10), "Demo Quest");
    EXPECT_EQ(VideoCells[5][name].attr, 0x3E);
    // The name alone has the brighter colour; the cell just before it must still have the colour
    // of the box.
    EXPECT_EQ(VideoCells[5][name - 1].attr, 0x3F);
    EXPECT_EQ(VideoCells[1][2].ch, 0xC9);  // double frame, 1,2 to 6,76
    EXPECT_EQ(VideoCells[6][76].ch, 0xBC);
    // The box ends at 6,76, and its shadow reaches one row further down and two columns further
    // right.
    EXPECT_EQ(VideoCells[7][78].attr, 0);  // shadow
    EXPECT_EQ(VideoCursorRow, 26);
    EXPECT_EQ(TextAttr, 0x3F);
    EXPECT_EQ(BackAttr, 0x1F);
  }
}

// A back end that counts what it was asked to show: a terminal there.
struct CountingDisplay : VideoDisplay {
  void Present() override { ++presents; }
  int presents = 0;
};

TEST_F(ProgramInitTest, BannerUnlessNoinit) {
  CountingDisplay display;
  VideoSetDisplay(&display);
  medium.Write("SETUP.CFG", Cfg());
  // A single byte is copied, so the cell gets the character and keeps the attribute it had.
  std::memcpy(VideoCells[0], "C", 1);
  Init();  // NOINIT: the DOS screen stays above the title box
  EXPECT_EQ(Row(0)[0], 'C');
  // The display is attached here, so the missing pause comes from NOINIT and not from the lack of
  // a terminal.
  EXPECT_EQ(startuptest::naps, 0);

  SetUp();
  VideoSetDisplay(&display);
  SetCommandLine({"D:\\SETUP.EXE"});
  medium.Write("SETUP.CFG", Cfg());
  VideoCells[0][0] = {'C', 0x07};
  Init();
  EXPECT_EQ(Trimmed(Row(0)), "");
  EXPECT_EQ(VideoCells[0][0].attr, 0x1F);  // cleared to the desktop
  // The clock of the fixture starts at 1000; two seconds later means that the banner was shown and
  // its pause ran to the end.
  EXPECT_EQ(startuptest::fakeSeconds, 1002u);
}

TEST_F(StartupTest, BannerIsPrintedAtTheCursorAndPausesTwoTicks) {
  CountingDisplay display;
  VideoSetDisplay(&display);
  // The colour is set before InitScreen, and the banner must be printed without changing it.
  VideoCells[0][0].attr = 0x17;
  InitScreen();
  SetCursor(0, 0);
  ShowBanner();
  EXPECT_EQ(Trimmed(Row(0)), "Install & Setup Version 1.3");
  EXPECT_NE(Trimmed(Row(1)), "");
  EXPECT_EQ(VideoCells[0][0].attr, 0x17);
  EXPECT_EQ(VideoCursorRow, 2);
  // Ticks at naps 3 and 6: the pause ends at the first reading of 1002.
  EXPECT_EQ(startuptest::fakeSeconds, 1002u);
  // The clock goes from 1000 to 1001 at the third nap and to 1002 at the sixth. A pause that
  // looked only at the first change would stop after 3.
  EXPECT_EQ(startuptest::naps, 6);
  EXPECT_EQ(display.presents, 1) << "shown before the pause";
}

// A replay has no terminal: the banner is written to the grid as ever, but
// nobody sees it, so nothing waits for it.
TEST_F(StartupTest, WithoutATerminalTheBannerDoesNotPause) {
  InitScreen();
  SetCursor(0, 0);
  ShowBanner();
  EXPECT_EQ(Trimmed(Row(0)), "Install & Setup Version 1.3");
  EXPECT_EQ(startuptest::naps, 0);
  // The clock moves only with the naps, so it still shows its starting value.
  EXPECT_EQ(startuptest::fakeSeconds, 1000u);
}

}  // namespace
