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

char* ClearSelection(char* lines, int entry) {
  char* line = StringListItem(lines, entry);
  if (!line) return lines;
  const int width = LineWidth(line);
  for (int i = 0; i + 1 < width; ++i) {
    if (line[i] == ' ' && line[i + 1] == ' ') {
      std::memset(line + i, ' ', static_cast<std::size_t>(width - i));
      break;
    }
  }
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

  char text[kTextCapacity] = "";
  Append(text, name, kTextCapacity);
  if (value != kNotSelected) {
    if (const char* ports = PortListFor(entry)) {
      const int p = port <= kLargestPortNumber ? port : (port - kLargestPortNumber) / 16;
      Append(text, " (", 2);
      if (const char* portName = StringListItem(ports, p)) Append(text, portName, kPortNameMax);
      Append(text, ")", 1);
    }
  }

  // Flush with the end of the line; a text longer than the line keeps its
  // first characters and fills the line.
  const int length = std::min(static_cast<int>(std::strlen(text)), width);
  std::memcpy(line + width - length, text, static_cast<std::size_t>(length));
  return lines;
}
