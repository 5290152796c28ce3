/*
 * Builds the main menu's label list at compile time as one packed block of bytes, and keeps a
 * writable copy for the run to edit. Callers reach that copy through a fixed pointer, and a reset
 * copies the pristine bytes back over it.
 */
#include "setup/startup/main_menu_lines.h"

#include <cstddef>

#include "setup/base/module_state.h"
#include "setup/hardware/builtin_list.h"

namespace {
constexpr const char* kLabels[kMainMenuEntries] = {
    "Graphics Mode",
    "Memory Mode",
    "Input Device",
    "Sound (Digital) Device",
    "Music (MIDI) Device",
    "Primary Printer",
    "Secondary Printer",
    "Create Program Group in Windows",
    "Install",
    "Save the Configuration and Exit",
};

constexpr std::size_t Length(const char* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Two count bytes, nine padded lines of 70 plus a terminator, then the last label and its own: 2 +
// 9 * 71 + 31 + 1 = 673.
constexpr std::size_t kLinesSize =
    2 + (kMainMenuEntries - 1) * (kMainMenuLineWidth + 1) + Length(kLabels[9]) + 1;

constexpr BuiltInList<kLinesSize> BuildLines() {
  BuiltInList<kLinesSize> list{};
  list.bytes[0] = kMainMenuEntries;
  list.bytes[1] = 0;
  std::size_t at = 2;
  for (int entry = 0; entry < kMainMenuEntries; ++entry) {
    const std::size_t length = Length(kLabels[entry]);
    // Equal widths put entry n at offset 2 + (n - 1) * 71, so entry 4 starts at 215; a label over
    // 70 characters would be cut.
    const std::size_t width = entry < kMainMenuEntries - 1 ? kMainMenuLineWidth : length;
    for (std::size_t i = 0; i < width; ++i) list.bytes[at++] = i < length ? kLabels[entry][i] : ' ';
    list.bytes[at++] = '\0';
  }
  return list;
}

constexpr BuiltInList<kLinesSize> kPristineLines = BuildLines();
// The lines as the run has edited them.
struct MainMenuLinesState {
  BuiltInList<kLinesSize> lines = kPristineLines;
};
MainMenuLinesState state;

// Same order as kLabels, one help text for each entry.
constexpr auto kHelp = MakeBuiltInList(
    "Choose video graphics card currently installed", "Select installed memory types",
    "Choose input device (mouse, joystick, etc.) currently installed",
    "Choose the appropriate sound (digital) device", "Select the appropriate music (MIDI) device",
    "Select the printer currently installed on your computer",
    "Select second printer type installed on your computer",
    "Make DOS product runnable in the Windows environment",
    "Install application using currently entered setup information",
    "Save the configuration and exit to DOS");
}  // namespace

char* const mainMenuStrings = state.lines.bytes;
const char* const mainMenuHelp = kHelp.bytes;

// Assigns in place, so mainMenuStrings stays valid.
void ResetMainMenuLines() { state = {}; }
const ModuleReset kReset(ResetMainMenuLines);
