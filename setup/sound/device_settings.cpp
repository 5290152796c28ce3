/*
 * Words a device's saved settings by combining two sources: the installed driver's header decides
 * which settings are mentioned, and setupState supplies their values. Port text comes from the
 * port menu's own list, so both read alike.
 */
#include "setup/sound/device_settings.h"

#include <cstdio>
#include <string>

#include "setup/files/program_state.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_file.h"
#include "setup/sound/driver_table.h"
#include "setup/sound/port_list.h"

namespace {
// The port's item text as its menu shows it ("240h", "COM2"), without the
// default's mark; the address in hexadecimal when no range holds it.
std::string PortWords(const PortRange* ranges, int16_t port) {
  char items[kItemListSize];
  const int count = BuildPortList(items, ranges, 0);
  for (int n = 1; n <= count; ++n) {
    char item[kItemListSize];
    DollarListItem(item, n, items);
    if (PortItemNumber(item) == port) return item;
  }
  char text[16];
  // Going through uint16_t stops sign extension: port 8000h, held as -32768, prints "8000h", not
  // "ffff8000h".
  std::snprintf(text, sizeof text, "%xh", static_cast<unsigned>(static_cast<uint16_t>(port)));
  return text;
}
}  // namespace

std::string DeviceSettingsWords(int kind) {
  const bool sound = kind == kDeviceKindSound;
  PortRange ranges[3] = {};
  uint16_t irqMask = 0;
  uint16_t dmaMask = 0;
  // The null arguments skip the music type and defaults.
  if (ReadDriverHeader(ranges, &irqMask, &dmaMask, nullptr, nullptr, nullptr, nullptr,
                       sound ? "DIGI.DRV" : "MIDI.DRV") != 0)
    return "";
  const int16_t port = sound ? setupState.soundPort : setupState.musicPort;
  const int16_t irq = sound ? setupState.soundIrq : setupState.musicIrq;
  const int16_t dma = sound ? setupState.soundDma : setupState.musicDma;
  std::string words;
  if (CountRangePorts(ranges) > 0) words += ", port " + PortWords(ranges, port);
  // The mask is tested only for being nonzero; the saved IRQ is not checked against it.
  if (irqMask != 0) words += ", IRQ " + std::to_string(irq);
  if (dmaMask != 0) words += ", DMA channel " + std::to_string(dma);
  return words;
}
