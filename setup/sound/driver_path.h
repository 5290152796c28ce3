// Asking where drivers are: the one-line path prompt with its editor, the
// check of the path's drive with its notices, and the other-drivers flow.
#pragma once

#include <cstdint>

constexpr int kDriverPathSize = 65;  // a path of at most 64 characters

// "Enter the path of " (and "the file " in a card list), what, " below: ",
// with the path field under it starting from WorkDir (its first 64
// characters). Esc clears PickerGoOn.
void PromptDriverPath(char* out, const char* what);

// Edits buffer (size bytes, NUL included) in place in the field of width
// cells from (column, row) until Enter or Esc: Backspace or Del empties it,
// Left drops the last character, letters, digits, "\" and ":" are added
// while there is room; everything else is ignored. A text longer than the
// field shows its end, the cursor in the field's last cell; the buffer keeps
// it whole. Esc clears PickerGoOn. prompt names the field in the recorded
// answers; a replay takes the step's text as if typed over it.
void EditPathField(int column, int row, int width, char* buffer, int size, const char* prompt);

// "The path you have entered is invalid..." Enter sets RetryPath, Esc clears
// PickerGoOn.
void ShowInvalidPathNotice();
// "Insert the disk that contains the other drivers into drive X." Esc clears
// PickerGoOn.
void ShowInsertDisksNotice(const char* path);

// Where an entered path's drive leads: selected, and a floppy (A: or B:) or
// a later drive; or not a drive, after the invalid-path notice.
enum class PathDrive { Invalid, Floppy, Fixed };
PathDrive CheckPathDrive(const char* path);

// The other-drivers entry of a device menu: asks for the path of what
// ("the digital drivers", "the MIDI drivers") until the drive is valid or the
// user cancels. Installs nothing and returns 0; WorkDir is current again.
int SelectOtherDriver(const char* what);
