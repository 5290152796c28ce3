// The line interface's text helpers: lines broken between words to fit the
// terminal's width, and the comparisons that decide what has been said.
#pragma once

#include <string>
#include <vector>

// Each line of text (lines end with '\n'; a last one without gets one) broken
// between words so that no line is longer than width characters (UTF-8 counts
// a character once); the lines a break makes start with indent blanks. A word
// longer than the room is broken where the room ends.
std::string WrappedLines(const std::string& text, int width, int indent = 0);

// Whether text holds part, A-Z folded; an empty part is in every text.
bool HoldsFolded(const std::string& text, const std::string& part);

// Whether every word of title (A-Z folded, "the" left out) is in text, which
// adds two words at most: a status line that only repeats its menu's title.
bool SaysNoMore(const std::string& title, const std::string& text);

// "a, b and c".
std::string JoinedWords(const std::vector<std::string>& words, const char* last = " and ");
