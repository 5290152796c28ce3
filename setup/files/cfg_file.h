// The SETUP.CFG reader: the whole file is loaded into one far block, and the
// lookups (section header, key in a section, next raw line) work on that copy.
#pragma once

#include <cstdint>

// One open SETUP.CFG. The caller owns the record (a local variable) and fills
// in path before CfgOpen; text belongs to the record and CfgClose releases it.
// After CfgOpen the character at offset length of text is a CR, so every line
// search ends. Positions are unsigned so that a file of up to kCfgMaxLength
// bytes can be walked without the offsets wrapping.
struct CfgFile {
  uint16_t handle;
  char path[84];
  char* text;         // FarAlloc; null when not open
  uint16_t position;  // offset of the next line to read
  uint16_t length;    // characters of text that are file contents
};

// Longest file CfgOpen accepts: the copy plus its sentinel stays below 64 KB
// and the position after the last line still fits in 16 bits.
constexpr uint32_t kCfgMaxLength = 65534;
// Longest line handed out; the rest of a longer line is skipped.
constexpr int kCfgMaxLine = 511;

// 1 when the file was opened and read, 0 when it cannot be opened, cannot be
// read or is longer than kCfgMaxLength (nothing stays open or allocated then).
int CfgOpen(CfgFile* cfg);
// Closes the file and releases text; 1 when DOS closed the file.
int CfgClose(CfgFile* cfg);
// The next line, without its line end, into buf (at least 512 bytes); null
// when the text is used up. A line ends at CR LF, a bare CR or a bare LF.
char* CfgReadLine(CfgFile* cfg, char* buf);
// name when a line "[name..." exists (A-Z folded, name compared over its own
// length); position is then at the line after it. Null otherwise.
const char* CfgFindSection(CfgFile* cfg, const char* name);
// From position to the end of the section: the value of the first line that
// begins with key (everything after its first "="), into out; null when no
// line begins with key or that line has no "=".
char* CfgFindKey(CfgFile* cfg, const char* key, char* out);
// CfgFindSection, then CfgFindKey; every call starts from the top.
char* CfgGetValue(CfgFile* cfg, const char* section, const char* key, char* out);
