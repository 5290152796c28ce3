#include "setup/sound/device_menu.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "setup/base/heap.h"
#include "setup/files/program_state.h"
#include "setup/pc/keyboard.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_file.h"
#include "setup/sound/driver_table.h"
#include "setup/sound/port_list.h"
#include "setup/ui/answers.h"
#include "setup/ui/screen.h"

namespace {

constexpr int kEntryAttr = 0x3F;

// The menu and its context live in one block, the menu first: FreeListMenu
// gives back both.
struct DeviceMenuBlock {
  ListMenu menu;
  DeviceMenuContext context;
};
static_assert(offsetof(DeviceMenuBlock, menu) == 0);

const ListMenuHooks kDeviceMenuHooks = {DrawDeviceMenuItem, DeviceMenuKeyLoop};

// The DollarList the menu shows; null for a menu that has none.
const char* MenuItems(const ListMenu* menu) {
  const auto* context = static_cast<const DeviceMenuContext*>(menu->context);
  return context ? context->items : nullptr;
}

int Half(const char* text) {
  return static_cast<int>(std::min<std::size_t>(std::strlen(text), 0x7FFF) / 2);
}

int LongestItemHalf(const char* items) {
  int half = 0;
  for (const char* p = items; p != nullptr && *p != '\0';) {
    const char* end = std::strchr(p, '$');
    if (end == nullptr) end = p + std::strlen(p);
    half = std::max(half, static_cast<int>(std::min<long>(end - p, 0x7FFF) / 2));
    p = *end == '$' ? end + 1 : end;
  }
  return half;
}

void MakeCurrent(ListMenu* menu, int position) {
  menu->current = static_cast<int16_t>(position);
  const int lastFirst = std::max(menu->count - menu->visible + 1, 1);
  menu->first = static_cast<int16_t>(std::min(position, lastFirst));
}

// The position of the first item equal to text (case counts), else 0.
int FindItem(const char* items, int count, const char* text) {
  char item[kItemListSize];
  for (int p = 1; p <= count; ++p) {
    DollarListItem(item, p, items);
    if (std::strcmp(item, text) == 0) return p;
  }
  return 0;
}

// The installed device's description, as the device menu names it; empty
// when nothing is installed that a menu text could match.
void InstalledDescription(char* desc) {
  desc[0] = '\0';
  const bool sound = ActiveDeviceKind == kDeviceKindSound;
  const int16_t selection = sound ? setupState.soundDevice : setupState.musicDevice;
  if (!sound && selection == 40) {
    std::strcpy(desc, "MT-32/LAPC-1 or compatible");
  } else if (!sound && selection == 41) {
    std::strcpy(desc, "General MIDI device");
  } else if (ReadDriverDescription(desc, sound ? "DIGI.DRV" : "MIDI.DRV") != 0) {
    // The same names the main-menu line gives the two kinds without a driver.
    if (selection == 0)
      std::strcpy(desc, "Standard PC Internal Speaker");
    else if (selection == -1)
      std::strcpy(desc, "No Sound");
  }
}

// The port menu starts on the saved port only when the driver is the one
// that was installed before: no .OLD copy reads as "XXXX", which no
// driver's description equals.
bool DriverUnchanged() {
  const bool sound = ActiveDeviceKind == kDeviceKindSound;
  char before[kDollarItemMax + 1] = "XXXX";
  char now[kDollarItemMax + 1] = "";
  ReadDriverDescription(before, sound ? "DIGI.OLD" : "MIDI.OLD");
  ReadDriverDescription(now, sound ? "DIGI.DRV" : "MIDI.DRV");
  return std::strcmp(before, now) == 0;
}

// Port, IRQ and DMA menus: the saved value, else the "(Default)" item.
int PreselectInList(const char* items, int count, DeviceMenuStart start) {
  const bool sound = ActiveDeviceKind == kDeviceKindSound;
  const bool portMenu = start == DeviceMenuStart::SavedPort;
  const bool unchanged = portMenu && DriverUnchanged();
  char item[kItemListSize];
  for (int p = 1; p <= count; ++p) {
    DollarListItem(item, p, items);
    bool match;
    if (portMenu)
      match = unchanged &&
              PortItemNumber(item) == (sound ? setupState.soundPort : setupState.musicPort);
    else if (start == DeviceMenuStart::SavedIrq)
      match = IrqItemNumber(item) == (sound ? setupState.soundIrq : setupState.musicIrq);
    else
      match = DmaItemNumber(item) == (sound ? setupState.soundDma : setupState.musicDma);
    if (match) return p;
  }
  for (int p = 1; p <= count; ++p) {
    DollarListItem(item, p, items);
    if (std::strstr(item, "(Default)") != nullptr) return p;
  }
  return 0;
}

}  // namespace

ListMenu* CreateDeviceMenu(const char* title, int topRow, const char* items, int count,
                           const char* statusText, DeviceMenuStart start) {
  auto* block = static_cast<DeviceMenuBlock*>(NearAlloc(sizeof(DeviceMenuBlock)));
  *block = DeviceMenuBlock{};
  block->context = {items, start};
  ListMenu* menu = &block->menu;
  menu->hooks = &kDeviceMenuHooks;
  menu->context = &block->context;
  menu->title = title;
  menu->current = 1;
  menu->first = 1;
  menu->count = static_cast<int16_t>(std::max(count, 0));
  menu->visible = static_cast<int16_t>(std::min<int>(menu->count, kMenuMaxVisible));
  const int half = std::max({LongestItemHalf(items), title ? Half(title) : 0, Half(kMenuKeyLine)});
  LayOutListMenu(menu, topRow, half);
  ShowStatusLine(statusText);
  return menu;
}

ListMenu* PreselectDeviceItem(ListMenu* menu) {
  const auto* context = static_cast<const DeviceMenuContext*>(menu->context);
  const char* items = MenuItems(menu);
  int position = 0;
  if (context && context->start != DeviceMenuStart::InstalledDevice) {
    position = PreselectInList(items, menu->count, context->start);
  } else if (items != nullptr) {
    char desc[kDollarItemMax + 1];
    InstalledDescription(desc);
    if (desc[0] != '\0') position = FindItem(items, menu->count, desc);
  }
  if (position > 0) MakeCurrent(menu, position);
  return menu;
}

void DrawDeviceMenuItem(ListMenu* menu, int position) {
  TextRect line;
  if (!MenuItemRect(&line, menu, position)) return;
  const uint16_t saved = TextAttr;
  TextAttr = position == menu->current ? HighlightAttr : kEntryAttr;
  FillRect(&line, TextAttr);
  SetCursor(line.left + 1, line.top);
  char item[kItemListSize] = "";
  if (const char* items = MenuItems(menu)) DollarListItem(item, position, items);
  for (const char* p = item; *p != '\0' && CursorColumn <= line.right; ++p)
    PutChar(static_cast<uint8_t>(*p));
  SetCursor(0, 26);
  TextAttr = saved;
}

namespace {
// The device menu's entry texts, for the recorded answers.
std::vector<std::string> DeviceEntryTexts(const ListMenu* menu) {
  std::vector<std::string> texts;
  if (CurrentAnswersMode() == AnswersMode::Off && !CurrentAnswerFrontEnd()) return texts;
  const char* items = MenuItems(menu);
  char item[kItemListSize];
  for (int p = 1; p <= menu->count; ++p) {
    item[0] = '\0';
    if (items) DollarListItem(item, p, items);
    texts.emplace_back(item);
  }
  return texts;
}
}  // namespace

int DeviceMenuKeyLoop(ListMenu* menu, int letterSearch) {
  MenuKeyResult result = MenuKeyResult::Continue;
  if (PickerGoOn == 1) result = MenuReplayedResult(menu, DeviceEntryTexts(menu));
  while (result == MenuKeyResult::Continue && PickerGoOn == 1) {
    // The mouse as in every list menu: for this menu's keys only.
    KeyboardAcceptMouse(true);
    const uint16_t key = GetKey();
    KeyboardAcceptMouse(false);
    result = MenuApplyKey(menu, key, letterSearch);
    if (result != MenuKeyResult::Continue && CurrentAnswersMode() == AnswersMode::Record)
      MenuNoteResult(menu, DeviceEntryTexts(menu), result);
  }
  if (result == MenuKeyResult::Chosen) return menu->current;
  if (result == MenuKeyResult::Cancelled) PickerGoOn = 0;
  return 0;
}
