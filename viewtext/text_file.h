// A text file read the way a DOS program's text-mode stream reads it.
#pragma once

#include <cstddef>

// How much of the file one read takes.
constexpr std::size_t TextBlockSize = 256 * 1024;

// The bytes the search for CR and Ctrl-Z takes at a time; it may read that many past the block.
constexpr std::size_t TextSearchWidth = 16;

// The buffer TextReadBlock converts into: one block, the room for a CR carried from the last one
// in front of it, and the bytes the search may read past its end.
constexpr std::size_t TextBufferSize = 1 + TextBlockSize + TextSearchWidth;

struct TextFile {
  int fd = -1;
  bool ended = false;   // a Ctrl-Z, the end of the file or a read error was met
  bool heldCr = false;  // a CR ended the last block: the next byte tells whether it is a newline
};

// Opens name for reading; false when it cannot be opened (a directory cannot be, as under DOS).
bool TextOpen(TextFile& file, const char* name);

// Reads up to TextBlockSize bytes of the file into buffer and turns them into text there: CR LF
// becomes "\n" and a Ctrl-Z ends the text for good; a CR not followed by LF stays a CR (also at
// the end of the file and before a Ctrl-Z), and a bare LF is passed on. Returns how many
// characters of text the buffer holds, 0 only at the end of the text. A NUL byte of the file is
// text like any other.
std::size_t TextReadBlock(TextFile& file, char (&buffer)[TextBufferSize]);

void TextClose(TextFile& file);
