// What curses does to a terminal when a full-screen program starts and ends
// with it, as the program did before it drove the terminal itself: the
// reference the session's modes, size and bytes are held to.
#pragma once

#include <termios.h>

#include <functional>
#include <string>

struct CursesRun {
  const char* type;  // TERM
  termios shell{};   // the pseudo-terminal's modes before the start
  int rows = 25;     // the size the kernel reports
  int cols = 80;
  const char* linesEnv = nullptr;  // LINES and COLUMNS (null: not set)
  const char* columnsEnv = nullptr;
};

struct CursesSession {
  bool ran = false;
  termios shell{};    // the modes as the terminal took them
  termios program{};  // while curses ran
  int rowsUsed = 0;   // LINES and COLS
  int colsUsed = 0;
  std::string start;  // written from newterm to the first refresh
  std::string end;    // written by endwin
};

// Starts curses in a child process on a new pseudo-terminal with raw(),
// noecho(), nonl(), intrflush(FALSE) and the keypad, refreshes a cleared
// screen once and ends.
CursesSession RunCurses(const CursesRun& run);

// Runs body with the description of a terminal type loaded; false when the
// type is not described on this machine.
bool WithTerminalType(const char* type, const std::function<void()>& body);
