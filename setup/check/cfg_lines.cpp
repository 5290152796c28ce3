/*
 * Splits the open file into parallel vectors, one entry per line, and finds sections as indexes
 * into them. Line starts rise through the file, so the offset a section search leaves can be
 * turned back into an index by binary search.
 */
#include "setup/check/cfg_lines.h"

#include <algorithm>
#include <cstring>

#include "setup/files/cfg_file.h"

CfgLines ReadCfgLines(CfgFile* cfg) {
  CfgLines lines;
  char buffer[kCfgMaxLine + 1];
  cfg->position = 0;
  for (;;) {
    const uint32_t start = cfg->position;
    if (!CfgReadLine(cfg, buffer)) break;
    uint32_t end = start;
    while (cfg->text[end] != '\r' && cfg->text[end] != '\n') ++end;
    // This copy ends at the first NUL, while rawLength runs on to the line end.
    lines.text.emplace_back(buffer);
    lines.start.push_back(start);
    lines.rawLength.push_back(end - start);
    lines.holdsNul.push_back(std::memchr(cfg->text + start, '\0', end - start) != nullptr);
  }
  return lines;
}

namespace {

// The index of the line that starts at offset position (the line after one
// just read), or text.size() past the end.
std::size_t LineAt(const CfgLines& lines, uint32_t position) {
  const auto at = std::lower_bound(lines.start.begin(), lines.start.end(), position);
  return static_cast<std::size_t>(at - lines.start.begin());
}

}  // namespace

long SectionHeaderLine(CfgFile* cfg, const CfgLines& lines, const char* name) {
  if (!CfgFindSection(cfg, name)) return -1;
  return static_cast<long>(LineAt(lines, cfg->position)) - 1;
}

std::size_t SectionEnd(const CfgLines& lines, std::size_t header) {
  std::size_t i = header + 1;
  while (i < lines.text.size() && lines.text[i].rfind('[', 0) != 0) ++i;
  return i;
}
