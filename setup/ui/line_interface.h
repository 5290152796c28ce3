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
// LC_CTYPE from the environment.
void StartLineInterface();
// For the program's shutdown routine: unless input ended, what the final
// screen says (an exit message) on standard output.
void EndLineInterface();
// Back to no line interface.
void ResetLineInterface();
