// The built-in names of the video modes, memory modes and input devices,
// item n being selection number n. SETUP.CFG decides which numbers a menu
// offers; the texts always come from here.
#pragma once

extern const char* const videoModeNames;    // 9 names
extern const char* const memoryModeNames;   // 2 names
extern const char* const inputDeviceNames;  // 4 names
