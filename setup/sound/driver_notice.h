// The framed notices of the driver pickers: a window, word-wrapped text, and
// a wait for Enter (or Esc, where the notice offers it) that does not use the
// CPU. TextAttr and the cursor are as before afterwards.
#pragma once

#include <cstdint>

#include "setup/ui/windows.h"

constexpr int kCurrentAttr = -1;  // draw in the current TextAttr

// Shows text wrapped in textRect inside window (attr, or the current TextAttr
// for kCurrentAttr) and waits for Enter, or Enter or Esc when escCloses.
// Returns the key that closed it.
uint16_t ShowDriverNotice(const char* text, TextRect window, TextRect textRect, int attr,
                          bool escCloses);

// The warning that a driver file could not be copied into place (CopyFile
// has told why on standard error).
void ShowCopyFailedNotice();
