// The menus of the sound and music pickers: list menus whose items come from
// DollarLists (the driver table's descriptions, a MIDI card list, the port,
// IRQ and DMA items) instead of StringLists. The list menu hands drawing and
// the key loop over to them through its hooks while a picker runs.
#pragma once

#include "setup/ui/list_menu.h"

struct DriverTable;

// The table the running picker shows (its descriptions are the device menu's
// items); null outside a picker.
extern const DriverTable* ActiveDriverTable;

// Lays the menu out as CreateListMenu does for count items of the DollarList
// items (entry 1 current, no choices, items or help lines of its own) and
// writes statusText on the status line at once.
ListMenu* CreateDeviceMenu(const char* title, int topRow, const char* items, int count,
                           const char* statusText);
// Makes current the entry that matches what is installed now: in the device
// menus the installed driver's description; in the port, IRQ and DMA menus
// the saved value, else the "(Default)" item. Entry 1 when nothing matches.
ListMenu* PreselectDeviceItem(ListMenu* menu);
// DrawMenuItem for the item of the list that the running menu shows.
void DrawDeviceMenuItem(ListMenu* menu, int position);
// MenuKeyLoop's keys and moves; Esc also clears PickerGoOn. Runs while
// PickerGoOn is 1; returns the chosen position, 0 when cancelled.
int DeviceMenuKeyLoop(ListMenu* menu, int letterSearch);

// Lets the list menu hand over to the three above while InDeviceMenuMode holds.
void RegisterDeviceMenuHooks();

// The item list DrawDeviceMenuItem takes its texts from now; null when none.
const char* DeviceMenuItems();
