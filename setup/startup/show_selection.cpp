#include <algorithm>
#include <cstring>

#include "setup/hardware/printers.h"
#include "setup/startup/main_menu_lines.h"
#include "setup/startup/program_init.h"

namespace {
constexpr int kFirstEntry = 1;
constexpr int kLastEntry = 7;
constexpr int kTextCapacity = 80;  // with its NUL
constexpr int kPortNameMax = 4;
// Ports above this are I/O addresses of the serial ports: 0x200 + 16 * n.
constexpr int kLargestPortNumber = 512;

// Appends at most max characters of text, stopping at the buffer's end.
void Append(char* buffer, const char* text, std::size_t max) {
  std::size_t at = std::strlen(buffer);
  for (std::size_t i = 0; i < max && text[i] && at < kTextCapacity - 1; ++i) buffer[at++] = text[i];
  buffer[at] = '\0';
}

// The selection ends at the line's 70th character; a shorter line ends it
// at its own end.
int LineWidth(const char* line) {
  return static_cast<int>(std::min<std::size_t>(std::strlen(line), kMainMenuLineWidth));
}
}  // namespace

const char* PortListFor(int entry) {
  return (entry == 6 || entry == 7) ? PrinterPortNames() : nullptr;
}

// Offset of the label's end: the first pair of blanks within the line's
// width, or width when there is none.
int LabelEnd(const char* line, int width) {
  for (int i = 0; i + 1 < width; ++i) {
    if (line[i] == ' ' && line[i + 1] == ' ') return i;
  }
  return width;
}

char* ClearSelection(char* lines, int entry) {
  char* line = StringListItem(lines, entry);
  if (!line) return lines;
  const int width = LineWidth(line);
  const int labelEnd = LabelEnd(line, width);
  std::memset(line + labelEnd, ' ', static_cast<std::size_t>(width - labelEnd));
  return lines;
}

char* ShowSelection(char* lines, int entry, int value, int port) {
  if (entry < kFirstEntry || entry > kLastEntry || value == 0) return lines;
  char* line = StringListItem(lines, entry);
  if (!line) return lines;
  const int width = LineWidth(line);
  ClearSelection(lines, entry);

  const char* name =
      value == kNotSelected ? "Not Selected" : StringListItem(entryStrings[entry], value);
  if (!name) return lines;

  char suffix[kTextCapacity] = "";
  if (value != kNotSelected) {
    if (const char* ports = PortListFor(entry)) {
      const int p = port <= kLargestPortNumber ? port : (port - kLargestPortNumber) / 16;
      Append(suffix, " (", 2);
      if (const char* portName = StringListItem(ports, p)) Append(suffix, portName, kPortNameMax);
      Append(suffix, ")", 1);
    }
  }

  // The label and the two blanks after it always stay, so that the next
  // selection finds the label's end again; a name too long for the rest is
  // cut, and the port after it is kept. (A line without a pair of blanks
  // has no label to keep.)
  const int labelEnd = LabelEnd(line, width);
  const int room = labelEnd < width ? std::max(width - labelEnd - 2, 0) : width;
  const int suffixLength = static_cast<int>(std::strlen(suffix));
  const int nameRoom = std::max(room - suffixLength, 0);
  char text[kTextCapacity] = "";
  Append(text, name, static_cast<std::size_t>(nameRoom));
  Append(text, suffix, kTextCapacity);

  // Flush with the end of the line.
  const int length = std::min(static_cast<int>(std::strlen(text)), room);
  std::memcpy(line + width - length, text, static_cast<std::size_t>(length));
  return lines;
}
