// MakerName and EngineName, the texts that replace the kit maker's own names:
// a value longer than its place is cut there.
#pragma once

#include "setup/check/check_context.h"
#include "setup/check/check_setup_keys.h"

void CheckMakerNames(const CheckContext& context, const KeyLines& keys);
