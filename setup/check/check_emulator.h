// The [Emulator] section of SETUP.CFG: every line "NAME.DRV=KIND", KIND a
// card the emulator profile knows, NAME a driver the tables name.
#pragma once

#include <set>
#include <string>

#include "setup/check/check_context.h"

void CheckEmulatorSection(const CheckContext& context, const std::set<std::string>& drivers);
