// Signals while the full screen is up. Handlers do only async-signal-safe
// work: set a flag and write to a pipe that the key wait watches, or put the
// terminal back with precomputed bytes and end the process.
#pragma once

#include <termios.h>

#include <string>

// What the handlers need to give the terminal back and take it again, saved
// by the terminal code in ordinary context.
struct TerminalHandover {
  int fd = -1;             // the terminal whose modes are changed
  termios shellModes{};    // as the shell had them
  termios programModes{};  // raw, as the program runs
  std::string leave;       // attributes off, cursor on, keypad off, old screen back
  std::string enter;       // alternate screen, keypad on
  std::string showCursor;
  std::string hideCursor;
};
void SetTerminalHandover(const TerminalHandover& handover);
// Whether the cursor is on, so a resume restores it as the display left it.
void SetHandoverCursorShown(bool shown);

// Creates the wake pipe and installs the handlers: every signal whose default
// action ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV,
// SIGPIPE, SIGUSR1, ...) runs the steps of the end (ending_signal.h), whose
// kTerminal step here gives the terminal back and prints the held error
// output, then ends the process by that signal, nothing saved; SIGTSTP and
// SIGCONT give the terminal back on suspend and take it again, redrawn, on
// resume; SIGWINCH redraws. A signal ignored when the program started stays
// ignored. SIGXFSZ is ignored from here on, so a write over the file-size
// limit fails like any other write.
void InstallTerminalSignals();
// The ending signals and SIGXFSZ alone, as InstallTerminalSignals sets them,
// for a run without a terminal (a replay): the steps of ending_signal.h
// run, then the signal ends the program; a file-size limit fails the write.
void InstallEndingSignals();
// The handlers from before again; the handover is forgotten (LeaveTerminalNow does
// nothing afterwards).
void RemoveTerminalSignals();

// The suspend key (Ctrl-Z, read raw): the program stops as the shell's job
// control expects, through the SIGTSTP handler (the terminal given back, and
// taken again, redrawn, on fg). Nothing happens where SIGTSTP was ignored at
// start or the handlers are not in place.
void SuspendFromKey();

// The read end of the wake pipe; readable after a resize or resume.
int TerminalWakeFd();
// Empties the wake pipe and reports what happened since the last call.
struct TerminalEvents {
  bool resized;
  bool resumed;
};
TerminalEvents TakeTerminalEvents();

// Terminal modes and screen back as the shell had them, with write and
// tcsetattr only; callable from a signal handler.
void LeaveTerminalNow();
