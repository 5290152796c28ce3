/*
 * A forked child runs curses once on a new pseudo-terminal while the parent collects its output
 * from the master side. The child writes a marker before endwin, where the parent cuts the output
 * in two, and sends modes and sizes through a pipe. A session counts as run only if the report is
 * whole, the marker is found and the child exits with 0.
 */
#include "tests/terminal/curses_session.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Written between the start and endwin, so the two can be told apart.
constexpr char kBetween[] = "\x01<between>\x02";

struct Report {
  termios shell;
  termios program;
  int rowsUsed;
  int colsUsed;
};

void SetOrUnset(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

[[noreturn]] void RunChild(const CursesRun& run, int slave, int report) {
  setenv("TERM", run.type, 1);
  SetOrUnset("LINES", run.linesEnv);
  SetOrUnset("COLUMNS", run.columnsEnv);
  Report r{};
  // Read before newterm, which may change the modes.
  tcgetattr(slave, &r.shell);
  FILE* tty = fdopen(slave, "r+");
  SCREEN* screen = tty ? newterm(run.type, tty, tty) : nullptr;
  if (!screen) _exit(1);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  clearok(curscr, TRUE);
  refresh();
  tcgetattr(slave, &r.program);
  r.rowsUsed = LINES;
  r.colsUsed = COLS;
  // The marker bypasses the stream, so buffered output must go out first to stay ahead of it.
  fflush(tty);
  (void)!write(slave, kBetween, sizeof kBetween - 1);
  endwin();
  fflush(tty);
  (void)!write(report, &r, sizeof r);
  _exit(0);
}
}  // namespace

CursesSession RunCurses(const CursesRun& run) {
  CursesSession session;
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(run.rows);
  size.ws_col = static_cast<unsigned short>(run.cols);
  termios shell = run.shell;
  if (openpty(&master, &slave, nullptr, &shell, &size) != 0) return session;
  int report[2];
  if (pipe(report) != 0) return session;
  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    close(report[0]);
    RunChild(run, slave, report[1]);
  }
  // While the parent held its own copies of these ends, the child's exit would not end the reads.
  close(report[1]);
  close(slave);
  std::string out;
  char buffer[4096];
  // Output is drained before the report is read, as a full terminal buffer would block the child.
  for (;;) {
    pollfd fd = {master, POLLIN, 0};
    if (poll(&fd, 1, 5000) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO: the child has closed the terminal
    out.append(buffer, static_cast<std::size_t>(n));
  }
  Report r{};
  const bool reported = read(report[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
  close(report[0]);
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::size_t between = out.find(kBetween);
  if (!reported || between == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return session;
  session.ran = true;
  session.shell = r.shell;
  session.program = r.program;
  session.rowsUsed = r.rowsUsed;
  session.colsUsed = r.colsUsed;
  session.start = out.substr(0, between);
  // The marker is 11 bytes and sizeof counts its closing null too, hence the - 1.
  session.end = out.substr(between + sizeof kBetween - 1);
  return session;
}

bool WithTerminalType(const char* type, const std::function<void()>& body) {
  int error = 0;
  TERMINAL* saved = cur_term;
  // With a place for the error, setupterm returns on failure instead of ending the process.
  if (setupterm(type, -1, &error) != OK) return false;
  body();
  del_curterm(cur_term);
  set_curterm(saved);
  return true;
}
