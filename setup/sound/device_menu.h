// The menus of the sound and music pickers: list menus whose items come from
// DollarLists (the driver table's descriptions, a MIDI card list, the port,
// IRQ and DMA items) instead of StringLists. Each one carries its own hooks:
// the list menu draws its entries and runs its key loop through them.
#pragma once

#include "setup/ui/list_menu.h"

// The entry a device menu starts on (PreselectDeviceItem): the device that
// is installed now, or the saved port, IRQ or DMA channel.
enum class DeviceMenuStart { InstalledDevice, SavedPort, SavedIrq, SavedDma };

// A device menu's context: the DollarList its entries come from (the menu's
// maker keeps it alive while the menu lives) and where the menu starts.
struct DeviceMenuContext {
  const char* items;
  DeviceMenuStart start;
};

// Lays the menu out as CreateListMenu does for count items of the DollarList
// items (entry 1 current, no choices, items or help lines of its own) and
// writes statusText on the status line at once. The menu draws and reads its
// keys with DrawDeviceMenuItem and DeviceMenuKeyLoop; FreeListMenu frees it
// with its context.
ListMenu* CreateDeviceMenu(const char* title, int topRow, const char* items, int count,
                           const char* statusText, DeviceMenuStart start);
// Makes current the entry that matches what is installed now: in the device
// menus the installed driver's description; in the port, IRQ and DMA menus
// the saved value, else the "(Default)" item. Entry 1 when nothing matches.
ListMenu* PreselectDeviceItem(ListMenu* menu);
// DrawMenuItem for the item of the menu's list.
void DrawDeviceMenuItem(ListMenu* menu, int position);
// MenuKeyLoop's keys and moves; Esc also clears PickerGoOn. Runs while
// PickerGoOn is 1; returns the chosen position, 0 when cancelled.
int DeviceMenuKeyLoop(ListMenu* menu, int letterSearch);
