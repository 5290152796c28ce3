// A device's settings in words, for the line interface's reading of a
// sound or music line once its picker is done.
#pragma once

#include <string>

// ", port 240h, IRQ 10, DMA channel 7": the port, IRQ and DMA channel saved
// for kind (kDeviceKindSound or kDeviceKindMusic), each only where the
// driver in the current directory declares a choice of it (a port range, an
// IRQ or DMA mask); empty without a driver.
std::string DeviceSettingsWords(int kind);
