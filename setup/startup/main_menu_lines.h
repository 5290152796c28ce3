// The texts of the main menu: lines 1 to 9 are a label padded with blanks to
// exactly kMainMenuLineWidth characters, so that the current selection can be
// written into the blanks; line 10 is not padded. Help lines go to the
// status line.
#pragma once

constexpr int kMainMenuLineWidth = 70;
constexpr int kMainMenuEntries = 10;

extern char* const mainMenuStrings;  // StringList, edited in place during the run
extern const char* const mainMenuHelp;

// Puts back the unedited lines.
void ResetMainMenuLines();
