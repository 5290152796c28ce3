// The one-line entry field of the destination window.
#pragma once

struct FieldPosition {
  int row;
  int column;
};

// Shows initialText highlighted at position and reads a destination into
// buffer (kDestinationFieldMax + 1 bytes or more): Enter first takes the
// default, Backspace or Delete first clears it, an accepted character first
// replaces it. Letters, digits, the backslash and the colon are accepted, up
// to kDestinationFieldMax of them; Esc asks the exit question. A default
// longer than the field is cut to the field's length. prompt names the field
// in the recorded answers; a replay takes the step's text as if typed.
// Returns buffer.
char* EditDestinationField(char* buffer, const char* initialText, FieldPosition position,
                           const char* prompt);
