// The message box near the bottom of the screen: two centred lines and one
// key. Every message, warning and question of the program goes through it.
#pragma once

#include <cstdint>

#include "setup/ui/windows.h"

struct PromptBoxState {
  TextRect PromptRect = {19, 7, 22, 73};
};
extern PromptBoxState promptBoxState;
extern TextRect& PromptRect;

// Shows line 1 (yellow) and line 2 (bright white) on the background of attr,
// waits for a key and blanks the box to BackAttr. A null line shows nothing.
// TextAttr and the cursor are as before.
uint16_t PromptBox(const char* line1, const char* line2, int attr);

// PromptBox until the key is Enter; Esc first runs NoticeEscapeRoutine.
void ShowNotice(const char* line1, const char* line2, int attr);

// The exit question asked on Esc in a notice (ConfirmExit, registered at
// start-up). Null: Esc shows the notice again like any other key.
// Set by the floor above for the notice at hand: a routine pointer, kept
// apart from the record.
extern void (*NoticeEscapeRoutine)();

// The box in its first place, and no exit question.
void ResetPromptBoxState();
