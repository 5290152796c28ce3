/*
 * Builds the port, IRQ and DMA item lists for a driver, lets the user choose from each and writes
 * the chosen number into the caller's word. Each Select function replaces its list, stores the
 * item count and hands both to Choose, which takes the default or runs a menu. PickerGoOn carries
 * a cancel from one step to the next. The lists stay allocated in the shared state after their
 * menus close, until the next build or FreePortLists.
 */
#include "setup/sound/port_menus.h"

#include "setup/base/heap.h"
#include "setup/base/module_state.h"
#include "setup/sound/device_menu.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_table.h"
#include "setup/sound/port_list.h"
#include "setup/ui/list_menu.h"

PortMenusState portMenusState;
// These names are references into portMenusState, so the one assignment in kReset clears what they
// show as well.
char*& PortItems = portMenusState.PortItems;
char*& IrqItems = portMenusState.IrqItems;
char*& DmaItems = portMenusState.DmaItems;
int16_t& PortItemCount = portMenusState.PortItemCount;
int16_t& IrqItemCount = portMenusState.IrqItemCount;
int16_t& DmaItemCount = portMenusState.DmaItemCount;
const ModuleReset kReset([] { portMenusState = {}; });

namespace {

constexpr int kMenuTop = 9;

struct MenuTexts {
  const char* soundTitle;
  const char* soundStatus;
  const char* musicTitle;
  const char* musicStatus;
};

constexpr MenuTexts kPortTexts = {
    " Select the sound (digital) port ", "Select the sound (digital) I/O port address",
    "Select the music (MIDI) driver port", "Select the music (MIDI) I/O Port address"};
constexpr MenuTexts kIrqTexts = {" Select the sound (digital) IRQ ",
                                 "Select the sound (digital) IRQ", "Select the music (MIDI) IRQ",
                                 "Select the music (MIDI) I/O IRQ"};
constexpr MenuTexts kDmaTexts = {" Select the sound (digital) DMA ",
                                 "Select the sound (digital) DMA", "Select the music (MIDI) DMA",
                                 "Select the music (MIDI) I/O DMA"};

char* FreshList(char* list) {
  // The old block goes before the new one is made, so a pointer kept to an earlier list is dead
  // after this call.
  if (list != nullptr) NearFree(list);
  auto* fresh = static_cast<char*>(NearAlloc(kItemListSize));
  fresh[0] = '\0';
  return fresh;
}

// Shows the list's menu when it has more than one item and writes the chosen
// item's number into value; with one item or none, the default. Esc leaves
// value alone and clears PickerGoOn.
void Choose(const char* items, int count, const MenuTexts& texts, DeviceMenuStart start,
            int16_t (*number)(const char*), int16_t* value, int16_t defaultValue) {
  // The default is stored without reading the list: for the single item "IRQ 7$" and a default of
  // 5, value becomes 5.
  if (count <= 1) {
    *value = defaultValue;
    PickerGoOn = 1;
    return;
  }
  const bool sound = ActiveDeviceKind == kDeviceKindSound;
  ListMenu* menu = CreateDeviceMenu(sound ? texts.soundTitle : texts.musicTitle, kMenuTop, items,
                                    count, sound ? texts.soundStatus : texts.musicStatus, start);
  PreselectDeviceItem(menu);
  const int chosen = RunListMenu(menu, 0);
  FreeListMenu(menu);
  // Items count from 1, which leaves 0 free to mean that the menu was cancelled.
  if (chosen == 0) {
    PickerGoOn = 0;
    return;
  }
  // DollarListItem takes no buffer size, so item is as large as a whole list and holds whatever
  // entry is chosen.
  char item[kItemListSize];
  DollarListItem(item, chosen, items);
  *value = number(item);
  PickerGoOn = 1;
}

}  // namespace

void SelectPort(const PortRange* ranges, int16_t* port, int16_t defaultPort) {
  PortItems = FreshList(PortItems);
  PortItemCount = static_cast<int16_t>(BuildPortList(PortItems, ranges, defaultPort));
  Choose(PortItems, PortItemCount, kPortTexts, DeviceMenuStart::SavedPort, PortItemNumber, port,
         defaultPort);
}

void SelectIrq(uint16_t irqMask, int16_t* irq, int16_t defaultIrq) {
  IrqItems = FreshList(IrqItems);
  IrqItemCount = static_cast<int16_t>(BuildIrqList(IrqItems, irqMask, defaultIrq));
  Choose(IrqItems, IrqItemCount, kIrqTexts, DeviceMenuStart::SavedIrq, IrqItemNumber, irq,
         defaultIrq);
}

void SelectDma(uint16_t dmaMask, int16_t* dma, int16_t defaultDma) {
  DmaItems = FreshList(DmaItems);
  DmaItemCount = static_cast<int16_t>(BuildDmaList(DmaItems, dmaMask, defaultDma));
  Choose(DmaItems, DmaItemCount, kDmaTexts, DeviceMenuStart::SavedDma, DmaItemNumber, dma,
         defaultDma);
}

// values runs port, IRQ, DMA, but the three defaults come in the opposite order, DMA first. All
// are int16_t, so the compiler would not notice a swap.
void PickPortIrqDma(const PortRange* ranges, uint16_t irqMask, uint16_t dmaMask, int16_t* values,
                    int16_t defaultDma, int16_t defaultIrq, int16_t defaultPort) {
  SelectPort(ranges, &values[0], defaultPort);
  // After a cancel the remaining words keep the values they came with, while a word already chosen
  // stays changed.
  if (PickerGoOn) SelectIrq(irqMask, &values[1], defaultIrq);
  if (PickerGoOn) SelectDma(dmaMask, &values[2], defaultDma);
}

void FreePortLists() {
  for (char** list : {&PortItems, &IrqItems, &DmaItems}) {
    // Setting the pointer to null afterwards lets this run twice, and keeps FreshList from freeing
    // the same block again.
    if (*list != nullptr) NearFree(*list);
    *list = nullptr;
  }
  PortItemCount = IrqItemCount = DmaItemCount = 0;
}
