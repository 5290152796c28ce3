#include "setup/sound/device_line.h"

#include <cstring>

#include "setup/base/string_list.h"
#include "setup/files/program_state.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_file.h"
#include "setup/sound/driver_table.h"

namespace {

constexpr int kLineWidth = 70;

void CopyText(char* out, const char* text) { std::strcpy(out, text); }

void TableItem(char* out, const DriverTable* table, int selection) {
  if (table != nullptr) DollarListItem(out, selection, table->descriptions);
}

void SoundDeviceName(char* out, int selection) {
  if (selection == -1) {
    CopyText(out, "No Sound");
  } else if (ReadDriverDescription(out, "DIGI.DRV") != 0) {
    TableItem(out, productInfo.digitalDrivers, selection);
  }
}

void MusicDeviceName(char* out, int selection) {
  int16_t musicType = 0;
  if (selection == -1) {
    CopyText(out, "No Sound");
  } else if (ReadDriverHeader(nullptr, nullptr, nullptr, &musicType, nullptr, nullptr, nullptr,
                              "MIDI.DRV") == 0) {
    // An interface driver does not name the synthesizer behind it.
    if (musicType != 0) {
      ReadDriverDescription(out, "MIDI.DRV");
    } else if (selection == 40) {
      CopyText(out, "MT-32/LAPC-1 or compatible");
    } else if (selection == 41) {
      CopyText(out, "General MIDI device");
    } else {
      CopyText(out, "Unknown MIDI device");
    }
  } else {
    TableItem(out, productInfo.midiDrivers, selection);
  }
}

}  // namespace

char* FormatDeviceLine(char* menuLines, int itemNumber, int selection) {
  char* line = StringListItem(menuLines, itemNumber);
  if (line == nullptr) return menuLines;
  int width = static_cast<int>(std::strlen(line));
  if (width > kLineWidth) width = kLineWidth;

  // The label ends at the first pair of blanks; what follows is the name's.
  // The pair itself stays blank so that the next call finds the label's end
  // again: a longer name is cut rather than written over the label.
  int room = width;
  char* pair = std::strstr(line, "  ");
  if (pair != nullptr && pair - line < width) {
    const int labelEnd = static_cast<int>(pair - line);
    std::memset(pair, ' ', static_cast<size_t>(width - labelEnd));
    room = width - labelEnd - 2;
    if (room < 0) room = 0;
  }

  ActiveDeviceKind = static_cast<int16_t>(itemNumber);
  char text[kDollarItemMax + 1] = "";
  if (selection == 0) {
    CopyText(text, "Standard PC Internal Speaker");
  } else if (itemNumber == kDeviceKindSound) {
    SoundDeviceName(text, selection);
  } else if (itemNumber == kDeviceKindMusic) {
    MusicDeviceName(text, selection);
  }

  int length = static_cast<int>(std::strlen(text));
  if (length > room) length = room;
  std::memcpy(line + width - length, text, static_cast<size_t>(length));
  ActiveDeviceKind = kDeviceKindNone;
  return menuLines;
}
