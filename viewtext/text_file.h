// A text file read the way a DOS program's text-mode stream reads it.
#pragma once

#include <cstddef>

#include "viewtext/text_convert.h"

// How much of the file one read takes. Writes of this size also let the kernel keep a copy in
// large page-cache pages.
constexpr std::size_t kTextBlockSize = 1024 * 1024;

// Where in TextBlock::read a block's bytes go: one cache line in, so that the read lands on an
// aligned address (an unaligned one makes the kernel's copy slow) and a CR held from the last
// block fits in front of it.
constexpr std::size_t kTextReadOffset = 64;

// The bytes one block is read into and the text it becomes.
struct TextBlock {
  alignas(64) char read[kTextReadOffset + kTextBlockSize + kNewlineSlack];
  alignas(64) char text[1 + kTextBlockSize + kNewlineSlack];
};

struct TextFile {
  int fd = -1;
  bool ended = false;   // a Ctrl-Z, the end of the file or a read error was met
  bool heldCr = false;  // a CR ended the last block: the next byte tells whether it is a newline
};

// Opens name for reading; false when it cannot be opened (a directory cannot be, as under DOS).
bool TextOpen(TextFile* file, const char* name);

// Reads up to kTextBlockSize bytes of the file and turns them into text in block->text: CR LF
// becomes "\n" and a Ctrl-Z ends the text for good; a CR not followed by LF stays a CR (also at
// the end of the file and before a Ctrl-Z), and a bare LF is passed on. Returns how many
// characters of text block->text holds, 0 only at the end of the text. A NUL byte of the file is
// text like any other.
std::size_t TextReadBlock(TextFile* file, TextBlock* block);

void TextClose(TextFile* file);
