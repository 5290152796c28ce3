// The baseline of the terminal benchmarks: the least an ncursesw program does
// to show a frame. It reads a frame (one cell a line: row, column, curses
// foreground and background colour, bold, reverse, Unicode character, all in
// decimal; colour -1 is the terminal's default), starts curses as setup does, draws the frame, and
// waits for a key.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare-frame FRAME\n");
    return 2;
  }
  std::FILE* frame = std::fopen(argv[1], "r");
  if (!frame) return 2;
  std::setlocale(LC_CTYPE, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  start_color();
  use_default_colors();
  curs_set(0);
  // Colour -1 is the terminal's own; the pair of two defaults is pair 0.
  short pairs[17][17] = {};
  short next = 1;
  int row, col, fg, bg, bold, reverse;
  unsigned ch;
  while (std::fscanf(frame, "%d %d %d %d %d %d %u", &row, &col, &fg, &bg, &bold, &reverse, &ch) ==
         7) {
    if (fg < -1 || fg > 15 || bg < -1 || bg > 15) continue;
    short& pair = pairs[fg + 1][bg + 1];
    if (pair == 0 && (fg != -1 || bg != -1) && next < COLOR_PAIRS) {
      init_pair(next, static_cast<short>(fg), static_cast<short>(bg));
      pair = next++;
    }
    wchar_t text[2] = {static_cast<wchar_t>(ch), 0};
    cchar_t cc;
    setcchar(&cc, text, (bold ? A_BOLD : A_NORMAL) | (reverse ? A_REVERSE : A_NORMAL), pair,
             nullptr);
    mvadd_wch(row, col, &cc);
  }
  std::fclose(frame);
  refresh();
  getch();
  endwin();
  return 0;
}
