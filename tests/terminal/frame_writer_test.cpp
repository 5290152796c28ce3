#include "setup/terminal/frame_writer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/terminal/terminal_type_caps.h"

namespace {

// A terminal emulator that takes the writer's bytes, to read back what a
// person would see.
class Emulator {
 public:
  Emulator(int rows, int columns) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

int Colour(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

char32_t FirstCharacter(const ShownCell& cell) {
  const auto* s = reinterpret_cast<const unsigned char*>(cell.text);
  if (s[0] < 0x80) return s[0];
  if (s[0] < 0xE0) return static_cast<char32_t>((s[0] & 0x1F) << 6 | (s[1] & 0x3F));
  return static_cast<char32_t>((s[0] & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F));
}

// What a person sees of a cell: its character, and the colours of its ink
// and its ground with reverse applied (a blank shows only its ground).
std::string Seen(char32_t ch, int fg, int bg, bool bold, bool reverse) {
  if (reverse) std::swap(fg, bg);
  if (ch == 0 || ch == ' ') return "blank on " + std::to_string(reverse && bg < 0 ? -3 : bg);
  return std::to_string(ch) + " " + std::to_string(reverse && fg < 0 ? -4 : fg) + " on " +
         std::to_string(reverse && bg < 0 ? -3 : bg) + (bold ? " bold" : "");
}

std::string SeenOnEmulator(const Emulator& e, int row, int column) {
  const VTermScreenCell c = e.Cell(row, column);
  return Seen(c.chars[0], Colour(c.fg, true), Colour(c.bg, false), c.attrs.bold != 0,
              c.attrs.reverse != 0);
}

std::string Wanted(const ShownCell& cell) {
  char32_t ch = FirstCharacter(cell);
  if (cell.pen.acs) ch = ch == 'q' ? U'\u2500' : ch == 'x' ? U'\u2502' : U'?';
  return Seen(ch, cell.pen.fg, cell.pen.bg, cell.pen.bold, cell.pen.reverse);
}

// Pictures that change a little at a time, the way the program's screens
// do: runs of text, blanks to the end of a row, a line-drawing cell.
class PictureMaker {
 public:
  PictureMaker(const TerminalCaps& caps, int rows, int columns, unsigned seed)
      : rows_(rows), columns_(columns), random_(seed), picture_(rows * columns) {
    if (caps.colours > 0) {
      const int8_t bright = caps.colours >= 16 ? 15 : 7;
      pens_ = {Pen{},           Pen{7, 4},  Pen{bright, 4, true}, Pen{0, 7},
               Pen{3, 1, true}, Pen{6, -1}, Pen{-1, 2},           Pen{7, 0, false, true}};
    } else {
      pens_ = {Pen{}, Pen{-1, -1, true}, Pen{-1, -1, false, true}, Pen{-1, -1, true, true}};
    }
    auto drawn = [&](char letter) {
      return caps.acs[static_cast<unsigned char>(letter)] == letter;
    };
    acs_ = drawn('q') && drawn('x');
  }

  const std::vector<ShownCell>& Next() {
    const int changes = Pick(4) + 1;
    for (int k = 0; k < changes; ++k) {
      const int row = Pick(rows_);
      const int start = Pick(columns_);
      const int kind = Pick(4);
      const int length = kind == 0 ? columns_ - start : Pick(columns_ - start) + 1;
      const Pen pen = pens_[Pick(static_cast<int>(pens_.size()))];
      for (int c = start; c < start + length; ++c)
        Cell(row, c) = kind <= 1 ? Blank(pen) : kind == 2 ? Text(pen) : Drawing(pen);
    }
    return picture_;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  ShownCell& Cell(int r, int c) { return picture_[static_cast<std::size_t>(r * columns_ + c)]; }
  static ShownCell Blank(const Pen& pen) {
    ShownCell cell;
    cell.pen = pen;
    return cell;
  }
  ShownCell Text(const Pen& pen) {
    static const char* const kTexts[] = {"a", "b", "Z", "\xc3\xa9", "\xe2\x95\x90"};
    ShownCell cell;
    const char* t = kTexts[Pick(5)];
    cell.length = static_cast<uint8_t>(std::strlen(t));
    std::memcpy(cell.text, t, cell.length);
    cell.pen = pen;
    return cell;
  }
  ShownCell Drawing(const Pen& pen) {
    if (!acs_) return Text(pen);
    ShownCell cell;
    cell.text[0] = Pick(2) ? 'q' : 'x';
    cell.pen = pen;
    cell.pen.acs = true;
    return cell;
  }

  int rows_, columns_;
  std::mt19937 random_;
  std::vector<ShownCell> picture_;
  std::vector<Pen> pens_;
  bool acs_ = false;
};

struct Layout {
  const char* terminal;
  int rows, columns;                // the terminal
  int pictureRows, pictureColumns;  // the picture in its top-left corner
};

class FrameWriterOn : public testing::TestWithParam<Layout> {};

// Whatever came before, after each Draw the terminal shows the picture, the
// area beyond it stays blank, and a shown cursor is where it was asked.
TEST_P(FrameWriterOn, TheTerminalShowsEveryPicture) {
  const Layout layout = GetParam();
  TerminalCaps caps;
  std::string start;
  if (!CapsOfTerminalType(layout.terminal, &caps, &start)) GTEST_SKIP() << layout.terminal;
  Emulator emulator(layout.rows, layout.columns);
  emulator.Feed(start);
  FrameWriter writer;
  writer.Open(caps);
  writer.Resize(layout.rows, layout.columns, layout.pictureRows, layout.pictureColumns);
  PictureMaker maker(caps, layout.pictureRows, layout.pictureColumns, 7);
  std::mt19937 random(11);
  for (int frame = 0; frame < 400; ++frame) {
    if (frame % 97 == 50) {
      // Something else wrote over the screen (a resume, a resize).
      emulator.Feed("\x1b[7mjunk\x1b[3;3Hjunk\x1b[41m");
      writer.Invalidate();
    }
    const std::vector<ShownCell>& picture = maker.Next();
    const bool cursor = random() % 2 == 0;
    const int cursorRow = cursor ? static_cast<int>(random() % layout.pictureRows) : -1;
    const int cursorColumn = static_cast<int>(random() % layout.pictureColumns);
    std::string out;
    writer.Draw(picture, cursorRow, cursorColumn, layout.pictureRows - 1, layout.pictureColumns - 1,
                out);
    emulator.Feed(out);
    for (int r = 0; r < layout.rows; ++r)
      for (int c = 0; c < layout.columns; ++c) {
        const bool inPicture = r < layout.pictureRows && c < layout.pictureColumns;
        const std::string want =
            inPicture ? Wanted(picture[static_cast<std::size_t>(r * layout.pictureColumns + c)])
                      : "blank on -1";
        ASSERT_EQ(SeenOnEmulator(emulator, r, c), want)
            << layout.terminal << " frame " << frame << " cell " << r << "," << c;
      }
    if (cursor) {
      ASSERT_EQ(emulator.Cursor().row, cursorRow) << frame;
      ASSERT_EQ(emulator.Cursor().col, cursorColumn) << frame;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, FrameWriterOn,
    testing::Values(Layout{"xterm-256color", 6, 20, 6, 20}, Layout{"xterm-256color", 8, 26, 6, 20},
                    Layout{"xterm", 6, 20, 6, 20}, Layout{"tmux-256color", 6, 20, 6, 20},
                    Layout{"screen", 7, 24, 6, 20}, Layout{"linux", 6, 20, 6, 20},
                    Layout{"vt100", 6, 20, 6, 20}, Layout{"xterm-mono", 6, 20, 6, 20}),
    [](const testing::TestParamInfo<Layout>& param) {
      std::string name = param.param.terminal;
      for (char& ch : name)
        if (ch == '-') ch = '_';
      return name + "_" + std::to_string(param.param.columns);
    });

TerminalCaps Xterm() {
  TerminalCaps caps;
  EXPECT_TRUE(CapsOfTerminalType("xterm-256color", &caps));
  return caps;
}

std::vector<ShownCell> Filled(int cells, Pen pen, char ch) {
  std::vector<ShownCell> picture(static_cast<std::size_t>(cells));
  for (ShownCell& cell : picture) {
    cell.text[0] = ch;
    cell.pen = pen;
  }
  return picture;
}

// Nothing changed, nothing written; a change of one cell costs its move and
// its character, and the frame ends without putting the attributes back.
TEST(FrameWriter, WritesOnlyWhatChanged) {
  FrameWriter writer;
  writer.Open(Xterm());
  writer.Resize(4, 10, 4, 10);
  std::vector<ShownCell> picture = Filled(40, Pen{15, 4}, 'x');
  std::string out;
  writer.Draw(picture, -1, 0, 3, 9, out);
  out.clear();
  writer.Draw(picture, -1, 0, 3, 9, out);
  EXPECT_EQ(out, "");
  picture[2 * 10 + 5].text[0] = 'y';
  writer.Draw(picture, -1, 0, 3, 9, out);
  EXPECT_EQ(out, "\x1b[3;6Hy");
}

// After the changes the cursor goes where it is to be shown the shortest
// way: back along its row to a column or to the first one, up its column, to
// the start of the next row, home, or one row down or up and a column aside
// with the terminal's one-byte moves.
TEST(FrameWriter, ShowsTheCursorTheShortestWay) {
  struct Case {
    int row, column;
    const char* move;
  };
  const Case cases[] = {{2, 8, ""},       {2, 3, "\x1b[5D"},  {2, 0, "\r"},       {0, 8, "\x1b[1d"},
                        {3, 0, "\r\n"},   {0, 0, "\x1b[H"},   {3, 7, "\n\b"},     {3, 9, "\n "},
                        {1, 8, "\x1b[A"}, {1, 7, "\x1b[A\b"}, {0, 2, "\x1b[1;3H"}};
  for (const Case& c : cases) {
    FrameWriter writer;
    writer.Open(Xterm());
    writer.Resize(4, 10, 4, 10);
    std::vector<ShownCell> picture = Filled(40, Pen{}, ' ');
    std::string out;
    writer.Draw(picture, 2, 3, 3, 9, out);
    picture[2 * 10 + 7].text[0] = 'y';
    out.clear();
    writer.Draw(picture, c.row, c.column, 3, 9, out);
    EXPECT_EQ(out, std::string("\x1b[4Cy") + c.move) << c.row << "," << c.column;
  }
}

// A terminal that wraps as soon as its last column is written would scroll
// when the bottom-right cell is drawn: that one cell is left as it is.
TEST(FrameWriter, LeavesTheBottomRightCellOfAnEagerlyWrappingTerminal) {
  TerminalCaps caps = Xterm();
  caps.xenl = false;
  FrameWriter writer;
  writer.Open(caps);
  writer.Resize(2, 3, 2, 3);
  std::vector<ShownCell> picture = Filled(6, Pen{}, ' ');
  std::string out;
  writer.Draw(picture, -1, 0, 1, 2, out);
  picture[5].text[0] = 'z';
  out.clear();
  writer.Draw(picture, -1, 0, 1, 2, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(writer.Shown(1, 2).text[0], ' ');
}

}  // namespace
