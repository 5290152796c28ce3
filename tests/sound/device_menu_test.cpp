// The device menus: where they start (the installed device, the saved port,
// IRQ and DMA channel, else the default), how they are laid out, and their
// key loop's Esc.
#include "setup/sound/device_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "setup/pc/keyboard.h"
#include "setup/sound/port_list.h"
#include "setup/sound/port_menus.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace soundtest;

class DeviceMenuTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    ClearDriverTable(&digital);
    std::strcpy(digital.descriptions,
                "Eight Bit Card$Sixteen Bit Card$Standard PC Internal Speaker$No Sound$");
    digital.listCount = 4;
    ClearDriverTable(&music);
    std::strcpy(music.descriptions,
                "General MIDI device$MT-32/LAPC-1 or compatible$FM Card$No Sound$");
    music.listCount = 4;
  }
  void TearDown() override {
    FreePortLists();
    SoundFixture::TearDown();
  }
  // The position the menu over table starts on, for the picker of kind.
  int Start(int kind, const DriverTable& table) {
    ActiveDeviceKind = static_cast<int16_t>(kind);
    ListMenu* menu = CreateDeviceMenu("t", 9, table.descriptions, table.listCount, "s",
                                      DeviceMenuStart::InstalledDevice);
    PreselectDeviceItem(menu);
    const int current = menu->current;
    FreeListMenu(menu);
    return current;
  }
};

TEST_F(DeviceMenuTest, DeviceMenusStartOnTheInstalledDevice) {
  struct Case {
    const char* name;
    int kind;
    int16_t selection;
    const char* driver;  // first line of the installed file, null for none
    int start;
  };
  const Case cases[] = {
      {"the driver's description", kDeviceKindSound, 1, "Sixteen Bit Card", 2},
      {"a description that keeps a full stop matches nothing", kDeviceKindSound, 1,
       "Sixteen Bit Card.", 2},
      {"a description no entry has", kDeviceKindSound, 1, "Other Card", 1},
      {"no driver: the speaker", kDeviceKindSound, 0, nullptr, 3},
      {"no driver: no sound", kDeviceKindSound, -1, nullptr, 4},
      {"a driver file wins over the selection", kDeviceKindSound, -1, "Eight Bit Card", 1},
      {"no driver and a driver selection", kDeviceKindSound, 1, nullptr, 1},
      {"music 40 whatever the file says", kDeviceKindMusic, 40, "UART MIDI", 2},
      {"music 41", kDeviceKindMusic, 41, nullptr, 1},
      {"music by the file", kDeviceKindMusic, 12, "FM Card", 3},
      {"music without a file: no sound", kDeviceKindMusic, -1, nullptr, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const char* file = c.kind == kDeviceKindSound ? "DIGI.DRV" : "MIDI.DRV";
    work.Clear();
    if (c.driver != nullptr) work.Write(file, std::string(c.driver) + "\r\n");
    (c.kind == kDeviceKindSound ? setupState.soundDevice : setupState.musicDevice) = c.selection;
    EXPECT_EQ(Start(c.kind, c.kind == kDeviceKindSound ? digital : music), c.start);
  }
}

TEST_F(DeviceMenuTest, PortIrqAndDmaMenusStartOnTheSavedValue) {
  const PortRange ranges[3] = {{0x210, 0x260, 0x10}, {}, {}};
  PortItems = static_cast<char*>(NearAlloc(kItemListSize));
  const int count = BuildPortList(PortItems, ranges, 0x220);
  ActiveDeviceKind = kDeviceKindSound;
  auto portStart = [&] {
    ListMenu* menu = CreateDeviceMenu("t", 9, PortItems, count, "s", DeviceMenuStart::SavedPort);
    PreselectDeviceItem(menu);
    const int current = menu->current;
    FreeListMenu(menu);
    return current;
  };
  setupState.soundPort = 0x250;
  work.Write("DIGI.DRV", "Eight Bit Card\r\n");
  // The saved port counts only when the driver did not change.
  work.Write("DIGI.OLD", "Eight Bit Card\r\n");
  EXPECT_EQ(portStart(), 5);
  work.Write("DIGI.OLD", "Sixteen Bit Card\r\n");
  EXPECT_EQ(portStart(), 2);  // 220h (Default)
  work.Clear();
  work.Write("DIGI.DRV", "Eight Bit Card\r\n");
  EXPECT_EQ(portStart(), 2);

  // IRQ and DMA: the saved number, whatever the driver; else the default;
  // else the first item.
  IrqItems = static_cast<char*>(NearAlloc(kItemListSize));
  auto irqStart = [&](uint16_t mask, int16_t defaultIrq) {
    const int n = BuildIrqList(IrqItems, mask, defaultIrq);
    ListMenu* menu = CreateDeviceMenu("t", 9, IrqItems, n, "s", DeviceMenuStart::SavedIrq);
    PreselectDeviceItem(menu);
    const int current = menu->current;
    FreeListMenu(menu);
    return current;
  };
  setupState.soundIrq = 7;
  EXPECT_EQ(irqStart(0x00A4, 5), 3);
  setupState.soundIrq = 10;
  EXPECT_EQ(irqStart(0x00A4, 5), 2);
  EXPECT_EQ(irqStart(0x00A4, 9), 1);

  DmaItems = static_cast<char*>(NearAlloc(kItemListSize));
  const int dmaCount = BuildDmaList(DmaItems, 0x00EB, 0);
  setupState.musicDma = 6;
  ActiveDeviceKind = kDeviceKindMusic;
  ListMenu* menu = CreateDeviceMenu("t", 9, DmaItems, dmaCount, "s", DeviceMenuStart::SavedDma);
  PreselectDeviceItem(menu);
  EXPECT_EQ(menu->current, 5);  // channels 0 1 3 5 6 7
  FreeListMenu(menu);
}

TEST_F(DeviceMenuTest, LayoutStatusLineAndScrolling) {
  // Twelve ports: the menu shows ten, and a saved port near the end puts the
  // last page in view.
  const PortRange ranges[3] = {{0x200, 0x2B0, 0x10}, {}, {}};
  PortItems = static_cast<char*>(NearAlloc(kItemListSize));
  const int count = BuildPortList(PortItems, ranges, 0);
  ASSERT_EQ(count, 12);
  work.Write("DIGI.DRV", "Card\r\n");
  work.Write("DIGI.OLD", "Card\r\n");
  setupState.soundPort = 0x2A0;
  ActiveDeviceKind = kDeviceKindSound;
  ListMenu* menu =
      CreateDeviceMenu(" Select the sound (digital) port ", 9, PortItems, count,
                       "Select the sound (digital) I/O port address", DeviceMenuStart::SavedPort);
  EXPECT_EQ(testsupport::TrimRight(testsupport::Row(24)),
            " Select the sound (digital) I/O port address");
  EXPECT_EQ(VideoCells[24][60].attr, 0x70);
  PreselectDeviceItem(menu);
  EXPECT_EQ(menu->current, 11);
  EXPECT_EQ(menu->first, 3);
  EXPECT_EQ(menu->visible, 10);
  // Half the longest of title (33), key line (28) and items: 16.
  EXPECT_EQ(menu->rect.left, 37 - 16);
  EXPECT_EQ(menu->rect.right, 41 + 16);
  EXPECT_EQ(menu->rect.bottom, 9 + 10 + 3);

  // Drawn through the list menu's hooks; the current item highlighted.
  PickerGoOn = 1;
  keys.Add({Key::Down, Key::Enter});
  EXPECT_EQ(RunListMenu(menu, 0), 12);
  const auto& shown = keys.seen.at(0);
  EXPECT_EQ(testsupport::Trimmed(
                testsupport::RowText(shown, 10, menu->rect.left + 1, menu->rect.right - 1)),
            "220h");
  EXPECT_EQ(testsupport::Trimmed(
                testsupport::RowText(shown, 18, menu->rect.left + 1, menu->rect.right - 1)),
            "2a0h");
  EXPECT_EQ(shown[18][menu->rect.left + 2].attr, HighlightAttr);
  FreeListMenu(menu);
}

TEST_F(DeviceMenuTest, EscEndsTheKeyLoopAndThePicker) {
  ActiveDeviceKind = kDeviceKindSound;
  PickerGoOn = 1;
  ListMenu* menu =
      CreateDeviceMenu("t", 9, digital.descriptions, 4, "s", DeviceMenuStart::InstalledDevice);
  keys.Add({Key::Down, Key::Esc});
  EXPECT_EQ(RunListMenu(menu, 0), 0);
  EXPECT_EQ(PickerGoOn, 0);
  // A picker that no longer goes on reads no key at all.
  EXPECT_EQ(RunListMenu(menu, 0), 0);
  PickerGoOn = 1;
  // An empty menu chooses position 1 with Enter.
  ListMenu* empty = CreateDeviceMenu("t", 9, "", 0, "s", DeviceMenuStart::InstalledDevice);
  keys.Add(Key::Enter);
  EXPECT_EQ(RunListMenu(empty, 0), 1);
  FreeListMenu(empty);
  FreeListMenu(menu);
}

TEST_F(DeviceMenuTest, AClickOnAnEntryChoosesIt) {
  ActiveDeviceKind = kDeviceKindSound;
  PickerGoOn = 1;
  ListMenu* menu =
      CreateDeviceMenu("t", 9, digital.descriptions, 4, "s", DeviceMenuStart::InstalledDevice);
  keys.AddClick(menu->rect.top, menu->rect.left + 5);      // the frame: nothing
  keys.AddClick(menu->rect.top + 3, menu->rect.left + 5);  // entry 3
  EXPECT_EQ(RunListMenu(menu, 0), 3);
  EXPECT_EQ(keys.mouseAccepted, (std::vector<bool>{true, true}));
  EXPECT_FALSE(keyboardState.mouseAccepted);
  FreeListMenu(menu);
}

// Each menu shows its own list: two device menus over different lists at
// once, and a plain menu opened while a picker runs, which draws its texts
// and gives its item number as any plain menu does.
TEST_F(DeviceMenuTest, EachMenuShowsItsOwnList) {
  ActiveDeviceKind = kDeviceKindSound;
  PickerGoOn = 1;
  ListMenu* devices =
      CreateDeviceMenu("t", 2, digital.descriptions, 4, "s", DeviceMenuStart::InstalledDevice);
  ListMenu* cards =
      CreateDeviceMenu("u", 12, music.descriptions, 4, "s", DeviceMenuStart::InstalledDevice);
  DrawListMenu(devices);
  DrawListMenu(cards);
  auto entry = [](const testsupport::Screen& s, const ListMenu* menu, int line) {
    return testsupport::Trimmed(
        testsupport::RowText(s, menu->rect.top + line, menu->rect.left + 1, menu->rect.right - 1));
  };
  const auto both = testsupport::Snapshot();
  EXPECT_EQ(entry(both, devices, 1), "Eight Bit Card");
  EXPECT_EQ(entry(both, devices, 4), "No Sound");
  EXPECT_EQ(entry(both, cards, 1), "General MIDI device");
  EXPECT_EQ(entry(both, cards, 3), "FM Card");

  std::string texts(2, '\0');
  texts[0] = 2;
  texts += std::string("Alpha") + '\0' + "Beta" + '\0';
  int16_t choices[] = {2, 2, 1};
  ListMenu* plain = CreateListMenu(" Plain ", 9, choices, texts.c_str(), nullptr);
  keys.Add({Key::Down, Key::Enter});
  EXPECT_EQ(RunListMenu(plain, 0), 1);
  EXPECT_EQ(entry(keys.seen.at(0), plain, 1), "Beta");
  EXPECT_EQ(entry(keys.seen.at(0), plain, 2), "Alpha");
  EXPECT_EQ(PickerGoOn, 1);
  FreeListMenu(plain);

  // The device menus still draw theirs.
  VideoReset();
  DrawListMenu(cards);
  EXPECT_EQ(entry(testsupport::Snapshot(), cards, 2), "MT-32/LAPC-1 or compatible");
  FreeListMenu(cards);
  FreeListMenu(devices);
}

}  // namespace
