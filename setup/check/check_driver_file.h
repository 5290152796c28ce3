// A driver file on the medium: there, readable, long enough for its header,
// and a header whose ports, IRQs and DMA channels make sensible menus.
#pragma once

#include <set>
#include <string>

#include "setup/check/check_context.h"

// name is column 1 of the entry at line index line; description its menu
// text. Each file's own faults are reported once (checked holds the names
// done).
void CheckDriverFile(const CheckContext& context, long line, const std::string& name,
                     const std::string& description, std::set<std::string>* checked);
