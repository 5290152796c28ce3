// Faults of SETUP.CFG as a text, before any key is looked at: a byte order
// mark in front of the first line, and a section header given twice.
#pragma once

#include "setup/check/check_context.h"

void CheckCfgText(const CheckContext& context);
