// The edges of the program: the command-line switches, the start-up banner,
// the title box and the single way out.
#pragma once

#include <cstdint>

// Ends the program with exit status 0. With a message: the DOS colour, a
// cleared screen, the message on row 1 and nothing saved. Without: the
// configuration is saved first (WriteConfiguration).
[[noreturn]] void ExitToDos(const char* message);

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
