// The lists of item codes: MainMenuItemList, GrafItemList, MemItemList and
// InputItemList, each against its built-in list.
#pragma once

#include "setup/check/check_context.h"
#include "setup/check/check_setup_keys.h"

void CheckItemLists(const CheckContext& context, const KeyLines& keys);
