// The main menu on the demo medium, driven through a terminal: what the first
// screen shows and in which colours, moving through the menu, choosing a
// graphics mode and a printer with its port, leaving with Y, the saved files,
// and the saved choices shown again at the next start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "demo/medium_data.h"
#include "tests/e2e/demo_medium.h"
#include "tests/e2e/screen_cells.h"
#include "tests/e2e/typed_keys.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trim.h"

namespace {

// The main menu: top border on row 9, entry lines from row 10, the entry text
// from column 4, every line 70 characters wide.
constexpr int kMenuTop = 9;
constexpr int kTextColumn = 4;
constexpr int kLineWidth = 70;
constexpr int kStatusRow = 24;

using testsupport::TrimRight;

// A menu line as the program lays it out: the label, and the selection flush
// with the line's end.
std::string MenuLine(const std::string& label, const std::string& selection) {
  std::string line = label + std::string(kLineWidth - label.size(), ' ');
  if (!selection.empty()) line.replace(kLineWidth - selection.size(), selection.size(), selection);
  return line;
}

std::string MenuRow(PtySession& session, int position) {
  return Cells(session, kMenuTop + position, kTextColumn, kLineWidth);
}

std::string StatusText(PtySession& session) { return TrimRight(Cells(session, kStatusRow, 1, 79)); }

int FindPrinter(const char* name) {
  for (size_t i = 0; i < std::size(demo::kPrinters); ++i) {
    if (std::string(demo::kPrinters[i].name) == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

void PutWord(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// The main menu is whole: its last entry is drawn and the status line, the
// last row the program writes, holds the current entry's help.
bool MenuShown(PtySession& session) {
  return TrimRight(MenuRow(session, 9)) == "Save the Configuration and Exit" &&
         !StatusText(session).empty() && session.Cell(kStatusRow, 1).Attr() == 0x70;
}

// Main-menu line position shows want.
bool WaitForMenuRow(PtySession& session, int position, const std::string& want) {
  return session.WaitUntil(
      [&](PtySession& s) { return MenuShown(s) && MenuRow(s, position) == want; });
}

class MainMenu : public DemoMediumTest {
 protected:
  std::unique_ptr<PtySession> Start() {
    auto session = std::make_unique<PtySession>(SetupOptions());
    EXPECT_TRUE(session->WaitUntil(MenuShown, 10000)) << session->ScreenText();
    return session;
  }

  // Y to the exit question; the program ends with status (0 when it saved,
  // 1 for a fatal error on the way).
  void LeaveWithYes(PtySession& session, int status = 0) {
    ASSERT_TRUE(session.WaitForText("Do you want to exit to DOS? (Y or N)"))
        << session.ScreenText();
    session.SendKeys("y");
    std::optional<PtyExit> end = session.WaitExit(10000);
    ASSERT_TRUE(end.has_value()) << session.ScreenText();
    EXPECT_FALSE(end->signaled);
    EXPECT_EQ(end->code, status);
  }
};

TEST_F(MainMenu, ChoicesAreSavedAndShownAgainAtTheNextStart) {
  auto session = Start();
  ASSERT_TRUE(session->Started());
  PtySession& s = *session;

  // The title box and the colours of the first screen.
  EXPECT_NE(s.RowText(2).find("Quillmark Software's"), std::string::npos);
  EXPECT_NE(s.RowText(3).find("CD-ROM Setup Program"), std::string::npos);
  auto [nameRow, nameCol] = FindCells(s, demo::kProductName);
  ASSERT_EQ(nameRow, 5) << s.ScreenText();
  EXPECT_EQ(s.Cell(nameRow, nameCol).Attr(), 0x3E);
  EXPECT_EQ(s.Cell(8, 40).Attr(), 0x1F) << "desktop";
  EXPECT_EQ(s.Cell(23, 0).Attr(), 0x1F) << "desktop";
  EXPECT_EQ(s.Cell(kMenuTop + 2, kTextColumn).Attr(), 0x3F) << "menu entry";
  EXPECT_EQ(s.Cell(kMenuTop + 1, kTextColumn).Attr(), 0x4F) << "highlighted entry";
  EXPECT_EQ(s.Cell(kStatusRow, 1).Attr(), 0x70) << "status line";

  // The lines of a first start: defaults from the lists of SETUP.CFG.
  const char* memory[] = {"", "Use Standard Memory (640K) only", "Use High Memory if available"};
  const char* input[] = {"", "Keyboard only", "Mouse and Keyboard", "Joystick and Keyboard",
                         "Alternate Keyboard"};
  EXPECT_EQ(MenuRow(s, 1), MenuLine("Graphics Mode", "Not Selected"));
  EXPECT_EQ(MenuRow(s, 2), MenuLine("Memory Mode", memory[demo::kMemItems[0]]));
  EXPECT_EQ(MenuRow(s, 3), MenuLine("Input Device", input[demo::kInputItems[0]]));
  EXPECT_EQ(MenuRow(s, 4), MenuLine("Sound (Digital) Device", "Standard PC Internal Speaker"));
  EXPECT_EQ(MenuRow(s, 5), MenuLine("Music (MIDI) Device", "Standard PC Internal Speaker"));
  EXPECT_EQ(MenuRow(s, 6), MenuLine("Primary Printer", "Not Selected"));
  EXPECT_EQ(MenuRow(s, 7), MenuLine("Secondary Printer", "Not Selected"));
  EXPECT_EQ(MenuRow(s, 8), MenuLine(std::string("Install ") + demo::kInstallName, ""));
  EXPECT_EQ(TrimRight(MenuRow(s, 9)), "Save the Configuration and Exit");
  EXPECT_EQ(StatusText(s), "Choose video graphics card currently installed");

  // Moving changes the highlight and the help on the status line.
  s.SendKeys(kDown);
  ASSERT_TRUE(s.WaitUntil([](PtySession& t) {
    return StatusText(t) == "Select installed memory types" &&
           t.Cell(kMenuTop + 2, kTextColumn).Attr() == 0x4F;
  })) << s.ScreenText();
  EXPECT_EQ(s.Cell(kMenuTop + 1, kTextColumn).Attr(), 0x3F);
  s.SendKeys(kUp);
  ASSERT_TRUE(s.WaitForText("Choose video graphics card currently installed"));

  // Graphics mode: the third entry of GrafItemList.
  const char* video[] = {"",
                         "CGA 320x200 4 Color",
                         "Hercules Graphic Adapter 320x200 2 Color",
                         "Tandy Graphic Adapter 320x200 16 Color",
                         "EGA 320x200 16 Color",
                         "EGA 640x350 16 Color",
                         "VGA 320x200 16 Color",
                         "VGA (MCGA) 320x200",
                         "VGA 640x480 16 Color",
                         "VGA 640x480 256 Color"};
  const int mode = demo::kGrafItems[2];
  s.SendKeys(kEnter);
  ASSERT_TRUE(s.WaitForText(" Select Video Mode ")) << s.ScreenText();
  s.SendKeys(kDown);
  s.SendKeys(kDown);
  s.SendKeys(kEnter);
  ASSERT_TRUE(WaitForMenuRow(s, 1, MenuLine("Graphics Mode", video[mode]))) << s.ScreenText();

  // Primary printer: "L" jumps to the first printer beginning with L, Down
  // takes the next one; then the port menu, from LPT1 down to COM1.
  for (int i = 0; i < 5; ++i) s.SendKeys(kDown);
  ASSERT_TRUE(s.WaitForText("Select the printer currently installed on your computer"));
  s.SendKeys(kEnter);
  ASSERT_TRUE(s.WaitForText(" Select Printer ")) << s.ScreenText();
  s.SendKeys("L");
  s.SendKeys(kDown);
  s.SendKeys(kEnter);
  ASSERT_TRUE(s.WaitForText(" Select Main Printer Port ")) << s.ScreenText();
  for (int i = 0; i < 3; ++i) s.SendKeys(kDown);
  s.SendKeys(kEnter);
  const int printer = FindPrinter("Laser PCL 4") + 1;
  const char* printerName = demo::kPrinters[printer - 1].name;
  const int second = demo::kPrinters[printer - 1].companion;
  ASSERT_GT(second, 0) << "the demo's Laser PCL 5 names a companion printer";
  const char* secondName = demo::kPrinters[second - 1].name;
  ASSERT_TRUE(
      WaitForMenuRow(s, 6, MenuLine("Primary Printer", std::string(printerName) + " (COM1)")))
      << s.ScreenText();

  // Esc asks the exit question; a graphics mode is chosen, so no warning.
  s.SendKeys(kEsc);
  ASSERT_TRUE(s.WaitForText("Do you want to exit to DOS? (Y or N)")) << s.ScreenText();
  // The box is drawn from the top: with its last line shown, a warning
  // above it would be there already.
  EXPECT_FALSE(s.WaitForText("A graphics mode has not been selected", 0));
  LeaveWithYes(s);
  session.reset();

  // The saved files. SETUP.DAT: the sixteen words of the selections.
  const int video_code[] = {-1, 1, 2, 3, 4, 4, 5, 5, 6, 8};
  const int words[16] = {
      mode, demo::kInputItems[0], demo::kMemItems[0], 0, 0, printer, second, 0, 0, 0, 0, 0, 0, 4, 1,
      0};
  std::string setupDat;
  for (int word : words) PutWord(setupDat, word);
  EXPECT_EQ(work_.Read("SETUP.DAT"), setupDat);
  // CONFIG.DAT: the first three words translated, no spare word, then the
  // printer block with both names.
  std::string configDat;
  PutWord(configDat, video_code[mode]);
  PutWord(configDat, demo::kInputItems[0] - 1);
  PutWord(configDat, demo::kMemItems[0] - 1);
  for (int i = 3; i < 15; ++i) PutWord(configDat, words[i]);
  configDat += '\x04';
  configDat += std::string(printerName) + '\0' + std::string(2, '\0');
  configDat += std::string(secondName) + '\0' + std::string(2, '\0');
  configDat += '\0';
  EXPECT_EQ(work_.Read("CONFIG.DAT"), configDat);

  // The next start shows the saved choices, the companion printer included.
  auto again = Start();
  PtySession& t = *again;
  EXPECT_EQ(MenuRow(t, 1), MenuLine("Graphics Mode", video[mode]));
  EXPECT_EQ(MenuRow(t, 6), MenuLine("Primary Printer", std::string(printerName) + " (COM1)"));
  EXPECT_EQ(MenuRow(t, 7), MenuLine("Secondary Printer", std::string(secondName) + " (LPT1)"))
      << t.ScreenText();
  // Up on the first entry wraps to the last one, which asks the exit question.
  t.SendKeys(kUp);
  ASSERT_TRUE(t.WaitForText("Save the configuration and exit to DOS")) << t.ScreenText();
  t.SendKeys(kEnter);
  LeaveWithYes(t);
  EXPECT_EQ(work_.Read("SETUP.DAT"), setupDat);
}

// Every main-menu entry opens the same screen, with the same status line,
// whether it is clicked or reached with the keys; each run first visits the
// sound picker, which writes a status line of its own.
TEST_F(MainMenu, AClickedEntryShowsTheStatusLineItsKeysShow) {
  struct Entry {
    int position;
    const char* opened;  // a text of the screen the entry opens
  };
  const Entry entries[] = {
      {1, " Select Video Mode "},
      {2, " Select Memory Mode "},
      {3, " Select Input Device "},
      {4, " Select Sound (Digital) Device "},
      {5, " Select Music (MIDI) Device "},
      {6, " Select Printer "},
      {7, " Select Secondary Printer "},
      {8, "Please enter the Destination Drive and Path below:"},
      {9, "Do you want to exit to DOS? (Y or N)"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.opened);
    std::string status[2];
    for (const bool click : {false, true}) {
      SCOPED_TRACE(click ? "clicked" : "keys");
      PtySession s(SetupOptions({"NOINIT"}));
      ASSERT_TRUE(s.WaitUntil(MenuShown, 10000)) << s.ScreenText();
      s.SendKeys(std::string(kDown) + kDown + kDown + kEnter);
      ASSERT_TRUE(s.WaitForText(" Select Sound (Digital) Device ")) << s.ScreenText();
      s.SendKeys(kEsc);
      ASSERT_TRUE(s.WaitUntil(MenuShown)) << s.ScreenText();
      if (click) {
        ASSERT_TRUE(s.MouseReporting());
        s.Click(kMenuTop + e.position, kTextColumn + 6);
      } else {
        std::string keys = kHome;
        for (int i = 1; i < e.position; ++i) keys += kDown;
        s.SendKeys(keys + kEnter);
      }
      ASSERT_TRUE(s.WaitUntil([&](PtySession& t) {
        return t.InputTaken() && FindCells(t, e.opened).first >= 0;
      })) << s.ScreenText();
      status[click] = StatusText(s);
      if (click) {
        EXPECT_EQ(status[1], status[0]) << s.ScreenText();
      }
    }
  }
}

TEST_F(MainMenu, ExitWithoutGraphicsModeWarnsAndStillSaves) {
  auto session = Start();
  ASSERT_TRUE(session->Started());
  PtySession& s = *session;
  s.SendKeys(kEsc);
  ASSERT_TRUE(s.WaitForText("Do you want to exit to DOS? (Y or N)")) << s.ScreenText();
  // Warning and question in the red box: the first line in yellow, the
  // second in white.
  auto [warnRow, warnCol] = FindCells(s, "A graphics mode has not been selected");
  auto [askRow, askCol] = FindCells(s, "Do you want to exit to DOS? (Y or N)");
  ASSERT_GE(warnRow, 0);
  ASSERT_EQ(askRow, warnRow + 1) << s.ScreenText();
  EXPECT_EQ(s.Cell(warnRow, warnCol).Attr(), 0x4E);
  EXPECT_EQ(s.Cell(askRow, askCol).Attr(), 0x4F);
  s.SendKeys("n");
  // N returns to the menu: the box goes, both its lines, and the menu is
  // whole again. (Were the question still seen, the Esc and Y below could
  // come so close together that they read as Alt-Y.)
  EXPECT_TRUE(s.WaitUntil([](PtySession& t) {
    return MenuShown(t) && !t.WaitForText("A graphics mode has not been selected", 0) &&
           !t.WaitForText("Do you want to exit to DOS?", 0);
  })) << s.ScreenText();
  s.SendKeys(kEsc);
  LeaveWithYes(s);
  session.reset();
  std::string setupDat = work_.Read("SETUP.DAT");
  ASSERT_EQ(setupDat.size(), 32u);
  EXPECT_EQ(setupDat.substr(0, 2), "\xFE\xFF") << "graphicsMode stays -2";
  // Printers never chosen: the block is 4 and five zero bytes.
  std::string configDat = work_.Read("CONFIG.DAT");
  EXPECT_EQ(configDat.substr(30), std::string("\x04\0\0\0\0\0", 6));
}

// A printer name too long for its line is cut, the label, its two blanks and
// the port staying; a short name chosen next leaves nothing of it behind.
TEST_F(MainMenu, ALongPrinterNameThenAShortOne) {
  const std::string longName =
      "Extra Wide Carriage Dot Matrix Printer With Tractor Feed Model 9000";
  std::string list;
  PutWord(list, 2);
  list += longName + '\0' + "Short Printer" + '\0';
  for (int word : {0, 0, 0}) PutWord(list, word);
  work_.Write("PRINTER.LST", list);

  auto session = Start();
  PtySession& s = *session;
  for (int i = 0; i < 5; ++i) s.SendKeys(kDown);
  ASSERT_TRUE(s.WaitForText("Select the printer currently installed on your computer"))
      << s.ScreenText();
  const struct {
    int downs;
    std::string line;
  } choices[] = {
      {0, "Primary Printer  " + longName.substr(0, 46) + " (LPT1)"},
      {1, MenuLine("Primary Printer", "Short Printer (LPT1)")},
  };
  for (const auto& c : choices) {
    s.SendKeys(kEnter);
    ASSERT_TRUE(s.WaitForText(" Select Printer ")) << s.ScreenText();
    for (int i = 0; i < c.downs; ++i) s.SendKeys(kDown);
    s.SendKeys(kEnter);
    ASSERT_TRUE(s.WaitForText(" Select Main Printer Port ")) << s.ScreenText();
    s.SendKeys(kEnter);
    ASSERT_TRUE(WaitForMenuRow(s, 6, c.line)) << s.ScreenText();
  }
  s.SendKeys(kEsc);
  LeaveWithYes(s);
}

// A read-only CONFIG.DAT is not replaced: leaving with Y ends with the
// create error, and both old files stay, with no temporary file beside them.
// setup runs as an ordinary user (through setpriv when the tests run as
// root, who would write through the permission).
TEST_F(MainMenu, AReadOnlyConfigDatIsKept) {
  std::string oldSetup;
  for (int word : {9, 1, 1, 0, 0, -2, -2, 0, 0, 0, 0, 0, 0, 1, 1, 0x55}) PutWord(oldSetup, word);
  work_.Write("CONFIG.DAT", "old config");
  work_.Write("SETUP.DAT", oldSetup);
  std::filesystem::permissions(work_.Path("CONFIG.DAT"), std::filesystem::perms(0444));
  PtyOptions options = SetupOptions();
  // A copy of the program that nobody can reach, wherever the build lies.
  TempDir bin("e2e-bin-");
  if (geteuid() == 0) {
    std::filesystem::copy_file(SETUP_BIN, bin.Path("setup"));
    options.program = bin.Path("setup");
    for (const std::string& dir : {work_.Path(), medium_.Path(), bin.Path()}) {
      ASSERT_EQ(chown(dir.c_str(), testsupport::kNobody, testsupport::kNobody), 0);
      for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        ASSERT_EQ(lchown(entry.path().c_str(), testsupport::kNobody, testsupport::kNobody), 0);
      }
    }
    options.args.insert(options.args.begin(),
                        {"--reuid=65534", "--regid=65534", "--clear-groups", options.program});
    options.program = "/usr/bin/setpriv";
  }
  PtySession s(options);
  ASSERT_TRUE(s.WaitUntil(MenuShown, 10000)) << s.ScreenText();
  s.SendKeys(kEsc);
  LeaveWithYes(s, 1);
  bool shown = false;
  for (int row = 0; row < s.Rows(); ++row) {
    shown = shown || TrimRight(s.RowText(row)) == "Error creating an output file.";
  }
  EXPECT_TRUE(shown) << s.ScreenText();
  EXPECT_EQ(work_.Read("CONFIG.DAT"), "old config");
  EXPECT_EQ(work_.Read("SETUP.DAT"), oldSetup);
  EXPECT_FALSE(work_.Exists("CONFIG.$$$"));
  EXPECT_FALSE(work_.Exists("SETUP.$$$"));
}

}  // namespace
