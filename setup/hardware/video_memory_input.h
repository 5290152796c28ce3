// Main-menu entries 1 to 3: the graphics mode, memory mode and input device
// pickers. Each shows the names of the numbers SETUP.CFG offers, opens on the
// current value, and stores the chosen number in field only on Enter.
#pragma once

#include <cstdint>

#include "setup/base/string_list.h"

// offered may be null (SETUP.CFG gives no list): the menu is empty and the
// field stays. Each returns field.
int16_t* PickVideoMode(int16_t* field, ChoiceList* offered);
int16_t* PickMemoryMode(int16_t* field, ChoiceList* offered);
int16_t* PickInputDevice(int16_t* field, ChoiceList* offered);
