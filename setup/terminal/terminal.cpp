#include "setup/terminal/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "setup/base/terminate.h"
#include "setup/pc/cell_text.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/video.h"
#include "setup/terminal/held_stderr.h"
#include "setup/terminal/terminal_display.h"
#include "setup/terminal/terminal_keys.h"
#include "setup/terminal/terminal_signals.h"
#include "setup/terminal/terminal_write.h"
#include "setup/terminal/terminfo.h"

namespace {
bool running = false;
bool utf8 = true;
SCREEN* cursesScreen = nullptr;
TerminalDisplay display;
std::unique_ptr<TerminalKeys> keys;
std::string keypadOff;
std::string mouseOff;
// Without an alternate screen (vt100) the program's last picture would stay
// in the shell: it is cleared on the way out.
std::string clearOnLeaving;
std::terminate_handler previousTerminate = nullptr;

std::string Capability(const char* name) {
  const char* s = TerminfoString(name);
  return s ? WithoutPadding(s) : "";
}

// Gives the terminal back; with the transcript, the final screen's rows stay
// readable in the shell (the exit message and the rows above it).
void Shutdown(bool transcript) {
  if (!running) return;
  running = false;
  RemoveTerminalSignals();
  VideoSetDisplay(nullptr);
  WriteToTerminal(display.Leaving());
  endwin();
  WriteToTerminal(keypadOff + mouseOff + clearOnLeaving);
  if (transcript) WriteToTerminal(ScreenTranscript(utf8));
  ReleaseStderr();
}

void ShutdownWithTranscript() { Shutdown(true); }
void ShutdownAtExit() { Shutdown(false); }

// The terminal hung up or its input ended (129: nothing more can be asked of
// the user, as on SIGHUP), or the user left the too-small notice with Esc
// (130, an interrupted program): the end without saving.
void EndWithoutSaving(int status) {
  Shutdown(false);
  DosTerminate(status);
}

void OnTerminate() {
  LeaveTerminalNow();
  ReleaseStderr();
  if (previousTerminate) previousTerminate();
  std::abort();
}

// xterm's click reporting (which tmux, screen and most emulators speak) in
// the SGR form, which has no limit on the column; Shift and drag still select
// text in the terminal.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

TerminalHandover MakeHandover(int rows, const std::string& mouseOn) {
  TerminalHandover h;
  h.fd = STDOUT_FILENO;
  tcgetattr(STDOUT_FILENO, &h.programModes);
  h.leave = mouseOff + Capability("sgr0") + Capability("cnorm") + Capability("rmkx");
  const std::string rmcup = Capability("rmcup");
  if (!rmcup.empty())
    h.leave += rmcup;
  else
    h.leave += clearOnLeaving.empty() ? TerminfoGoto(rows - 1, 0) + "\r\n" : clearOnLeaving;
  h.enter = Capability("smcup") + Capability("smkx") + mouseOn;
  h.showCursor = Capability("cnorm");
  h.hideCursor = Capability("civis");
  return h;
}
}  // namespace

bool TerminalAvailable(std::string* why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    *why = "standard input and output must be a terminal";
    return false;
  }
  return TerminfoCheck(why);
}

bool TerminalStart(const TerminalOptions& options, std::string* why) {
  if (running) return true;
  std::setlocale(LC_CTYPE, "");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  termios shellModes{};
  if (tcgetattr(STDOUT_FILENO, &shellModes) != 0) {
    *why = "cannot read the terminal's settings";
    return false;
  }
  // Ours before curses starts, so curses installs none of its own.
  InstallTerminalSignals();
  cursesScreen = newterm(nullptr, stdout, stdin);
  if (!cursesScreen) {
    RemoveTerminalSignals();
    *why = "cannot start the terminal";
    return false;
  }
  set_term(cursesScreen);
  running = true;
  // Raw: Ctrl-C, Ctrl-V (the literal-next key), Ctrl-S and Ctrl-Q all reach
  // the program as keys, as they do through DOS direct console input.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Keys typed ahead are used up before a refresh (TerminalKeys), so curses
  // need not stop one halfway when it sees input: a frame goes out whole.
  typeahead(-1);
  keypad(stdscr, TRUE);
  keypadOff = Capability("rmkx");
  // Terminals that describe a mouse (kmous) report it the xterm way.
  const bool mouse = options.mouse && TerminfoString("kmous") != nullptr;
  const std::string mouseOn = mouse ? kMouseOn : "";
  mouseOff = mouse ? kMouseOff : "";
  clearOnLeaving = Capability("rmcup").empty() ? Capability("clear") : "";

  // Curses sends what starts the terminal (the alternate screen, the keypad)
  // and clears it; the frames are ours from here on.
  clearok(curscr, TRUE);
  refresh();
  display.Open(utf8, LINES, COLS);
  TerminalHandover handover = MakeHandover(LINES, mouseOn);
  handover.shellModes = shellModes;
  SetTerminalHandover(handover);
  WriteToTerminal(mouseOn);

  keys = std::make_unique<TerminalKeys>(display, KeyDecoder(MakeKeyTable(TerminfoString), utf8),
                                        STDIN_FILENO, EscDelayFromEnvironment(), mouse,
                                        EndWithoutSaving);
  HoldStderr();
  VideoReset();  // what DOS shows: a blank screen in 0x07, the cursor home
  VideoSetDisplay(&display);
  KeyboardSetSource(keys.get());
  SetShutdownRoutine(ShutdownWithTranscript);
  std::atexit(ShutdownAtExit);
  previousTerminate = std::set_terminate(OnTerminate);
  return true;
}
