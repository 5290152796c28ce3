// CP437 cells as text of the current locale, for the shell once the full
// screen is gone.
#pragma once

#include <cstdint>
#include <string>

// The character in the locale's encoding: UTF-8 when utf8, otherwise the
// locale's own character where it has one and the ASCII stand-in where not.
std::string Cp437ToLocaleText(uint8_t ch, bool utf8);

// Whether the current locale can carry the character (for a locale that is
// not UTF-8).
bool LocaleHasCharacter(char32_t ch);

// What the shell shows when the program has ended: rows 0 up to the row
// above the cursor (the whole screen, less blank rows at the end, when the
// cursor is parked below it), blanks at the ends of rows dropped, each row
// ended by a newline.
std::string ScreenTranscript(bool utf8);
