/*
 * Builds PRINTER.LST images in memory, has LoadPrinterList read them from a temporary drive C,
 * then drives PickPrinter with scripted keys and checks the stored numbers and the screen at each
 * wait. A successful load fills printerNames, printerCompanions and productInfo.printerItems,
 * which the menus work from; PickPrinter puts its results in setupState. A test that opens the
 * menus therefore first loads a list, sets printersEnabled and installs its key script. Printers
 * and ports are numbered from 1. A script that runs out throws, so an unexpected menu or notice
 * fails the test instead of hanging it.
 */
#include "setup/hardware/printers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/base/heap.h"
#include "setup/files/program_state.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/video.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_drive.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr const char* kMissing = "Printer setup disabled - missing PRINTER.LST file.";
constexpr const char* kInvalid = "Printer setup disabled - invalid PRINTER.LST file.";

// Low byte first: 2 becomes 02 00 and -2 becomes FE FF. The masks keep a negative companion in
// two's complement.
void AppendWord(Bytes& out, int value) {
  out.push_back(static_cast<unsigned char>(value & 0xFF));
  out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// A PRINTER.LST image: the count, the names, then the companion words.
Bytes PrinterList(int count, const std::vector<std::string>& names,
                  const std::vector<int>& companions) {
  // The count is written as given and not compared with the names or companions, so a test can
  // build a list that contradicts itself. A well-formed list has one companion word more than it
  // has printers.
  Bytes out;
  AppendWord(out, count);
  for (const auto& n : names) {
    out.insert(out.end(), n.begin(), n.end());
    out.push_back(0);
  }
  for (int c : companions) AppendWord(out, c);
  return out;
}

// Keys from a script; at each key the screen is kept as text, so a test can
// see what was shown while the program waited.
class ScreenKeys : public KeySource {
 public:
  explicit ScreenKeys(std::vector<uint16_t> keys) : keys_(std::move(keys)) {}
  KeyPress WaitKey(bool /*mouse*/) override {
    // The check comes before the screen is kept, so screens holds one entry for each key handed
    // out and its size tells how many waits were answered.
    if (next_ >= keys_.size()) throw KeyScriptExhausted{};
    screens.push_back(testsupport::ScreenText());
    boxAttrs.push_back(VideoCells[20][8].attr);
    return {keys_[next_++]};
  }
  // A poll reports no key, takes nothing from the script and keeps no screen, so only real waits
  // count.
  KeyPress PollKey(bool /*mouse*/) override { return {}; }
  std::vector<std::string> screens;  // one per key read
  std::vector<uint8_t> boxAttrs;     // the message box's colour at each key

 private:
  std::vector<uint16_t> keys_;
  std::size_t next_ = 0;
};

bool Shows(const std::string& screen, const char* text) {
  return screen.find(text) != std::string::npos;
}

// Five printers in alphabetical order; companions: Alpha -> Beta, Beta -> "Not
// Selected", Canon -> 0, Citizen -> Citizen, Epson -> Alpha.
const std::vector<std::string> kNames = {"Alpha", "Beta", "Canon", "Citizen", "Epson"};
// Word 0 is a filler that lets a printer's own number index the table: word 5 is 1, so choosing
// Epson (5) makes Alpha (1) the secondary printer.
const std::vector<int> kCompanions = {0, 2, -2, 0, 4, 1};

class PrintersTest : public testsupport::FreshModules {
 protected:
  void SetUp() override { testsupport::UseMenuColours(); }
  void TearDown() override {
    // A load that returned 1 leaves two blocks to be freed here; after a refused load both
    // pointers are null and nothing is owed.
    if (loaded_) {
      NearFree(printerNames);
      NearFree(productInfo.printerItems);
    }
    FreshModules::TearDown();
  }

  void WriteList(const Bytes& bytes) {
    dir_.Write("PRINTER.LST", std::string(bytes.begin(), bytes.end()));
  }

  // Loads with the keys given (for a notice); returns LoadPrinterList's result.
  int Load(ScreenKeys& keys) {
    KeyboardSetSource(&keys);
    const int result = LoadPrinterList("PRINTER.LST");
    loaded_ = result == 1;
    return result;
  }

  void LoadSample() {
    WriteList(PrinterList(5, kNames, kCompanions));
    ScreenKeys none({});
    ASSERT_EQ(Load(none), 1);
    // Set by hand, since PickPrinter shows the disabled notice and returns null while printer
    // setup is off.
    printersEnabled = 1;
    ResetChoices();
  }

  static void ResetChoices() {
    setupState.printer = setupState.secondPrinter = kNotSelected;
    setupState.printerPort = setupState.secondPrinterPort = 1;
  }

  TempDrive dir_{"printers-"};  // C:, the current drive
  bool loaded_ = false;
};

TEST_F(PrintersTest, LoadsNamesItemsAndUnalignedCompanions) {
  // "Alpha" and "Beta" put the companion table on an odd offset.
  WriteList(PrinterList(2, {"Alpha", "Beta"}, {0, -2, 1}));
  ScreenKeys none({});
  ASSERT_EQ(Load(none), 1);
  EXPECT_TRUE(none.screens.empty());  // no notice
  EXPECT_EQ(StringListCount(printerNames), 2);
  EXPECT_STREQ(StringListItem(printerNames, 2), "Beta");
  ASSERT_NE(productInfo.printerItems, nullptr);
  EXPECT_EQ(std::vector<int16_t>(productInfo.printerItems, productInfo.printerItems + 3),
            (std::vector<int16_t>{2, 1, 2}));
  // Two count bytes, six for Alpha and five for Beta, each name with its NUL, make 13.
  // printerCompanions points into the block that holds the names, which is why TearDown does not
  // free it separately.
  ASSERT_EQ(printerCompanions, reinterpret_cast<const unsigned char*>(printerNames) + 13);
  int16_t words[3];
  // Copied out as bytes because an int16_t may not be read through a pointer to an odd address.
  std::memcpy(words, printerCompanions, sizeof words);
  EXPECT_EQ(words[1], -2);
  EXPECT_EQ(words[2], 1);
}

TEST_F(PrintersTest, UnusableListsAreRefusedWithANotice) {
  const struct {
    const char* what;
    bool present;
    Bytes bytes;
    const char* notice;
  } cases[] = {
      {"missing", false, {}, kMissing},
      {"empty file", true, {}, kInvalid},
      {"half a count", true, {3}, kInvalid},
      {"fewer names than the count", true, PrinterList(3, {"Alpha", "Beta"}, {}), kInvalid},
      {"last name without its NUL", true, {1, 0, 'A', 'B'}, kInvalid},
      {"companion table one word short", true, PrinterList(2, {"Alpha", "Beta"}, {0, 1}), kInvalid},
      {"companion table half a word short", true,
       [] {
         // One printer needs two companion words, four bytes; dropping the last byte leaves three,
         // and the half word may not pass for a whole one.
         Bytes b = PrinterList(1, {"Alpha"}, {0, 1});
         b.pop_back();
         return b;
       }(),
       kInvalid},
      {"no printers and no companion table", true, PrinterList(0, {}, {}), kInvalid},
      {"too large for one block", true,
       [] {
         // Well formed in every other way: one name with its NUL and both companion words. At
         // 70,007 bytes, only the size can be the reason it is refused.
         Bytes b = PrinterList(1, {std::string(70000, 'x')}, {0, 0});
         return b;
       }(),
       kInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetPrinters();
    std::filesystem::remove(dir_.Path("PRINTER.LST"));
    if (c.present) WriteList(c.bytes);
    ScreenKeys keys({Key::Enter});
    EXPECT_EQ(Load(keys), 0);
    ASSERT_EQ(keys.screens.size(), 1u);
    EXPECT_TRUE(Shows(keys.screens[0], c.notice));
    EXPECT_TRUE(Shows(keys.screens[0], "Press ENTER to continue..."));
    EXPECT_EQ(keys.boxAttrs[0], 0x4F);
    EXPECT_EQ(printerNames, nullptr);
    EXPECT_EQ(productInfo.printerItems, nullptr);
  }
}

// No printers: the menu opens empty, and neither Enter nor Esc changes the
// printer or asks for a port.
TEST_F(PrintersTest, AListOfNoPrintersGivesAnEmptyMenu) {
  // Even with no printers the filler word must be there: the file is four bytes, a zero count and
  // a zero word. Without that word the same list is refused as invalid.
  WriteList(PrinterList(0, {}, {0}));
  ScreenKeys none({});
  ASSERT_EQ(Load(none), 1);
  EXPECT_TRUE(none.screens.empty());  // no notice
  EXPECT_EQ(StringListCount(printerNames), 0);
  printersEnabled = 1;
  ResetChoices();
  for (const uint16_t key : {Key::Enter, Key::Esc}) {
    SCOPED_TRACE(key);
    ScreenKeys keys({key});
    KeyboardSetSource(&keys);
    EXPECT_EQ(PickPrinter(&setupState.printer, " Select Printer ", 6), &setupState.printer);
    // One screen means one wait: a port menu would have asked for a second key.
    ASSERT_EQ(keys.screens.size(), 1u);
    EXPECT_TRUE(Shows(keys.screens[0], " Select Printer "));
    EXPECT_EQ(setupState.printer, kNotSelected);
    EXPECT_EQ(setupState.secondPrinter, kNotSelected);
    EXPECT_EQ(setupState.printerPort, 1);
  }
}

TEST_F(PrintersTest, PrinterSetupOffShowsWhyAndChangesNothing) {
  setupState.printer = 3;
  setupState.printerPort = 2;
  {
    ScreenKeys keys({Key::Enter});
    KeyboardSetSource(&keys);
    EXPECT_EQ(PickPrinter(&setupState.printer, " Select Printer ", 6), nullptr);
    ASSERT_EQ(keys.screens.size(), 1u);
    EXPECT_TRUE(Shows(keys.screens[0], kMissing));
  }
  // After a refused list the notice gives that reason again.
  WriteList(PrinterList(2, {"Alpha"}, {}));
  ScreenKeys startup({Key::Enter});
  ASSERT_EQ(Load(startup), 0);
  ScreenKeys keys({Key::Enter});
  KeyboardSetSource(&keys);
  EXPECT_EQ(PickPrinter(&setupState.secondPrinter, " Select Secondary Printer ", 7), nullptr);
  ASSERT_EQ(keys.screens.size(), 1u);
  EXPECT_TRUE(Shows(keys.screens[0], kInvalid));
  EXPECT_EQ(setupState.printer, 3);
  EXPECT_EQ(setupState.printerPort, 2);
}

// With nothing selected the printer menu starts on Alpha and the port menu on LPT1, so the keys
// count from there: 'c' goes to Canon (3), a second 'C' steps to Citizen (4), and 'd', which
// begins no name, goes on to Epson (5). Three steps down from LPT1 reach port 4, COM1. The
// companion, 0 and -2 included, is stored in secondPrinter as it stands.
TEST_F(PrintersTest, PrimaryPrinterSetsTheCompanionAndAsksThePort) {
  const struct {
    const char* what;
    std::vector<uint16_t> keys;
    int16_t printer, secondPrinter, port;
  } cases[] = {
      {"first entry, first port", {Key::Enter, Key::Enter}, 1, 2, 1},
      {"companion -2", {Key::Down, Key::Enter, Key::Enter}, 2, -2, 1},
      {"companion 0, port COM1",
       {'c', Key::Enter, Key::Down, Key::Down, Key::Down, Key::Enter},
       3,
       0,
       4},
      {"letter search steps on", {'c', 'C', Key::Enter, Key::Enter}, 4, 4, 1},
      {"letter with no printer lands after it", {'d', Key::Enter, Key::Enter}, 5, 1, 1},
  };
  LoadSample();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetChoices();
    ScreenKeys keys(c.keys);
    KeyboardSetSource(&keys);
    EXPECT_EQ(PickPrinter(&setupState.printer, " Select Printer ", 6), &setupState.printer);
    EXPECT_EQ(setupState.printer, c.printer);
    EXPECT_EQ(setupState.secondPrinter, c.secondPrinter);
    EXPECT_EQ(setupState.printerPort, c.port);
    EXPECT_EQ(setupState.secondPrinterPort, 1);
    ASSERT_EQ(keys.screens.size(), c.keys.size());
    EXPECT_TRUE(Shows(keys.screens.front(), " Select Printer "));
    EXPECT_TRUE(Shows(keys.screens.back(), " Select Main Printer Port "));
    EXPECT_TRUE(Shows(keys.screens.back(), "COM4"));
  }
}

TEST_F(PrintersTest, MenusOpenOnTheCurrentChoices) {
  LoadSample();
  setupState.printer = 4;
  setupState.printerPort = 5;
  // Enter at once keeps both: the menus start on the saved printer and port.
  ScreenKeys keys({Key::Enter, Key::Enter});
  KeyboardSetSource(&keys);
  PickPrinter(&setupState.printer, " Select Printer ", 6);
  EXPECT_EQ(setupState.printer, 4);
  // Citizen is its own companion, and confirming the printer sets secondPrinter even though the
  // printer itself did not change.
  EXPECT_EQ(setupState.secondPrinter, 4);
  EXPECT_EQ(setupState.printerPort, 5);
}

TEST_F(PrintersTest, EscLeavesTheChoicesAlone) {
  LoadSample();
  setupState.printer = 2;
  setupState.secondPrinter = 5;
  setupState.printerPort = 3;
  // The menu has moved on to Canon when Esc comes. Neither Canon nor its companion 0 may reach the
  // stored choices.
  ScreenKeys keys({Key::Down, Key::Esc});
  KeyboardSetSource(&keys);
  EXPECT_EQ(PickPrinter(&setupState.printer, " Select Printer ", 6), &setupState.printer);
  EXPECT_EQ(keys.screens.size(), 2u);  // no port menu
  EXPECT_EQ(setupState.printer, 2);
  EXPECT_EQ(setupState.secondPrinter, 5);
  EXPECT_EQ(setupState.printerPort, 3);
}

TEST_F(PrintersTest, EscInThePortMenuKeepsTheOldPortOrLpt1) {
  LoadSample();
  for (int16_t old : {int16_t{6}, int16_t{0}}) {
    SCOPED_TRACE(old);
    ResetChoices();
    setupState.printerPort = old;
    // Down and Enter settle on Beta; the port menu then gets a move and Esc. The printer stays
    // chosen but the move is dropped: 6 stays 6, while 0, which is no port, becomes 1.
    ScreenKeys keys({Key::Down, Key::Enter, Key::Down, Key::Esc});
    KeyboardSetSource(&keys);
    PickPrinter(&setupState.printer, " Select Printer ", 6);
    EXPECT_EQ(setupState.printer, 2);
    EXPECT_EQ(setupState.printerPort, old == 0 ? 1 : old);
  }
}

TEST_F(PrintersTest, SecondaryPrinterHasItsOwnPortAndNoCompanion) {
  LoadSample();
  setupState.printer = 1;
  setupState.printerPort = 2;
  setupState.secondPrinterPort = 0;
  ScreenKeys keys({'e', Key::Enter, Key::Down, Key::Enter});
  KeyboardSetSource(&keys);
  EXPECT_EQ(PickPrinter(&setupState.secondPrinter, " Select Secondary Printer ", 7),
            &setupState.secondPrinter);
  EXPECT_EQ(setupState.secondPrinter, 5);
  EXPECT_EQ(setupState.secondPrinterPort, 2);  // from LPT1, one down
  EXPECT_EQ(setupState.printer, 1);
  EXPECT_EQ(setupState.printerPort, 2);
  ASSERT_EQ(keys.screens.size(), 4u);
  EXPECT_TRUE(Shows(keys.screens[0], " Select Secondary Printer "));
  EXPECT_TRUE(Shows(keys.screens[3], " Select Second Printer Port "));
}

// No file is loaded here: the ports are built in. Each choice equals its place in the names, so a
// stored port number can be looked up directly, and a number past the last gives null.
TEST(PrinterPorts, BuiltInListOffersAllSevenPorts) {
  const char* names = PrinterPortNames();
  const ChoiceList* choices = PrinterPortChoices();
  ASSERT_EQ(ChoiceCount(choices), 7);
  const char* expected[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(choices[i], i);
    EXPECT_STREQ(StringListItem(names, choices[i]), expected[i - 1]);
  }
  EXPECT_EQ(StringListItem(names, 8), nullptr);
}

}  // namespace
