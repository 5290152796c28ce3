// The edges of the program: the command-line switches, the start-up banner,
// the title box and the single way out.
#pragma once

#include <cstdint>

// Ends the program. With a message (a fatal error): the DOS colour, a
// cleared screen, the message on row 1, nothing saved and exit status 1.
// Without: the configuration is saved first (WriteConfiguration) and the
// status is 0 (1 when the save itself ends in Quit in the critical-error
// box, which comes back here). When the current directory is on a CD-ROM
// (setup started there with the Install switch, and the install did not
// complete) nothing can be saved: kCannotSaveReadOnly is shown and the
// status is 2.
[[noreturn]] void ExitToDos(const char* message);

// ExitToDos with a message and the exit status to end with.
[[noreturn]] void ExitToDosWithStatus(const char* message, int status);

constexpr const char* kCannotSaveReadOnly =
    "ERROR:  The selections cannot be saved on a read-only drive.";

// The first command-line argument (1 and up) that begins with word, A-Z
// folded; null when none does.
char* FindSwitch(const char* word);

// The two banner lines written the way DOS prints them, then, where a
// terminal shows them, a pause until the seconds count has advanced by two.
void ShowBanner();

// The title box over rows 1 to 6, with productName on row 5.
void ShowTitle();

// The clock of the banner's pause: now gives the time of day in whole
// seconds, nap sleeps a little while. Null restores the system clock; tests
// pass a clock of their own so the pause costs no time.
using BannerNow = uint32_t (*)();
using BannerNap = void (*)();
void SetBannerClock(BannerNow now, BannerNap nap);

// Forgets that a save at exit is under way.
void ResetExitToDos();
