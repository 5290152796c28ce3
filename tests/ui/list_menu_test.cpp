#include <string>
#include <vector>

#include "setup/ui/list_menu.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::Attrs;
using uitest::Picture;
using uitest::Screen;
using uitest::Snapshot;

// A StringList in a std::string: count word, then the texts with their NULs.
std::string StringListOf(const std::vector<std::string>& texts) {
  std::string list(2, '\0');
  list[0] = static_cast<char>(texts.size() & 0xFF);
  list[1] = static_cast<char>(texts.size() >> 8);
  for (const auto& t : texts) {
    list += t;
    list += '\0';
  }
  return list;
}

std::vector<std::string> Numbered(int n, const char* stem) {
  std::vector<std::string> texts;
  for (int i = 1; i <= n; ++i) texts.push_back(stem + std::to_string(100 + i).substr(1));
  return texts;
}

const std::vector<std::string> kFruit = {
    "Banana", "Blueberry", "Cherry", "Date", "Fig",  "Grape",  "Kiwi",      "Lemon",
    "Mango",  "Orange",    "Peach",  "Pear", "Plum", "Quince", "Raspberry", "Tomato"};

class ListMenuTest : public uitest::UiTest {
 protected:
  void TearDown() override {
    if (menu) FreeListMenu(menu);
    UiTest::TearDown();
  }

  // A menu over texts; position p shows item order[p - 1] (1, 2, ... by default).
  ListMenu* Build(const std::vector<std::string>& texts, std::vector<int16_t> order = {},
                  const char* title = " Title ", const std::vector<std::string>* help = nullptr) {
    if (menu) FreeListMenu(menu);
    items = StringListOf(texts);
    if (order.empty())
      for (int i = 1; i <= static_cast<int>(texts.size()); ++i)
        order.push_back(static_cast<int16_t>(i));
    choices = {static_cast<int16_t>(order.size())};
    choices.insert(choices.end(), order.begin(), order.end());
    helpText = help ? StringListOf(*help) : std::string();
    menu =
        CreateListMenu(title, 9, choices.data(), items.c_str(), help ? helpText.c_str() : nullptr);
    return menu;
  }

  // Runs the key loop over the drawn menu; the keys must end it.
  int Run(std::initializer_list<uint16_t> script, int letterSearch = 0) {
    DrawListMenu(menu);
    keys.Add(script);
    const int result = MenuKeyLoop(menu, letterSearch);
    EXPECT_EQ(keys.Remaining(), 0u);
    return result;
  }

  // What the screen shows of the window must be what a fresh draw of the
  // menu's state shows: the moves redraw only parts, and must not drift.
  void ExpectScreenIsFreshDraw() {
    const Screen now = Snapshot();
    VideoReset();
    DrawListMenu(menu);
    const Screen fresh = Snapshot();
    const TextRect& r = menu->rect;
    for (int row = r.top; row <= r.bottom; ++row) {
      EXPECT_EQ(Picture(now, row, r.left, r.right), Picture(fresh, row, r.left, r.right))
          << "row " << row;
      EXPECT_EQ(Attrs(now, row, r.left, r.right), Attrs(fresh, row, r.left, r.right))
          << "row " << row;
    }
  }

  // The entry lines show positions first .. first + visible - 1, the current
  // one highlighted.
  void ExpectEntryLines(const Screen& s, const std::vector<std::string>& texts) {
    const TextRect& r = menu->rect;
    const int width = r.right - r.left - 1;
    for (int line = 1; line <= menu->visible; ++line) {
      const int p = menu->first + line - 1;
      std::string want = " " + texts[menu->choices[p] - 1];
      want.resize(width, ' ');
      EXPECT_EQ(uitest::RowText(s, r.top + line, r.left + 1, r.right - 1), want) << "line " << line;
      const char attr = p == menu->current ? 'H' : 'W';
      EXPECT_EQ(Attrs(s, r.top + line, r.left + 1, r.right - 1), std::string(width, attr))
          << "line " << line;
    }
  }

  std::string items;
  std::string helpText;
  std::vector<int16_t> choices;
  ListMenu* menu = nullptr;
};

TEST_F(ListMenuTest, GeometryComesFromTheLongestText) {
  const struct {
    int count;
    int entryLength;
    int titleLength;
    int left, right, bottom, visible;
  } cases[] = {
      {3, 5, 7, 23, 55, 15, 3},    // 3 + 4 rows; the key line sets the width
      {3, 29, 29, 23, 55, 15, 3},  // still 33 columns
      {3, 31, 4, 22, 56, 15, 3},   // an entry of 31 widens by one each side
      {3, 4, 41, 17, 61, 15, 3},   // a title of 41
      {10, 5, 5, 23, 55, 22, 10}, {25, 5, 5, 23, 55, 22, 10},  // ten lines, scrolling
      {0, 5, 5, 23, 55, 12, 0},                                // empty: frame, separator, key line
      {2, 200, 5, 1, 77, 14, 2},  // too wide: stops with the shadow on screen
  };
  for (const auto& c : cases) {
    const std::string title(c.titleLength, 't');
    Build(std::vector<std::string>(c.count, std::string(c.entryLength, 'e')), {}, title.c_str());
    EXPECT_EQ(menu->rect.top, 9);
    EXPECT_EQ(menu->rect.left, c.left) << c.entryLength << "/" << c.titleLength;
    EXPECT_EQ(menu->rect.right, c.right) << c.entryLength << "/" << c.titleLength;
    EXPECT_EQ(menu->rect.bottom, c.bottom) << c.count;
    EXPECT_EQ(menu->visible, c.visible);
    EXPECT_EQ(menu->count, c.count);
    EXPECT_EQ(menu->current, 1);
    EXPECT_EQ(menu->first, 1);
  }
}

TEST_F(ListMenuTest, DrawsFrameTitleEntriesSeparatorKeyLineAndShadow) {
  Build({"First entry", "Second", "Third"}, {}, " Pick ");
  TextAttr = 0x3F;
  DrawListMenu(menu);
  const Screen s = Snapshot();
  const std::vector<std::string> picture = {
      "r============= Pick ============7  ", "| First entry                   |  ",
      "| Second                        |  ", "| Third                         |  ",
      "E===============================3  ", "|   Enter = OK   Esc = Cancel   |  ",
      "L===============================J  ", "                                   ",
  };
  const std::string inside(31, 'W');
  const std::vector<std::string> attrs = {
      "W" + inside + "W..", "W" + std::string(31, 'H') + "Wss",
      "W" + inside + "Wss", "W" + inside + "Wss",
      "W" + inside + "Wss", "W" + inside + "Wss",
      "W" + inside + "Wss", ".." + std::string(33, 's'),
  };
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Picture(s, 9 + i, 23, 57), picture[i]) << "row " << 9 + i;
    EXPECT_EQ(Attrs(s, 9 + i, 23, 57), attrs[i]) << "row " << 9 + i;
  }
  EXPECT_EQ(TextAttr, 0x3F);
  EXPECT_EQ(CursorRow, 26);  // parked below the screen
}

TEST_F(ListMenuTest, LongEntriesAreClippedAtTheFrame) {
  Build({std::string(200, 'x')});
  DrawListMenu(menu);
  const Screen s = Snapshot();
  EXPECT_EQ(Picture(s, 10, 0, 79), " | " + std::string(74, 'x') + "|  ");
  EXPECT_EQ(Picture(s, 11, 0, 79).substr(0, 3), " E=");
}

TEST_F(ListMenuTest, KeysMoveTheCurrentEntryAndScroll) {
  const auto texts = Numbered(25, "Line ");
  std::vector<int16_t> reversed;
  for (int p = 1; p <= 25; ++p) reversed.push_back(static_cast<int16_t>(26 - p));
  const uint16_t U = Key::Up, D = Key::Down, PU = Key::PgUp, PD = Key::PgDn;
  const struct {
    const char* name;
    std::vector<uint16_t> keys;
    int current, first;
  } cases[] = {
      {"nothing", {}, 1, 1},
      {"up from the first wraps to the last page", {U}, 25, 16},
      {"down from the last wraps to the first page", {U, D}, 1, 1},
      {"down within the window", {D, D}, 3, 1},
      {"down from the bottom line scrolls one", {D, D, D, D, D, D, D, D, D, D}, 11, 2},
      {"up from the top line scrolls one",
       {D, D, D, D, D, D, D, D, D, D, U, U, U, U, U, U, U, U, U, U},
       1,
       1},
      {"end and home", {Key::End}, 25, 16},
      {"home after end", {Key::End, Key::Home}, 1, 1},
      {"home within the first page", {D, D, Key::Home}, 1, 1},
      {"end within the last page", {Key::End, U, U, Key::End}, 25, 16},
      {"page down keeps the screen line", {D, D, PD}, 13, 11},
      {"page down stops at the last page", {D, D, PD, PD}, 18, 16},
      {"page down on the last page", {Key::End, U, U, PD}, 25, 16},
      {"page up on the first page", {D, D, D, PU}, 1, 1},
      {"page up keeps the screen line", {Key::End, U, U, U, PU}, 12, 6},
      {"page up stops at the first page", {D, D, D, D, D, D, D, D, D, D, D, PU}, 10, 1},
      {"keys of no meaning", {'x', Key::Left, Key::F1, 'A'}, 1, 1},
  };
  for (const auto& c : cases) {
    VideoReset();
    Build(texts, reversed);
    DrawListMenu(menu);
    for (uint16_t k : c.keys) keys.Add(k);
    keys.Add(Key::Enter);
    EXPECT_EQ(MenuKeyLoop(menu, 0), 26 - c.current) << c.name;  // the item, not the position
    EXPECT_EQ(menu->current, c.current) << c.name;
    EXPECT_EQ(menu->first, c.first) << c.name;
    ExpectEntryLines(Snapshot(), texts);
    ExpectScreenIsFreshDraw();
  }
}

TEST_F(ListMenuTest, ScrollingMovesOnlyTheEntryLines) {
  const auto texts = Numbered(25, "Line ");
  Build(texts);
  DrawListMenu(menu);
  for (int i = 0; i < 9; ++i) MenuApplyKey(menu, Key::Down, 0);
  const Screen before = Snapshot();
  MenuApplyKey(menu, Key::Down, 0);
  const Screen after = Snapshot();
  const TextRect& r = menu->rect;
  // Line n now shows what line n + 1 showed.
  for (int line = 1; line <= 8; ++line)
    EXPECT_EQ(uitest::RowText(after, r.top + line, 0, 79),
              uitest::RowText(before, r.top + line + 1, 0, 79));
  EXPECT_EQ(uitest::RowText(after, r.top + 10, r.left + 2, r.left + 8), "Line 11");
  for (int row : {9, 20, 21, 22, 23}) {  // frame, separator, key line, bottom, shadow
    EXPECT_EQ(uitest::RowText(after, row, 0, 79), uitest::RowText(before, row, 0, 79)) << row;
    EXPECT_EQ(Attrs(after, row, 0, 79), Attrs(before, row, 0, 79)) << row;
  }
  for (int row = r.top + 1; row <= r.top + 10; ++row) {
    EXPECT_EQ(after[row][r.left].ch, 0xBA);
    EXPECT_EQ(after[row][r.right].ch, 0xBA);
    EXPECT_EQ(after[row][r.right + 1].attr, 0);
  }
}

TEST_F(ListMenuTest, LetterSearchJumpsByInitial) {
  const struct {
    std::vector<uint16_t> keys;
    int current, first;
  } cases[] = {
      {{'a'}, 1, 1},  // smaller than every initial
      {{Key::End, 'a'}, 1, 1},
      {{'b'}, 2, 1},  // the next entry with the initial
      {{'c'}, 3, 1},
      {{'e'}, 5, 1},  // no E: lands where it would be
      {{'p'}, 11, 7},
      {{'P'}, 11, 7},
      {{'p', 'p', 'p'}, 13, 7},
      {{'p', 'p', 'p', 'p'}, 14, 7},  // on past the last P
      {{'p', 'p', 'p', 'p', 'b'}, 1, 1},
      {{'m', 'd'}, 4, 1},  // starts over when the current initial is greater
      {{'z'}, 16, 7},
      {{Key::End, 't'}, 16, 7},  // the last entry stays
      {{'1', '@', '['}, 1, 1},   // not letters
  };
  for (const auto& c : cases) {
    VideoReset();
    Build(kFruit);
    DrawListMenu(menu);
    for (uint16_t k : c.keys) keys.Add(k);
    keys.Add(Key::Enter);
    EXPECT_EQ(MenuKeyLoop(menu, 1), c.current);
    EXPECT_EQ(menu->current, c.current) << static_cast<char>(c.keys.back());
    EXPECT_EQ(menu->first, c.first) << static_cast<char>(c.keys.back());
    ExpectEntryLines(Snapshot(), kFruit);
  }
}

// The texts are looked up in one pass where items rise; choices in another
// order must still find each entry's own text.
TEST_F(ListMenuTest, ChoicesInAnyOrderShowTheirOwnTexts) {
  const std::vector<std::string> texts = {"A very long first entry of the list", "Beta", "Gamma",
                                          "Delta", "Epsilon"};
  Build(texts, {5, 3, 4, 1, 2});
  EXPECT_EQ(menu->rect.left, 37 - 17);  // the longest text is item 1, at position 4
  DrawListMenu(menu);
  ExpectEntryLines(Snapshot(), texts);
  // G lands on Gamma; H searches on past Delta, the long entry (item 1) and
  // Beta, and stops at the last entry.
  keys.Add({'G', Key::Enter, 'H', Key::Enter});
  EXPECT_EQ(MenuKeyLoop(menu, 1), 3);
  EXPECT_EQ(MenuKeyLoop(menu, 1), 2);
}

TEST_F(ListMenuTest, LettersAreIgnoredWithoutSearch) {
  Build(kFruit);
  EXPECT_EQ(Run({'p', 'T', Key::Enter}), 1);
  EXPECT_EQ(menu->current, 1);
}

TEST_F(ListMenuTest, EscReturnsZeroAndEnterTheItemNumber) {
  Build(Numbered(5, "Item "), {5, 3, 4, 1, 2});
  EXPECT_EQ(Run({Key::Down, Key::Esc}), 0);
  EXPECT_EQ(menu->current, 2);  // kept for the next showing
  EXPECT_EQ(Run({Key::Down, Key::Enter}), 4);
}

TEST_F(ListMenuTest, SelectMenuItemOpensOnTheItem) {
  std::vector<int16_t> order;
  for (int p = 1; p <= 25; ++p) order.push_back(static_cast<int16_t>(100 + p));
  const struct {
    int item, current, first;
  } cases[] = {
      {101, 1, 1}, {105, 5, 5}, {116, 16, 16}, {120, 20, 16}, {125, 25, 16}, {99, 3, 2}, {0, 3, 2},
  };
  for (const auto& c : cases) {
    Build(Numbered(125, "T"), order);
    menu->current = 3;
    menu->first = 2;
    EXPECT_EQ(SelectMenuItem(menu, c.item), menu);
    EXPECT_EQ(menu->current, c.current) << c.item;
    EXPECT_EQ(menu->first, c.first) << c.item;
  }
}

TEST_F(ListMenuTest, RemoveMenuEntryShrinksTheWindowAndTheList) {
  const struct {
    int count, current, position;
    int wantCount, wantVisible, wantBottom, wantCurrent;
  } cases[] = {
      {10, 1, 3, 9, 9, 21, 1},    {10, 10, 10, 9, 9, 21, 9},
      {10, 9, 2, 9, 9, 21, 8},                             // not below the new count: steps back
      {25, 5, 1, 24, 10, 22, 5},                           // still ten lines
      {10, 1, 11, 10, 10, 22, 1},                          // beyond the count: nothing
      {10, 1, 0, 10, 10, 22, 1},  {2, 1, 2, 1, 1, 13, 1},  // never below entry 1
  };
  for (const auto& c : cases) {
    Build(Numbered(c.count, "E"));
    menu->current = static_cast<int16_t>(c.current);
    RemoveMenuEntry(menu, c.position);
    EXPECT_EQ(menu->count, c.wantCount);
    EXPECT_EQ(menu->visible, c.wantVisible);
    EXPECT_EQ(menu->rect.bottom, c.wantBottom);
    EXPECT_EQ(menu->current, c.wantCurrent);
    ASSERT_EQ(choices[0], c.wantCount);
    std::vector<int16_t> want;
    for (int i = 1; i <= c.count; ++i)
      if (i != c.position) want.push_back(static_cast<int16_t>(i));
    EXPECT_EQ(std::vector<int16_t>(choices.begin() + 1, choices.begin() + 1 + c.wantCount), want);
  }

  Build(Numbered(10, "E"));
  RemoveMenuEntry(menu, 4);
  DrawListMenu(menu);
  const Screen s = Snapshot();
  EXPECT_EQ(Picture(s, 21, 23, 55), "L" + std::string(31, '=') + "J");
  EXPECT_EQ(uitest::RowText(s, 13, 25, 27), "E05");
  EXPECT_EQ(Attrs(s, 22, 23, 26), "..ss");
}

TEST_F(ListMenuTest, HelpLineFollowsTheCurrentEntryOnly) {
  const std::vector<std::string> help = {"Help one", "Help two", "Help three"};
  Build({"One", "Two", "Three", "Four"}, {1, 2, 3, 4}, " T ", &help);
  TextAttr = 0x3F;
  DrawListMenu(menu);
  const Screen s = Snapshot();
  EXPECT_EQ(uitest::RowText(s, 24, 0, 10), " Help one  ");
  EXPECT_EQ(Attrs(s, 24, 0, 79), std::string(80, 'G'));
  EXPECT_EQ(CursorRow, 26);
  EXPECT_EQ(TextAttr, 0x3F);

  for (int c = 0; c < 80; ++c) VideoCells[24][c] = {'#', 0x07};
  keys.Add({Key::Home, Key::PgUp, Key::Up, Key::Down, Key::Down, Key::Down, Key::Enter});
  MenuKeyLoop(menu, 0);
  const auto& seen = keys.seen;  // seen[i]: the screen when key i was read
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(uitest::RowText(seen[2], 24, 0, 3), "####");  // Home, PgUp did not move
  EXPECT_EQ(uitest::RowText(seen[3], 24, 0, 3), "####");  // item 4 has no help text
  EXPECT_EQ(uitest::RowText(seen[4], 24, 0, 10), " Help one  ");
  EXPECT_EQ(uitest::RowText(seen[6], 24, 0, 11), " Help three ");
}

TEST_F(ListMenuTest, VersionNoticeClosesTheMenuAndDrawsItAgain) {
  for (const uint16_t key : {Key::CtrlV, Key::AltV}) {
    VideoReset();
    Build({"One", "Two", "Three"});
    DrawListMenu(menu);
    keys.seen.clear();
    keys.Add({Key::Down, key, 'x', Key::Enter, Key::Enter});
    EXPECT_EQ(MenuKeyLoop(menu, 0), 2);
    ASSERT_EQ(keys.seen.size(), 5u);
    for (int shown : {2, 3}) {  // the notice insists on Enter
      const Screen& s = keys.seen[shown];
      const std::string line1 = "Install & Setup Version 1.3 - by the Setup team";
      const int column = CenterColumn(line1.c_str());
      EXPECT_EQ(uitest::RowText(s, 20, column, column + 46), line1);
      EXPECT_EQ(s[20][column].attr, 0x3E);
      EXPECT_EQ(uitest::RowText(s, 21, 27, 52), "Press ENTER to continue...");
      EXPECT_EQ(s[21][27].attr, 0x3F);
      EXPECT_TRUE(uitest::BlankIn(s, 9, 23, 16, 57, 0x1F));  // the menu was closed
    }
    ExpectScreenIsFreshDraw();
  }
}

// Entry lines are rows top + 1 to top + visible, columns left + 1 to right - 1.
TEST_F(ListMenuTest, AClickOnAnEntryLineChoosesThatEntry) {
  Build(kFruit);
  const TextRect r = menu->rect;
  DrawListMenu(menu);
  // The frame, the separator, the key line, the shadow and the desktop do
  // nothing; the fourth line is chosen.
  keys.AddClick(r.top, r.left + 5);
  keys.AddClick(r.top + 1, r.left);
  keys.AddClick(r.top + 2, r.right);
  keys.AddClick(r.bottom - 2, r.left + 5);
  keys.AddClick(r.bottom - 1, r.left + 5);
  keys.AddClick(r.bottom + 1, r.left + 5);
  keys.AddClick(0, 0);
  keys.AddClick(r.top + 4, r.right - 1);
  EXPECT_EQ(MenuKeyLoop(menu, 0), 4);
  EXPECT_EQ(keys.Remaining(), 0u);
  EXPECT_EQ(menu->current, 4);
  ExpectScreenIsFreshDraw();

  // Scrolled: the line shows a later entry. Clicking the current one chooses
  // it too.
  VideoReset();
  Build(kFruit);
  DrawListMenu(menu);
  keys.Add(Key::End);
  keys.AddClick(r.top + 1, r.left + 1);
  EXPECT_EQ(MenuKeyLoop(menu, 0), 7);
  EXPECT_EQ(menu->first, 7);
  EXPECT_EQ(menu->current, 7);
  ExpectScreenIsFreshDraw();
  keys.AddClick(r.top + 1, r.left + 1);
  EXPECT_EQ(MenuKeyLoop(menu, 0), 7);

  // A short menu has fewer lines: below them is the separator.
  Build({"One", "Two"});
  DrawListMenu(menu);
  keys.AddClick(menu->rect.top + 3, menu->rect.left + 3);
  keys.AddClick(menu->rect.top + 2, menu->rect.left + 3);
  EXPECT_EQ(MenuKeyLoop(menu, 0), 2);
}

// Only the menu's own key reads take the mouse: the version notice it opens
// (a message box) does not.
TEST_F(ListMenuTest, TheMouseIsTakenOnlyWhileTheMenuWaits) {
  Build({"One", "Two", "Three"});
  DrawListMenu(menu);
  keys.mouseAccepted.clear();
  keys.Add({Key::CtrlV, Key::Enter, Key::Esc});
  EXPECT_EQ(MenuKeyLoop(menu, 0), 0);
  EXPECT_EQ(keys.mouseAccepted, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(keyboardState.mouseAccepted);
}

TEST_F(ListMenuTest, EmptyMenuDrawsAndAnswersZero) {
  Build({}, {}, " Empty ");
  DrawListMenu(menu);
  const Screen s = Snapshot();
  EXPECT_EQ(Picture(s, 10, 23, 55), "E" + std::string(31, '=') + "3");
  EXPECT_EQ(Picture(s, 12, 23, 55), "L" + std::string(31, '=') + "J");
  EXPECT_EQ(
      Run({Key::Down, Key::Up, Key::PgDn, Key::PgUp, Key::End, Key::Home, 'q', Key::Enter}, 1), 0);
  EXPECT_EQ(Run({Key::Esc}), 0);
  RemoveMenuEntry(menu, 1);
  EXPECT_EQ(menu->count, 0);

  FreeListMenu(menu);
  menu = CreateListMenu(" Null ", 9, nullptr, nullptr, nullptr);
  EXPECT_EQ(menu->count, 0);
  keys.Add(Key::Enter);
  EXPECT_EQ(RunListMenu(menu, 0), 0);
}

TEST_F(ListMenuTest, RunListMenuDrawsRunsAndCloses) {
  Build({"One", "Two", "Three"}, {7, 8, 9});
  keys.Add({Key::End, Key::Enter});
  EXPECT_EQ(RunListMenu(menu, 0), 9);
  EXPECT_EQ(Picture(keys.seen[0], 9, 23, 23), "r");  // drawn while reading keys
  EXPECT_TRUE(uitest::BlankIn(Snapshot(), 9, 23, 16, 57, 0x1F));
}

// A menu with hooks of its own (as the sound pickers' device menus are): its
// drawer and key loop, reaching what they need through the menu's context.
struct OwnBehaviour {
  std::vector<int> drawn;  // positions, in drawing order
  int answer = 0;          // what the key loop gives
};
void DrawOwnEntry(ListMenu* menu, int position) {
  static_cast<OwnBehaviour*>(menu->context)->drawn.push_back(position);
}
int OwnKeyLoop(ListMenu* menu, int) { return static_cast<OwnBehaviour*>(menu->context)->answer; }

TEST_F(ListMenuTest, AMenusOwnHooksTakeOverDrawingAndKeys) {
  const ListMenuHooks both = {DrawOwnEntry, OwnKeyLoop};
  const ListMenuHooks drawOnly = {DrawOwnEntry, nullptr};
  const ListMenuHooks keysOnly = {nullptr, OwnKeyLoop};
  const struct {
    const char* name;
    const ListMenuHooks* hooks;
    int result;  // the own key loop's answer, or item 1: Enter in the plain one
    bool ownDrawing;
  } cases[] = {
      {"drawer and key loop", &both, 42, true},
      {"a drawer alone", &drawOnly, 1, true},
      {"a key loop alone", &keysOnly, 42, false},
      {"no hooks", nullptr, 1, false},
  };
  const auto texts = Numbered(12, "D");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VideoReset();
    OwnBehaviour own;
    own.answer = 42;
    Build(texts);
    menu->hooks = c.hooks;
    menu->context = &own;
    const bool ownKeys = c.hooks && c.hooks->keyLoop;
    if (!ownKeys) keys.Add(Key::Enter);  // the own key loop reads none
    EXPECT_EQ(RunListMenu(menu, 0), c.result);
    EXPECT_EQ(keys.Remaining(), 0u);
    if (!c.ownDrawing) {
      EXPECT_TRUE(own.drawn.empty());
      DrawListMenu(menu);
      ExpectEntryLines(Snapshot(), texts);
      continue;
    }
    // Every position, the drawer skipping what is off screen.
    EXPECT_EQ(own.drawn, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    own.drawn.clear();
    DrawListMenu(menu);
    MenuEnd(menu);  // first changes: everything again
    EXPECT_EQ(own.drawn.size(), 24u);
    own.drawn.clear();
    MenuApplyKey(menu, Key::Up, 0);
    EXPECT_EQ(own.drawn, std::vector<int>({12, 11}));
    own.drawn.clear();
    MenuHome(menu);
    MenuApplyKey(menu, Key::Down, 0);
    EXPECT_EQ(own.drawn, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
  }
}

// Hooks belong to their menu: a plain menu opened over a menu with hooks of
// its own, after it ran, or in its place once it is freed, draws and reads
// its keys as a plain menu, and the hooked menu keeps its own.
TEST_F(ListMenuTest, APlainMenuBesideAHookedOneStaysPlain) {
  const ListMenuHooks hooks = {DrawOwnEntry, OwnKeyLoop};
  const std::string ownItems = StringListOf({"Own one", "Own two"});
  std::vector<int16_t> ownChoices = {2, 1, 2};
  OwnBehaviour own;
  own.answer = 7;
  auto makeHooked = [&] {
    ListMenu* hooked = CreateListMenu(" Own ", 3, ownChoices.data(), ownItems.c_str(), nullptr);
    hooked->hooks = &hooks;
    hooked->context = &own;
    return hooked;
  };

  enum When { Over, AfterItRan, AfterItWasFreed };
  const char* const names[] = {"over the hooked menu", "after it ran", "in place of it, freed"};
  const std::vector<std::string> texts = {"Alpha", "Beta", "Gamma"};
  for (const When when : {Over, AfterItRan, AfterItWasFreed}) {
    SCOPED_TRACE(names[when]);
    VideoReset();
    if (menu) FreeListMenu(menu);
    menu = nullptr;
    ListMenu* hooked = makeHooked();
    DrawListMenu(hooked);
    if (when == AfterItRan) {
      EXPECT_EQ(RunListMenu(hooked, 0), 7);
    }
    if (when == AfterItWasFreed) {
      FreeListMenu(hooked);
      hooked = nullptr;
    }
    own.drawn.clear();
    Build(texts);
    EXPECT_EQ(menu->hooks, nullptr);
    EXPECT_EQ(menu->context, nullptr);
    DrawListMenu(menu);
    ExpectEntryLines(Snapshot(), texts);
    keys.Add({Key::Down, Key::End, Key::Up, Key::Enter});
    EXPECT_EQ(RunListMenu(menu, 0), 2);
    EXPECT_TRUE(own.drawn.empty());
    if (hooked) {
      DrawMenuItems(hooked);
      EXPECT_EQ(own.drawn, std::vector<int>({1, 2}));
      FreeListMenu(hooked);
    }
  }
}

}  // namespace
