// A driver file's first line and its header block, read from DIGI.DRV and
// MIDI.DRV as the pickers and the main-menu device lines read them.
#include <cstring>

#include "fuzz_support.h"
#include "setup/sound/device_line.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_file.h"
#include "setup/startup/main_menu_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Session session;
  const std::string bytes = fuzzsupport::Bytes(data, size);
  fuzzsupport::Work().Write("DIGI.DRV", bytes);
  fuzzsupport::Work().Write("MIDI.DRV", bytes);
  session.Run([&] {
    char description[64];
    std::memset(description, 'x', sizeof description);
    if (ReadDriverDescription(description, "DIGI.DRV") == 0 &&
        std::memchr(description, 0, sizeof description) == nullptr)
      __builtin_trap();  // the name must end inside its 64 bytes
    PortRange ranges[3];
    uint16_t irqMask = 0, dmaMask = 0;
    int16_t musicType = 0, port = 0, irq = 0, dma = 0;
    ActiveDeviceKind = kDeviceKindMusic;
    ReadDriverHeader(ranges, &irqMask, &dmaMask, &musicType, &port, &irq, &dma, "MIDI.DRV");
    ActiveDeviceKind = kDeviceKindNone;
    DecodeDriverHeader(data, static_cast<int>(size < kDriverHeaderSize ? size : kDriverHeaderSize));
    FormatDeviceLine(mainMenuStrings, 4, 1);
    FormatDeviceLine(mainMenuStrings, 5, 1);
  });
  return 0;
}
