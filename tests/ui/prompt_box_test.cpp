/*
 * Checks the two-line prompt, the notice that waits for Enter and the critical error box by
 * queuing keys first, calling the routine, then examining the screen recorded in keys.seen as each
 * key was read. That record shows a box while it is up; the live screen, TextAttr and cursor show
 * what it leaves behind. Loops clear the record before each case that reads it, so index 0 is that
 * case's first box. Plain function pointers replace the escape, exit and error routines, so their
 * effects are seen through global counters, a thrown exception or the value returned.
 */
#include <string>
#include <vector>

#include "setup/dos/critical_error.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/prompt_box.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::Screen;
using uitest::Snapshot;

class PromptBoxTest : public uitest::UiTest {
 protected:
  // The text of a box row between the frame's inside columns 8..72.
  static std::string Inside(const Screen& s, int row) { return uitest::RowText(s, row, 8, 72); }
  // Builds the whole inside row, blanks included, so a comparison also catches stray characters
  // beside the text. "second line" has 11 characters and starts at screen column 34, which is
  // index 26 of the result.
  static std::string Centred(const char* text) {
    std::string row(80, ' ');
    row.replace(CenterColumn(text), std::string(text).size(), text);
    return row.substr(8, 65);
  }
};

TEST_F(PromptBoxTest, LinesTakeYellowAndBrightWhiteOnTheBoxBackground) {
  // Both lines keep the background in the high half of attr and differ in the low half: 0x4F gives
  // 0x4E for the first line and 0x4F for the second.
  const struct {
    int attr;
    uint8_t line1, line2;
  } cases[] = {{0x3F, 0x3E, 0x3F}, {0x4F, 0x4E, 0x4F}};
  for (const auto& c : cases) {
    keys.seen.clear();
    keys.cursorRows.clear();
    keys.Add('k');
    EXPECT_EQ(PromptBox("Question one? (Y or N)", "second line", c.attr), 'k');
    const Screen& s = keys.seen.at(0);
    EXPECT_EQ(Inside(s, 20), Centred("Question one? (Y or N)"));
    EXPECT_EQ(Inside(s, 21), Centred("second line"));
    EXPECT_EQ(s[20][CenterColumn("Question one? (Y or N)")].attr, c.line1);
    EXPECT_EQ(s[21][CenterColumn("second line")].attr, c.line2);
    EXPECT_EQ(s[20][8].attr, c.attr);  // the body around the text
    EXPECT_EQ(s[19][7].ch, 0xC9);
    EXPECT_EQ(s[22][73].ch, 0xBC);
    EXPECT_EQ(s[19][7].attr, c.attr);
    EXPECT_EQ(s[23][75].attr, 0);          // shadow
    EXPECT_EQ(keys.cursorRows.at(0), 25);  // parked while waiting
  }
}

TEST_F(PromptBoxTest, RestoresTextAttrAndCursorAndBlanksTheArea) {
  // The filler makes three outcomes distinct: cells blanked by closing the box, cells never
  // touched, and cells put back as they were.
  for (int r = 0; r < kScreenRows; ++r)
    for (int c = 0; c < kScreenColumns; ++c) VideoCells[r][c] = {'#', 0x07};
  TextAttr = 0x70;
  SetCursor(12, 4);
  keys.Add(Key::Esc);
  EXPECT_EQ(PromptBox("only line one", nullptr, 0x3F), Key::Esc);
  EXPECT_EQ(Inside(keys.seen.at(0), 21), std::string(65, ' '));  // a null line shows nothing
  EXPECT_EQ(TextAttr, 0x70);
  EXPECT_EQ(CursorColumn, 12);
  EXPECT_EQ(CursorRow, 4);
  EXPECT_EQ(VideoCursorRow, 4);
  const Screen s = Snapshot();
  // The area runs past the frame (rows 19 to 22, columns 7 to 73) to take in the shadow. It ends
  // up blank in 0x1F; the filler that was under the box does not come back.
  EXPECT_TRUE(uitest::BlankIn(s, 19, 7, 23, 75, 0x1F));
  // The ring of cells just outside must keep its filler, which shows that the blanking stops
  // exactly at the shadow's edge.
  for (int r = 18; r <= 24; ++r) {
    EXPECT_EQ(s[r][6].ch, '#');
    EXPECT_EQ(s[r][76].ch, '#');
  }
  for (int c = 6; c <= 76; ++c) {
    EXPECT_EQ(s[18][c].ch, '#');
    EXPECT_EQ(s[24][c].ch, '#');
  }
}

int escapeCalls = 0;
void CountEscape() { ++escapeCalls; }

TEST_F(PromptBoxTest, NoticeReturnsOnlyOnEnter) {
  const struct {
    bool hook;
    std::vector<uint16_t> keys;
    int boxes, escapes;
  } cases[] = {
      {false, {'x', 'y', Key::Enter}, 3, 0},
      {true, {Key::Esc, Key::Enter}, 2, 1},   // the exit question was answered no
      {false, {Key::Esc, Key::Enter}, 2, 0},  // nothing registered: just again
      {true, {'q', Key::Esc, Key::Esc, Key::Enter}, 4, 2},
  };
  for (const auto& c : cases) {
    NoticeEscapeRoutine = c.hook ? CountEscape : nullptr;
    escapeCalls = 0;
    keys.seen.clear();
    for (uint16_t k : c.keys) keys.Add(k);
    TextAttr = 0x3F;
    ShowNotice("Something failed.", "Press ENTER to continue...", 0x4F);
    // One screen is recorded per key read, so this counts how often the notice asked: q, Esc, Esc,
    // Enter makes four, two of them calling the hook.
    EXPECT_EQ(keys.seen.size(), static_cast<size_t>(c.boxes));
    EXPECT_EQ(escapeCalls, c.escapes);
    for (const auto& s : keys.seen) EXPECT_EQ(Inside(s, 20), Centred("Something failed."));
    EXPECT_EQ(TextAttr, 0x3F);
  }
}

// The exit routine of a test: remembers its message and ends by throwing.
struct QuitCalled {
  const char* message;
};
// Throwing leaves CritErrorHandler without returning to it, so the test can go on after a quit.
void QuitRoutine(const char* message) { throw QuitCalled{message}; }

class CritErrorTest : public PromptBoxTest {};

TEST_F(CritErrorTest, MessageNamesTheDriveAtItsPlace) {
  // Drive 0 is A. Flag 0x80 outranks the code: code 2 gives "not ready" with flags 0x00 but
  // "System error." with 0x80.
  const struct {
    int drive, flags, code;
    const char* line1;
    int firstColumn;
  } cases[] = {
      {1, 0x00, 2, "Drive B: not ready.  Please close the drive door.", 15},
      {0, 0x00, 0, "Drive A: is write protected.  Please adjust the write protect tab.", 7},
      {2, 0x1A, 0x0C, "Disk error on Drive C:", 29},
      {3, 0x00, 0x10B, "Disk error on Drive D:", 29},  // only the low byte of the code
      {0, 0x80, 2, "System error.", 33},
      {4, 0x81, 0, "System error.", 33},
  };
  for (const auto& c : cases) {
    keys.seen.clear();
    keys.Add('r');
    EXPECT_EQ(CritErrorHandler(c.drive, c.flags, c.code), 1);
    const Screen& s = keys.seen.at(0);
    const std::string line(c.line1);
    // Read by exact columns, not through Inside, because the 66-character write protect message
    // starts at column 7, on the frame itself.
    EXPECT_EQ(
        uitest::RowText(s, 20, c.firstColumn, c.firstColumn + static_cast<int>(line.size()) - 1),
        line);
    EXPECT_EQ(s[20][c.firstColumn].attr, 0x4E);
    if (c.firstColumn > 7) {
      EXPECT_EQ(s[20][7].ch, 0xBA);  // the frame shows unless the text covers it
    }
    EXPECT_EQ(Inside(s, 21), Centred("Quit or Retry? (Q or R)"));
    EXPECT_EQ(s[21][CenterColumn("Quit or Retry? (Q or R)")].attr, 0x4F);
    EXPECT_EQ(s[19][7].attr, 0x4F);
  }
}

TEST_F(CritErrorTest, QuitEndsTheProgramAnyOtherKeyRetries) {
  const struct {
    uint16_t key;
    bool quits;
  } cases[] = {{'r', false}, {'R', false}, {Key::Enter, false}, {Key::Esc, false},
               {'x', false}, {'q', true},  {'Q', true}};
  for (const auto& c : cases) {
    CritErrorExit = QuitRoutine;
    keys.Add(c.key);
    if (c.quits) {
      try {
        CritErrorHandler(0, 0, 2);
        // Reached only if the handler came back instead of quitting.
        ADD_FAILURE() << "returned after " << c.key;
      } catch (const QuitCalled& quit) {
        EXPECT_EQ(quit.message, nullptr);
      }
    } else {
      EXPECT_EQ(CritErrorHandler(0, 0, 2), 1) << c.key;
    }
  }
  // No exit routine registered yet: the program still ends.
  CritErrorExit = nullptr;
  keys.Add('q');
  EXPECT_THROW(CritErrorHandler(0, 0, 2), ProgramExited);
}

int otherHandlerCalls = 0;
int OtherHandler(int, int, int) {
  ++otherHandlerCalls;
  return 0;
}

TEST_F(CritErrorTest, InstallAndRestoreSwapTheHandler) {
  // The two handlers answer differently, 1 from the box and 0 from OtherHandler, so each result
  // tells which one was installed at that moment.
  SetCriticalErrorRoutine(OtherHandler);
  InstallCritErrorHandler();
  keys.Add('r');
  EXPECT_EQ(RaiseCriticalError(1, 0, 2), 1);
  EXPECT_EQ(keys.seen.size(), 1u);
  RestoreCritErrorVector();
  EXPECT_EQ(RaiseCriticalError(1, 0, 2), 0);
  EXPECT_EQ(otherHandlerCalls, 1);
}

}  // namespace
