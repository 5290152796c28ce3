// The pure pieces of start-up: command-line switches, the lists of numbers
// from SETUP.CFG and the selection texts of the main-menu lines.
#include <string>
#include <vector>

#include "setup/hardware/selection_names.h"
#include "setup/startup/program_init.h"
#include "startup_fixture.h"

namespace {

using startuptest::StartupTest;

// A main-menu line as ShowSelection should leave it: the label padded to 70
// with text flush right (text may cover the end of the label).
std::string Line(const std::string& label, const std::string& text = "") {
  std::string line = label + std::string(70 - label.size(), ' ');
  line.replace(70 - text.size(), text.size(), text);
  return line;
}

std::string MenuLine(int entry) { return StringListItem(mainMenuStrings, entry); }

class FindSwitchTest : public StartupTest {};

TEST_F(FindSwitchTest, MatchesByPrefixWithLettersFolded) {
  struct Case {
    std::vector<const char*> args;
    const char* word;
    const char* found;  // null: no match
  } cases[] = {
      {{"install"}, "Install", "install"},
      {{"INSTALL"}, "Install", "INSTALL"},
      {{"Installation"}, "Install", "Installation"},
      {{"/Install"}, "Install", nullptr},
      {{"Inst"}, "Install", nullptr},  // shorter than the switch
      {{"NOINITX"}, "NOINIT", "NOINITX"},
      {{"other", "noinit", "install"}, "NOINIT", "noinit"},
      {{"other", "noinit", "install"}, "Install", "install"},
      {{}, "Install", nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = {"D:\\SETUP.EXE"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    SetDosCommandLine(static_cast<int>(argv.size()), argv.data());
    const char* got = FindSwitch(c.word);
    SCOPED_TRACE(c.word);
    if (c.found) {
      ASSERT_NE(got, nullptr);
      EXPECT_STREQ(got, c.found);
    } else {
      EXPECT_EQ(got, nullptr);
    }
  }
  // Argument 0 is the program, never a switch.
  SetCommandLine({"INSTALL.EXE"});
  EXPECT_EQ(FindSwitch("Install"), nullptr);
}

class ChoicesFromListTest : public StartupTest {};

TEST_F(ChoicesFromListTest, ValuesInsertionAndRefusals) {
  struct Case {
    const char* value;
    int insert;
    std::vector<int> want;  // count first; empty: null
  } cases[] = {
      {"1,2,3,6,7,9,10", 1, {9, 1, 2, 3, 4, 5, 6, 7, 9, 10}},
      {"1, 2, 3, 9, 10", 1, {7, 1, 2, 3, 4, 5, 9, 10}},
      {"4,5,6", 1, {5, 4, 5, 4, 5, 6}},  // written 4 and 5 appear twice
      {"8,9", 0, {2, 8, 9}},
      {"-3,\t+7x", 0, {2, -3, 7}},
      {"1,2,0,6", 1, {}},
      {"1,abc", 0, {}},  // no digits: 0
      {"1,2,3", 1, {}},  // no place for 4 and 5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::vector<char> buffer(2 + std::strlen(c.value) + 1);
    std::memcpy(buffer.data() + 2, c.value, std::strlen(c.value) + 1);
    const ChoiceList* got = ChoicesFromList(StringListSplit(buffer.data()), c.insert);
    if (c.want.empty()) {
      EXPECT_EQ(got, nullptr);
      continue;
    }
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::vector<int>(got, got + got[0] + 1), c.want);
  }
}

class ShowSelectionTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    entryStrings[1] = videoModeNames;
    printers = MakeStringList(
        {"Dot Matrix", "Laser", std::string(90, 'P').c_str(), std::string(65, 'Q').c_str()});
    entryStrings[6] = entryStrings[7] = printers;
  }
  char* printers = nullptr;
};

TEST_F(ShowSelectionTest, WritesTheNameFlushWithColumn70) {
  struct Case {
    int entry, value, port;
    std::string want;
  } cases[] = {
      {1, 5, 0, Line("Graphics Mode", "EGA 640x350 16 Color")},
      {1, -2, 0, Line("Graphics Mode", "Not Selected")},
      {6, 2, 4, Line("Primary Printer", "Laser (COM1)")},
      {7, 1, 512 + 16 * 2, Line("Secondary Printer", "Dot Matrix (LPT2)")},
      {6, 1, 0x3F8, Line("Primary Printer", "Dot Matrix ()")},  // no port 31
      {6, -2, 4, Line("Primary Printer", "Not Selected")},
      // Values from an edited SETUP.DAT name nothing.
      {1, 32767, 0, Line("Graphics Mode")},
      {2, -32768, 0, Line("Memory Mode")},
      {6, 32767, 4, Line("Primary Printer")},
      {6, 1, -32768, Line("Primary Printer", "Dot Matrix ()")},
      {7, 2, 32767, Line("Secondary Printer", "Laser ()")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    ResetMainMenuLines();
    ShowSelection(mainMenuStrings, c.entry, c.value, c.port);
    EXPECT_EQ(MenuLine(c.entry), c.want);
  }
}

TEST_F(ShowSelectionTest, LongNamesAreCutAndKeepTheLabelAndThePort) {
  // "Primary Printer" and its two blanks leave 53 characters: the port takes
  // 7 of them, the name the other 46.
  const std::string q46(46, 'Q');
  struct Case {
    int entry, value, port;
    std::string want;
  } cases[] = {
      {6, 4, 1, "Primary Printer  " + q46 + " (LPT1)"},
      {7, 3, 4, "Secondary Printer  " + std::string(44, 'P') + " (COM1)"},
      {6, 3, 0x3F8, "Primary Printer  " + std::string(50, 'P') + " ()"},  // no such port
      // A line without a port: the name has all the room after the blanks.
      {2, 3, 0, "Memory Mode  " + std::string(57, 'P')},
  };
  entryStrings[2] = printers;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    ResetMainMenuLines();
    ShowSelection(mainMenuStrings, c.entry, c.value, c.port);
    EXPECT_EQ(MenuLine(c.entry), c.want);
    EXPECT_EQ(MenuLine(c.entry).size(), 70u);
  }
  EXPECT_EQ(MenuLine(8), Line("Create Program Group in Windows"));
}

TEST_F(ShowSelectionTest, AShortNameAfterALongOneLeavesNothingOfIt) {
  ShowSelection(mainMenuStrings, 6, 3, 1);
  ShowSelection(mainMenuStrings, 6, 2, 4);
  EXPECT_EQ(MenuLine(6), Line("Primary Printer", "Laser (COM1)"));
  ShowSelection(mainMenuStrings, 7, 4, 2);
  ShowSelection(mainMenuStrings, 7, kNotSelected, 2);
  EXPECT_EQ(MenuLine(7), Line("Secondary Printer", "Not Selected"));
}

TEST_F(ShowSelectionTest, ValueWithoutNameLeavesTheLabelAlone) {
  ShowSelection(mainMenuStrings, 1, 9, 0);
  ShowSelection(mainMenuStrings, 1, 12, 0);  // no such mode: the old name goes too
  EXPECT_EQ(MenuLine(1), Line("Graphics Mode"));

  ShowSelection(mainMenuStrings, 1, 9, 0);
  ShowSelection(mainMenuStrings, 1, 0, 0);  // 0: nothing is done
  ShowSelection(mainMenuStrings, 8, 1, 0);  // not a selection line
  EXPECT_EQ(MenuLine(1), Line("Graphics Mode", "VGA 640x480 256 Color"));
  EXPECT_EQ(MenuLine(8), Line("Create Program Group in Windows"));
}

TEST_F(ShowSelectionTest, MenuLinesHaveTheirWidth) {
  for (int entry = 1; entry <= 9; ++entry) EXPECT_EQ(MenuLine(entry).size(), 70u) << entry;
  EXPECT_EQ(MenuLine(10), "Save the Configuration and Exit");
  EXPECT_STREQ(StringListItem(mainMenuHelp, 3),
               "Choose input device (mouse, joystick, etc.) currently installed");
  EXPECT_EQ(PortListFor(5), nullptr);
  EXPECT_STREQ(StringListItem(PortListFor(6), 7), "COM4");
}

}  // namespace
