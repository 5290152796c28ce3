// The item lists of the port, IRQ and DMA menus, built from what a driver's
// header declares, and the numbers read back from their items.
//
// Port values name three kinds of port: 0x6000-0x6FFF serial ports ("COM" and
// value - 0x6000 in hexadecimal), 0x7000-0x7FFF parallel ports ("LPT" and
// value - 0x7000), anything else an I/O address (the value in hexadecimal and
// "h"). Hexadecimal is lower case without leading zeros. The number an item
// stands for is the value less 0x6000 or 0x7000, or the address.
#pragma once

#include <cstdint>

#include "setup/sound/driver_file.h"

constexpr int kItemListSize = 750;  // 749 characters of items and "$", and the NUL
constexpr int kPortListMax = 50;    // ports one list holds
constexpr const char* kDefaultMark = " (Default)";

// Each builder writes a DollarList into out (kItemListSize bytes) and returns
// its item count; the item whose number is the default gets kDefaultMark.
// Items that no longer fit (more than kPortListMax ports, or text beyond 749
// characters) are left out with all that follow.

// The three ranges in order, ascending within each: first, first + step, ...
// while the value is not above last (signed). A range whose first, last or
// step is 0 is skipped; a range stops where the next value would leave the
// 16-bit range.
int BuildPortList(char* out, const PortRange* ranges, int16_t defaultPort);
// The number of ports the three ranges give, with no limit: above what
// BuildPortList returns when the list does not hold them all.
long CountRangePorts(const PortRange* ranges);
// "IRQ n" for each bit n (0-15) set in the mask, ascending.
int BuildIrqList(char* out, uint16_t irqMask, int16_t defaultIrq);
// "DMA Channel n" for each bit n (0-7) set in the mask, ascending.
int BuildDmaList(char* out, uint16_t dmaMask, int16_t defaultDma);

// The number a port item stands for: after "COM" or "LPT", the hexadecimal
// number that follows; otherwise the text up to its "h" read as hexadecimal.
int16_t PortItemNumber(const char* item);
// The decimal number after "IRQ " or "DMA Channel ", marked default or not.
int16_t IrqItemNumber(const char* item);
int16_t DmaItemNumber(const char* item);
