// The line interface, for screen readers, serial consoles and terminals that
// cannot move their cursor: every screen that asks is written once, when it
// appears, as plain lines of text in the locale's encoding (its title or
// question, the status line, a menu's items numbered from 1 with the current
// one marked, and what may be typed), and each answer is a line read from
// standard input (line_answer.h). The program underneath is the same: the
// answers go in through the asking places of answers.h, so a run records and
// saves as the same answers given in the full screen.
#pragma once

// Takes the asking places over, and the display: where the program pauses
// without asking (the start-up banner) the screen's rows are written. Sets
// LC_CTYPE from the environment. columns gives the terminal's width at the
// moment (null: 80); every line written is broken between words to fit it.
void StartLineInterface(int (*columns)());
// For the program's shutdown routine: unless input ended, what the final
// screen says (an exit message) on standard output, then the leaving line.
void EndLineInterface();

// A line told as it is, in the line interface only (text in code page 437):
// a device with its settings once its picker is done. A menu line it says
// is not read again when its menu comes back.
void TellLine(const char* text);

// The selections were saved in that DOS directory: the leaving line says so.
void NoteSelectionsSaved(const char* dosDirectory);
// The leaving line on standard output, once: where the selections were
// saved, or that they were not. Async-signal-safe (prepared beforehand,
// written with write), for the ending path; the OnSignal form starts a new
// line first, after the interrupt key's echo.
void SayLeavingLine();
void SayLeavingLineOnSignal();
// Back to no line interface.
void ResetLineInterface();
