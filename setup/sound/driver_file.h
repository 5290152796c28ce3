// What setup reads from a driver file (.DRV): its first line, which names the
// device, and the header block at offsets 156-195 with the ports, IRQs and DMA
// channels the driver can use and the ones it prefers.
#pragma once

#include <cstdint>

constexpr int kDosCannotOpen = 4;
constexpr int kDriverHeaderSize = 196;  // bytes of the file setup reads

// A run of ports: first, first + step, ... up to last. A range whose first,
// last or step is 0 is not used.
struct PortRange {
  int16_t first;
  int16_t last;
  uint8_t step;
};

struct DriverHeader {
  PortRange ranges[3];  // offsets 156, 162, 168: first, last, step, 1 spare byte
  uint16_t irqMask;     // 174: bit n = IRQ n
  uint16_t dmaMask;     // 176: bit n = DMA channel n (0-7)
  int16_t defaultPort;  // 178
  int16_t defaultIrq;   // 180
  int16_t defaultDma;   // 182
  int16_t musicType;    // 192: 0 = an interface driver that names no synthesizer
};

// The header fields of the first kDriverHeaderSize bytes of a driver file
// (little-endian). A file shorter than that reads as if padded with zero
// bytes: its missing ranges are unused, its masks, defaults and type 0.
DriverHeader DecodeDriverHeader(const uint8_t* bytes, int size);

// The driver's first line, at most 63 characters, with every trailing
// character that is no letter or digit cut off, into out (64 bytes). 0 when
// read, kDosCannotOpen when the file cannot be opened (out unchanged). The
// file is opened for update, as the product's own loader does; a read-only file,
// which DOS refuses for update, is read as it is.
int ReadDriverDescription(char* out, const char* file);

// Fills every destination that is not null from the file's header; musicType
// only while ActiveDeviceKind is kDeviceKindMusic (the music picker). 0 when read,
// kDosCannotOpen when the file cannot be opened (nothing filled).
int ReadDriverHeader(PortRange* ranges, uint16_t* irqMask, uint16_t* dmaMask, int16_t* musicType,
                     int16_t* defaultPort, int16_t* defaultIrq, int16_t* defaultDma,
                     const char* file);
