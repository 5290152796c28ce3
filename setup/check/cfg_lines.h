// SETUP.CFG as numbered lines, split by the program's own reader
// (CfgReadLine), with where each starts in the text and how long it really
// is, so a check can name the line setup reads a thing from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CfgFile;

struct CfgLines {
  std::vector<std::string> text;    // line i + 1 as CfgReadLine gives it
  std::vector<uint32_t> start;      // its offset in the file
  std::vector<uint32_t> rawLength;  // characters before its line end
  std::vector<bool> holdsNul;       // a NUL byte lies in it
};

// Every line of an open cfg, from the top; position is left at the end.
CfgLines ReadCfgLines(CfgFile* cfg);

// The index of the header line of the section CfgFindSection finds for name,
// or -1 when there is none. cfg's position is moved as CfgFindSection moves it.
long SectionHeaderLine(CfgFile* cfg, const CfgLines& lines, const char* name);

// The index after the last line of the section whose header is at header:
// the next line beginning with "[", or text.size().
std::size_t SectionEnd(const CfgLines& lines, std::size_t header);
