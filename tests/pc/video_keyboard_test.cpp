/*
 * Checks the text screen, the keyboard's DOS-style byte reads and the heap's out-of-memory exit
 * without real hardware. The screen tests start from a known pattern, call the video routines and
 * read the global cell array back. The keyboard tests install a scripted key source, which the DOS
 * read and poll calls draw on. Screen, keyboard source, terminator and exit hook are global, so
 * tests reset them or put them back before the next one runs. Where the program would end, a hook
 * throws instead and the test catches it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/base/heap.h"
#include "setup/base/terminate.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/video.h"
#include "tests/support/heap_fail.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/throwing_terminator.h"

namespace {

using testsupport::Row;

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VideoReset();
    // Row r holds the letter 'A' + r with attribute r, so a cell shows which row it came from: row
    // 3 reads as D's with attribute 3.
    for (int r = 0; r < kScreenRows; ++r)
      for (int c = 0; c < kScreenColumns; ++c)
        VideoCells[r][c] = {static_cast<uint8_t>('A' + r), static_cast<uint8_t>(r)};
  }
};

TEST_F(VideoTest, WriteCharsRunsOnIntoTheNextRowAndStopsAtTheEnd) {
  VideoSetCursor(0, 3, 78);
  // Four cells from column 78 fill 78 and 79 of row 3, then columns 0 and 1 of row 4.
  VideoWriteChars(0, 'x', 0x1F, 4);
  EXPECT_EQ(Row(3).substr(76), "DDxx");
  EXPECT_EQ(Row(4).substr(0, 3), "xxE");
  EXPECT_EQ(VideoCells[4][1].attr, 0x1F);
  EXPECT_EQ(VideoCursorRow, 3);  // the BIOS write does not move the cursor
  EXPECT_EQ(VideoCursorColumn, 78);

  VideoSetCursor(0, 24, 79);
  VideoWriteChars(0, 'z', 0x07, 500);  // nothing beyond the last cell
  EXPECT_EQ(VideoCells[24][79].ch, 'z');
  VideoSetCursor(0, 26, 0);  // parked off screen: writes nothing
  VideoWriteChars(0, 'q', 0x07, 10);
  EXPECT_EQ(Row(0).substr(0, 2), "AA");
}

TEST_F(VideoTest, ScrollMovesOnlyTheRectangle) {
  struct Case {
    bool up;
    uint8_t lines;
    const char* column10;  // rows 2..6 at column 10 afterwards
  } cases[] = {
      {true, 1, "DEFG "},
      {false, 2, "  CDE"},
      {true, 0, "     "},
      {false, 9, "     "},
  };
  // Rows 2 to 6 start as CDEFG. Up by 1 drops C and blanks the bottom; down by 2 drops F and G. A
  // count of 0, or one above the five rows, blanks the whole rectangle.
  for (const auto& c : cases) {
    SetUp();
    VideoScroll(c.up, c.lines, 0x3F, 2, 10, 6, 20);
    std::string got;
    for (int r = 2; r <= 6; ++r) got += static_cast<char>(VideoCells[r][10].ch);
    EXPECT_EQ(got, c.column10) << "up=" << c.up << " lines=" << int(c.lines);
    EXPECT_EQ(VideoCells[2][9].ch, 'C');   // left of the rectangle untouched
    EXPECT_EQ(VideoCells[7][10].ch, 'H');  // below it untouched
  }
  // The pattern gives row 4 attribute 4 again, so the 0x3F found below must come from this scroll.
  SetUp();
  VideoScroll(true, 0, 0x3F, 2, 10, 6, 20);
  EXPECT_EQ(VideoCells[4][15].attr, 0x3F);
}

TEST(Keyboard, ExtendedKeysReadAsZeroThenScanCode) {
  ScriptedKeys keys({'a', Key::Up, Key::Enter});
  KeyboardSetSource(&keys);
  EXPECT_EQ(DosReadChar(), 'a');
  EXPECT_EQ(DosReadChar(), 0);
  EXPECT_EQ(DosReadChar(), 0x48);
  bool ready = false;
  EXPECT_EQ(DosPollChar(&ready), 13);
  EXPECT_TRUE(ready);
  EXPECT_THROW(DosReadChar(), KeyScriptExhausted);
  // The source is a local object, so the global pointer to it is cleared before it goes out of
  // scope.
  KeyboardSetSource(nullptr);
}

// A source that notes what the keyboard tells it at each read.
class NotingKeys : public KeySource {
 public:
  KeyPress WaitKey(bool mouse) override {
    // Noted before the script is asked, so a read that throws is recorded too.
    mouseWanted.push_back(mouse);
    return keys_.WaitKey(mouse);
  }
  KeyPress PollKey(bool mouse) override {
    mouseWanted.push_back(mouse);
    return keys_.PollKey(mouse);
  }
  ScriptedKeys& Script() { return keys_; }
  std::vector<bool> mouseWanted;

 private:
  ScriptedKeys keys_;
};

TEST(Keyboard, TheSourceIsToldWhetherTheMouseIsTakenAndTheClickCellIsKept) {
  KeyboardReset();
  NotingKeys keys;
  keys.Script().AddClick(7, 12);
  keys.Script().Add('x');
  keys.Script().AddClick(3, 40);
  keys.Script().Add(Key::Up);
  KeyboardSetSource(&keys);

  KeyboardAcceptMouse(true);
  EXPECT_EQ(DosReadChar(), 0);  // the click, an extended key of scan code 0xFE
  EXPECT_EQ(DosReadChar(), 0xFE);
  EXPECT_EQ(KeyboardMouseCell().row, 7);
  EXPECT_EQ(KeyboardMouseCell().column, 12);
  KeyboardAcceptMouse(false);
  EXPECT_EQ(DosReadChar(), 'x');  // a key that is no click leaves the cell
  EXPECT_EQ(KeyboardMouseCell().row, 7);
  KeyboardAcceptMouse(true);
  bool ready = false;
  EXPECT_EQ(DosPollChar(&ready), 0);
  EXPECT_TRUE(ready);
  EXPECT_EQ(DosPollChar(&ready), 0xFE);  // the second byte is no new read
  EXPECT_EQ(KeyboardMouseCell().row, 3);
  EXPECT_EQ(KeyboardMouseCell().column, 40);
  KeyboardAcceptMouse(false);
  EXPECT_EQ(DosPollChar(&ready), 0);
  // Seven byte calls made four source reads: click, 'x', click, Up. The second byte of each click
  // came without asking the source.
  EXPECT_EQ(keys.mouseWanted, (std::vector<bool>{true, false, true, false}));

  KeyboardReset();
  EXPECT_FALSE(keyboardState.mouseAccepted);
  EXPECT_EQ(KeyboardMouseCell().row, -1);
  KeyboardSetSource(nullptr);
}

// No source: no key can come, and the program ends without waiting.
TEST(Keyboard, WithoutASourceAReadEndsTheProgramAndAPollFindsNothing) {
  KeyboardReset();
  KeyboardSetSource(nullptr);
  // Starts true so that the false below proves the poll wrote it.
  bool ready = true;
  EXPECT_EQ(DosPollChar(&ready), 0);
  EXPECT_FALSE(ready);
  SetTerminator(ThrowingTerminator);
  try {
    DosReadChar();
    ADD_FAILURE() << "the read returned";
  } catch (const ProgramExited& end) {
    EXPECT_EQ(end.status, 129);
  }
  SetTerminator(nullptr);
}

TEST(Heap, ExhaustionEndsTheProgramWithItsMessage) {
  // Static because a lambda converted to a plain function pointer cannot capture a local.
  static std::string seen;
  const ExitRoutine previous = ExitHook;
  ExitHook = [](const char* message) {
    seen = message ? message : "";
    throw ProgramExited{0};
  };
  // One allocation succeeds and the next fails; with 0, the very next one fails.
  HeapFailAfter(1);
  void* first = NearAlloc(10);
  EXPECT_THROW(NearAlloc(10), ProgramExited);
  EXPECT_EQ(seen, "ERROR: Out of near memory.");
  HeapFailAfter(0);
  EXPECT_THROW(FarAlloc(10), ProgramExited);
  EXPECT_EQ(seen, "ERROR: Out of far memory.");
  NearFree(first);
  void* empty = FarAlloc(0);
  EXPECT_NE(empty, nullptr);  // never null, not even for no bytes
  FarFree(empty);
  ExitHook = previous;
}

}  // namespace
