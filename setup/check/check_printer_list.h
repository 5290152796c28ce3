// PRINTER.LST, when the main menu offers printers: the list setup would read
// from the current directory (else the medium's copy), and why setup would
// refuse it.
#pragma once

#include "setup/check/check_context.h"
#include "setup/check/check_setup_keys.h"

void CheckPrinterList(const CheckContext& context, const KeyLines& keys);
