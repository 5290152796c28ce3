/*
 * Turns a driver's port ranges and its IRQ and DMA bit masks into lists of "$"-ended item texts,
 * and an item's text back into its number. The builders empty the caller's buffer and append item
 * by item; the first item that is refused ends the list. The reading functions rely on the
 * prefixes and number bases the builders write, so both sides must change together. Nothing is
 * kept between calls except the text in the caller's buffer.
 */
#include "setup/sound/port_list.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long kSerialBase = 0x6000;
constexpr long kParallelBase = 0x7000;
constexpr long kKindEnd = 0x1000;  // each kind spans 0x1000 values
constexpr int kItemTextMax = 32;

// Appends one item with its marker and "$" when it fits; false when not.
bool AppendItem(char* out, const char* item, bool isDefault) {
  const std::size_t used = std::strlen(out);
  const std::size_t length = std::strlen(item) + (isDefault ? std::strlen(kDefaultMark) : 0) + 1;
  // One byte stays free for the NUL. With 740 characters used, "IRQ 5$" makes 746 and fits; with
  // the default mark it would make 756, above 749, so the item is refused and out stays as it was.
  if (used + length > kItemListSize - 1) return false;
  std::strcat(out, item);
  if (isDefault) std::strcat(out, kDefaultMark);
  std::strcat(out, "$");
  return true;
}

// prefix, number in base (lower-case digits) and suffix into text, which
// holds kItemTextMax bytes. (A menu of 50 ports is built for every driver
// --check reads: without printf's parsing.)
void ItemText(char* text, const char* prefix, unsigned number, int base, const char* suffix) {
  char* end = text + kItemTextMax - 1;
  char* at = text;
  for (const char* p = prefix; *p && at < end; ++p) *at++ = *p;
  at = std::to_chars(at, end, number, base).ptr;
  for (const char* p = suffix; *p && at < end; ++p) *at++ = *p;
  *at = '\0';
}

// The item text of a port value and the number it stands for.
int16_t PortText(int16_t value, char* text) {
  const long v = value;
  // 0x6001 gives "COM1" and 1; 0x6010 gives "COM10" and 16, since the digits are hexadecimal.
  if (v >= kSerialBase && v < kSerialBase + kKindEnd) {
    ItemText(text, "COM", static_cast<unsigned>(v - kSerialBase), 16, "");
    return static_cast<int16_t>(v - kSerialBase);
  }
  if (v >= kParallelBase && v < kParallelBase + kKindEnd) {
    ItemText(text, "LPT", static_cast<unsigned>(v - kParallelBase), 16, "");
    return static_cast<int16_t>(v - kParallelBase);
  }
  // Negative words are the unsigned 16-bit address in hexadecimal.
  ItemText(text, "", static_cast<uint16_t>(value), 16, "h");
  return value;
}

int BuildBitList(char* out, unsigned mask, int bits, const char* label, int16_t defaultNumber) {
  out[0] = '\0';
  int count = 0;
  for (int n = 0; n < bits; ++n) {
    if ((mask & (1u << n)) == 0) continue;
    char item[kItemTextMax];
    ItemText(item, label, static_cast<unsigned>(n), 10, "");
    if (!AppendItem(out, item, n == defaultNumber)) break;
    ++count;
  }
  return count;
}

int16_t NumberAfter(const char* item, const char* label) {
  const std::size_t length = std::strlen(label);
  if (std::strncmp(item, label, length) != 0) return 0;
  // atoi stops at the blank before the default mark, so "IRQ 7 (Default)" gives 7.
  return static_cast<int16_t>(std::atoi(item + length));
}

}  // namespace

int BuildPortList(char* out, const PortRange* ranges, int16_t defaultPort) {
  out[0] = '\0';
  int count = 0;
  for (int r = 0; r < 3; ++r) {
    const PortRange& range = ranges[r];
    if (range.first == 0 || range.last == 0 || range.step == 0) continue;
    // value is a long, so a step past 32767 ends the loop instead of wrapping to a negative port.
    for (long value = range.first; value <= range.last && value <= INT16_MAX; value += range.step) {
      if (count == kPortListMax) return count;
      char item[kItemTextMax];
      // The default is compared with the reduced number: 1, not 0x6001, marks COM1.
      const int16_t number = PortText(static_cast<int16_t>(value), item);
      if (!AppendItem(out, item, number == defaultPort)) return count;
      ++count;
    }
  }
  return count;
}

long CountRangePorts(const PortRange* ranges) {
  long count = 0;
  for (int r = 0; r < 3; ++r) {
    const PortRange& range = ranges[r];
    // A step of 0 must be skipped: this loop has no item limit that would end it.
    if (range.first == 0 || range.last == 0 || range.step == 0) continue;
    for (long value = range.first; value <= range.last && value <= INT16_MAX; value += range.step)
      ++count;
  }
  return count;
}

int BuildIrqList(char* out, uint16_t irqMask, int16_t defaultIrq) {
  return BuildBitList(out, irqMask, 16, "IRQ ", defaultIrq);
}

int BuildDmaList(char* out, uint16_t dmaMask, int16_t defaultDma) {
  return BuildBitList(out, dmaMask, 8, "DMA Channel ", defaultDma);
}

int16_t PortItemNumber(const char* item) {
  const bool serial = std::strncmp(item, "COM", 3) == 0;
  const bool parallel = std::strncmp(item, "LPT", 3) == 0;
  const char* digits = serial || parallel ? item + 3 : item;
  // strtoul would take blanks, a sign or "0x" too: only hexadecimal digits count.
  unsigned long value = 0;
  // The scan ends at the "h" of an address, or at the blank before the default mark of a COM or
  // LPT item.
  for (const char* p = digits; *p != '\0'; ++p) {
    const char c = *p;
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;
    value = (value << 4 | static_cast<unsigned long>(digit)) & 0xFFFFu;
  }
  // Going through the unsigned word turns "8300h" into -32000, the same negative word PortText
  // makes that text from.
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

int16_t IrqItemNumber(const char* item) { return NumberAfter(item, "IRQ "); }

int16_t DmaItemNumber(const char* item) { return NumberAfter(item, "DMA Channel "); }
