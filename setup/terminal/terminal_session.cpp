#include "setup/terminal/terminal_session.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "setup/terminal/terminal_signals.h"
#include "setup/terminal/terminal_write.h"
#include "setup/terminal/terminfo.h"

namespace {
termios shellModes{};
std::string mouseOff;
// Without an alternate screen (vt100, linux) the program's last picture would
// stay in the shell: it is cleared on the way out.
std::string clearOnLeaving;

// xterm's click reporting (which tmux, screen and most emulators speak) in
// the SGR form, which has no limit on the column; Shift and drag still select
// text in the terminal.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

std::string Cap(const char* name) {
  const char* s = TerminfoString(name);
  return s ? WithoutPadding(s) : "";
}

// Every attribute off, or where the terminal has no sgr0, each mode that has
// an end.
std::string AttributesOff() {
  const std::string sgr0 = Cap("sgr0");
  return !sgr0.empty() ? sgr0 : Cap("rmacs") + Cap("rmso") + Cap("rmul");
}

// A blank screen with the cursor home: clear, or home and erase to the end of
// the screen, or each row erased from its start.
std::string ClearScreen(int rows) {
  const std::string clear = Cap("clear");
  if (!clear.empty()) return clear;
  const std::string ed = Cap("ed");
  if (!ed.empty()) return TerminfoGoto(0, 0) + ed;
  const std::string el = Cap("el");
  if (el.empty()) return "";
  const std::string vpa = Cap("vpa");
  std::string out = TerminfoGoto(0, 0) + el;
  for (int r = 1; r < rows; ++r)
    out += (vpa.empty() ? TerminfoGoto(r, 0) : TerminfoFormat(vpa, r)) + el;
  const std::string home = Cap("home");
  return out + (home.empty() ? TerminfoGoto(0, 0) : home);
}

TerminalSize KernelSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

// What the signal handlers send to give the terminal back and take it again
// (Ctrl-Z and fg): the screens and the keypad, without the start's resets.
TerminalHandover MakeHandover(int rows, const std::string& mouseOn, const termios& program) {
  TerminalHandover h;
  h.fd = STDOUT_FILENO;
  h.shellModes = shellModes;
  h.programModes = program;
  h.leave = mouseOff + Cap("sgr0") + Cap("cnorm") + Cap("rmkx");
  const std::string rmcup = Cap("rmcup");
  if (!rmcup.empty())
    h.leave += rmcup;
  else
    h.leave += clearOnLeaving.empty() ? TerminfoGoto(rows - 1, 0) + "\r\n" : clearOnLeaving;
  h.enter = Cap("smcup") + Cap("smkx") + mouseOn;
  h.showCursor = Cap("cnorm");
  h.hideCursor = Cap("civis");
  return h;
}
}  // namespace

termios ProgramModes(const termios& shell) {
  termios t = shell;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  // CR and LF are cursor moves of the frame writer (cr, cud1): written as
  // they are, never CR LF for LF, LF for CR, or nothing for a CR the kernel
  // thinks is at the first column already.
  t.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONOCR);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  t.c_lflag |= NOFLSH;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

int SizeFromEnvironment(const char* value) {
  if (!value || !*value) return 0;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(value, &end, 0);
  if (*end != '\0' || errno != 0 || n <= 0 || n > INT_MAX) return 0;
  return static_cast<int>(n);
}

TerminalSize ChooseTerminalSize(TerminalSize kernel, TerminalSize environment,
                                TerminalSize described) {
  TerminalSize size = kernel;
  if (environment.rows > 0) size.rows = environment.rows;
  if (environment.columns > 0) size.columns = environment.columns;
  if (size.rows <= 0) size.rows = described.rows;
  if (size.columns <= 0) size.columns = described.columns;
  if (size.rows <= 0) size.rows = 24;
  if (size.columns <= 0) size.columns = 80;
  return size;
}

std::string SessionStartBytes(int rows) {
  std::string out = Cap("enacs") + Cap("smcup");
  out += TerminfoFormat(Cap("csr"), 0, rows - 1);
  out += AttributesOff() + Cap("rmir");
  const std::string smam = Cap("smam");
  const std::string rmam = Cap("rmam");
  if (!smam.empty() && !rmam.empty()) out += TerminfoFlag("am") ? smam : rmam;
  return out + Cap("smkx") + ClearScreen(rows);
}

std::string SessionEndBytes(int rows) {
  return Cap("sgr0") + Cap("cnorm") + TerminfoGoto(rows - 1, 0) + Cap("rmcup") + "\r" + Cap("rmkx");
}

namespace {
// GNU screen, with mouse reporting on in its window, keeps an Esc the user
// types until another byte follows, to see whether a mouse report begins:
// Esc alone never arrives, and Esc Y comes as one key. STY is set in every
// window of screen (and stays set in whatever runs inside one).
bool InsideGnuScreen() {
  const char* sty = std::getenv("STY");
  return sty != nullptr && *sty != '\0';
}
}  // namespace

bool TakeTerminal(bool mouse, TerminalSession* session, std::string* why) {
  termios shell{};
  if (tcgetattr(STDOUT_FILENO, &shell) != 0) {
    *why = "cannot read the terminal's settings";
    return false;
  }
  if (!TerminfoLoad(STDOUT_FILENO)) {
    *why = "cannot start the terminal";
    return false;
  }
  shellModes = shell;
  session->size = ChooseTerminalSize(
      KernelSize(),
      {SizeFromEnvironment(std::getenv("LINES")), SizeFromEnvironment(std::getenv("COLUMNS"))},
      {TerminfoNumber("lines"), TerminfoNumber("cols")});
  session->mouse = mouse && TerminfoString("kmous") != nullptr && !InsideGnuScreen();
  const std::string mouseOn = session->mouse ? kMouseOn : "";
  mouseOff = session->mouse ? kMouseOff : "";
  clearOnLeaving = Cap("rmcup").empty() ? Cap("clear") : "";
  const termios program = ProgramModes(shell);
  // The handover first: a signal from here on gives the terminal back.
  SetTerminalHandover(MakeHandover(session->size.rows, mouseOn, program));
  tcsetattr(STDOUT_FILENO, TCSADRAIN, &program);
  WriteToTerminal(SessionStartBytes(session->size.rows) + mouseOn);
  return true;
}

void GiveTerminalBack(int rows) {
  WriteToTerminal(SessionEndBytes(rows) + mouseOff + clearOnLeaving);
  tcsetattr(STDOUT_FILENO, TCSADRAIN, &shellModes);
}
