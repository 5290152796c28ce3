// A text file read the way a DOS program's text-mode stream reads it.
#pragma once

#include <cstddef>
#include <cstdio>

struct TextFile {
    std::FILE* stream = nullptr;
    bool ended = false;  // a Ctrl-Z, the end of the file or a read error was met
};

// Opens name for reading; false when it cannot be opened (a directory cannot be, as under DOS).
bool TextOpen(TextFile& file, const char* name);

// Reads at most size - 1 characters into buffer, stopping after a newline, and returns how many
// were read (0 at the end of the text). The buffer is NUL-terminated, but the count is the length:
// a NUL byte of the file is text like any other.
std::size_t TextReadLine(TextFile& file, char* buffer, std::size_t size);

void TextClose(TextFile& file);
