// The terminal as the program takes it from the shell and gives it back.
// This is the one place that changes the terminal's state: its modes
// (termios) and the bytes that start and end a full-screen session, read
// from the terminal's terminfo description. Between the two the frames are
// the display's (TerminalDisplay); the signal handlers leave and take the
// terminal again through the handover made here (TerminalHandover), on an
// ending signal, std::terminate, and Ctrl-Z with its resume.
//
// Starting sends, in this order: the line-drawing set enabled (enacs), the
// alternate screen (smcup), the scroll region set to the whole screen (csr),
// every attribute off (sgr0), insert mode off (rmir), automatic margins as the
// description has them (smam or rmam), the keypad in application mode
// (smkx), a clear screen, and the mouse reports when they are used. Ending
// sends the attributes off, the cursor shown and on the bottom row, the
// shell's screen back (rmcup), the keypad back (rmkx) and the mouse reports
// off; without an alternate screen the program's picture is cleared instead.
// A resize sends nothing of its own: SIGWINCH wakes the key wait
// (TerminalKeys), which reads the kernel's new size and has the display draw
// everything again.
#pragma once

#include <termios.h>

#include <string>

// The modes the program runs in, made from the shell's: keys raw (no line
// editing, no signal, flow-control or literal-next keys, no break or parity
// marks), nothing echoed, CR and NL kept apart on input and written as they
// are on output (no CR NL for NL, no NL for CR, no CR left out), no flush of
// the queues on an interrupt key, and a read that returns as soon as one
// byte is there.
termios ProgramModes(const termios& shell);

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// LINES or COLUMNS as a size: a whole number above 0, else 0 (not given).
int SizeFromEnvironment(const char* value);
// The size a session starts with: the kernel's (0 where it does not know),
// each part overridden by LINES or COLUMNS when given, the description's
// lines and cols where still unknown, and 24 by 80 as the last resort.
TerminalSize ChooseTerminalSize(TerminalSize kernel, TerminalSize environment,
                                TerminalSize described);

// The bytes of the loaded description that start a session on a terminal of
// that many rows, and those that end it with the cursor on the bottom one
// (the mouse reports and the clearing without an alternate screen not
// included).
std::string SessionStartBytes(int rows);
std::string SessionEndBytes(int rows);

struct TerminalSession {
  TerminalSize size;
  bool mouse = false;  // the terminal reports clicks and the wheel
};
// Takes the terminal on standard output: loads its description, sets the
// program's modes and starts the session; mouse: report the mouse where the
// terminal describes one (kmous). On failure *why is a sentence for the user
// and nothing has changed.
bool TakeTerminal(bool mouse, TerminalSession* session, std::string* why);
// Ends the session on a terminal now of that many rows and puts the shell's
// modes back.
void GiveTerminalBack(int rows);
