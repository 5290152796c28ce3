/*
 * Builds port, IRQ and DMA lists from ranges or bit masks and checks them item by item, then reads
 * numbers back out of single items. Each builder writes one text into the caller's buffer and
 * returns the item count; Items splits that text again, so count and contents are checked
 * separately. The limits on item count and 16-bit port values are tested apart from the ordinary
 * cases.
 */
#include "setup/sound/port_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "setup/sound/driver_table.h"

namespace {

// Items are numbered from 1. The item buffer is as large as a whole list, so a single item fits
// whatever its length.
std::vector<std::string> Items(const char* list) {
  std::vector<std::string> items;
  const int count = DollarListCount(list);
  for (int n = 1; n <= count; ++n) {
    char item[kItemListSize];
    DollarListItem(item, n, list);
    items.emplace_back(item);
  }
  return items;
}

// A range is first, last, step, and zeros fill the unused ones. The default is compared with the
// number shown, not the coded word: 0x6002 shows as COM2 and is matched by 2, while 0x220 is
// matched by 0x220.
struct PortCase {
  const char* name;
  PortRange ranges[3];
  int16_t defaultPort;
  std::vector<std::string> items;
};

TEST(PortList, RangesDefaultsAndKinds) {
  const PortCase cases[] = {
      {"addresses",
       {{0x210, 0x260, 0x10}, {0, 0, 0}, {0, 0, 0}},
       0x220,
       {"210h", "220h (Default)", "230h", "240h", "250h", "260h"}},
      {"serial", {{0x6001, 0x6004, 1}, {}, {}}, 2, {"COM1", "COM2 (Default)", "COM3", "COM4"}},
      {"parallel", {{0x7001, 0x7003, 1}, {}, {}}, 9, {"LPT1", "LPT2", "LPT3"}},
      {"three ranges in order, a range with a 0 skipped",
       {{0x330, 0x330, 1}, {0x300, 0, 0x10}, {0x6001, 0x6002, 1}},
       0x330,
       {"330h (Default)", "COM1", "COM2"}},
      {"a step that passes last stops before it",
       {{0x220, 0x250, 0x20}, {}, {}},
       0,
       {"220h", "240h"}},
      {"hexadecimal digits in lower case",
       {{0x6A, 0x6A, 1}, {0x700A, 0x700A, 1}, {}},
       10,
       {"6ah", "LPTa (Default)"}},
      {"negative words are high addresses", {{-16, -16, 1}, {}, {}}, -16, {"fff0h (Default)"}},
      {"no range at all", {{0, 0, 0}, {}, {}}, 0x220, {}},
  };
  for (const auto& c : cases) {
    char list[kItemListSize];
    // In the step case 0x220 and 0x240 fit, but 0x260 lies past the last value 0x250, so two items
    // remain.
    const int count = BuildPortList(list, c.ranges, c.defaultPort);
    EXPECT_EQ(Items(list), c.items) << c.name;
    EXPECT_EQ(count, static_cast<int>(c.items.size())) << c.name;
  }
}

TEST(PortList, StopsAtItsCapacities) {
  char list[kItemListSize];
  // 4095 serial ports declared: the list holds the first 50.
  const PortRange many[3] = {{0x6001, 0x6FFF, 1}, {}, {}};
  EXPECT_EQ(BuildPortList(list, many, 0), kPortListMax);
  std::vector<std::string> items = Items(list);
  ASSERT_EQ(items.size(), 50u);
  EXPECT_EQ(items.front(), "COM1");
  EXPECT_EQ(items.back(), "COM32");  // 50 in hexadecimal

  // The longest items there are (three hexadecimal digits, one number
  // marked in every kind) still leave 50 ports inside the 749 characters.
  const PortRange longest[3] = {{0x6F00, 0x6FFF, 1}, {0x7F00, 0x7F01, 1}, {0xF00, 0xF01, 1}};
  EXPECT_EQ(BuildPortList(list, longest, 0xF00), kPortListMax);
  EXPECT_LE(std::strlen(list), 749u);

  // A range whose next value would pass 0x7FFF ends instead of wrapping round.
  const PortRange top[3] = {{0x7FF0, 0x7FFF, 0x20}, {}, {}};
  // 0x7FF0 plus the step 0x20 is 0x8010, which a signed 16-bit word would hold as a negative
  // number, still below last.
  EXPECT_EQ(BuildPortList(list, top, 0), 1);
  const PortRange edge[3] = {{0x7FFE, 0x7FFF, 0xFF}, {0x7FFF, 0x7FFF, 1}, {}};
  // The comma operator builds the list before Items reads it.
  EXPECT_EQ(Items((BuildPortList(list, edge, 0), list)),
            (std::vector<std::string>{"LPTffe", "LPTfff"}));
}

TEST(PortList, IrqAndDmaMasks) {
  char list[kItemListSize];
  // 0x00A4 has bits 2, 5 and 7 set, and each set bit gives the IRQ of its own number.
  EXPECT_EQ(BuildIrqList(list, 0x00A4, 5), 3);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"IRQ 2", "IRQ 5 (Default)", "IRQ 7"}));
  EXPECT_EQ(BuildIrqList(list, 0x8001, 15), 2);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"IRQ 0", "IRQ 15 (Default)"}));
  EXPECT_EQ(BuildIrqList(list, 0, 5), 0);
  EXPECT_STREQ(list, "");

  // Bits 8-15 of the DMA mask name no channel.
  EXPECT_EQ(BuildDmaList(list, 0xFF0A, 3), 2);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"DMA Channel 1", "DMA Channel 3 (Default)"}));
  // Channels end at 7, so the default 9 matches none and the count is still 8.
  EXPECT_EQ(BuildDmaList(list, 0x00FF, 9), 8);
}

// Port items are read as hexadecimal, so COMa gives 10 and fff0h wraps to -16 in 16 bits. IRQ
// numbers are decimal: IRQ 15 gives 15.
TEST(PortList, NumbersReadBackFromItems) {
  struct {
    const char* item;
    int16_t port;
  } ports[] = {{"220h", 0x220}, {"220h (Default)", 0x220},
               {"COM3", 3},     {"LPT2 (Default)", 2},
               {"COMa", 10},    {"fff0h", -16},
               {"6ah", 0x6A}};
  for (const auto& p : ports) EXPECT_EQ(PortItemNumber(p.item), p.port) << p.item;

  EXPECT_EQ(IrqItemNumber("IRQ 5 (Default)"), 5);
  EXPECT_EQ(IrqItemNumber("IRQ 15"), 15);
  EXPECT_EQ(DmaItemNumber("DMA Channel 7"), 7);
  EXPECT_EQ(DmaItemNumber("DMA Channel 0 (Default)"), 0);
}

}  // namespace
