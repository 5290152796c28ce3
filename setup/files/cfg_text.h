// How words and numbers of SETUP.CFG are read, as the DOS program's C library
// read them. Section names, keys, setup types and command-line switches all
// compare the same way.
#pragma once

#include <cstdint>

// The text begins with word, letters A-Z folded (no other characters); only
// the length of word is compared, so a longer text that begins with it
// matches.
bool BeginsWithFolded(const char* text, const char* word);

// atoi on a 16-bit int: blanks and tabs skipped, an optional sign, then digits
// up to the first other character, wrapping as 16-bit arithmetic does; a text
// without digits gives 0.
int16_t DecimalValue(const char* text);

// strtol on a 32-bit long: blanks and tabs skipped, an optional sign, then
// digits up to the first other character; a value beyond the 32-bit range
// stops at INT32_MAX or INT32_MIN, as strtol does. No digits give 0.
int32_t LongDecimalValue(const char* text);
