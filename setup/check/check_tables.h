// The driver tables of SETUP.CFG: DIGITAL, MIDI and the card lists the MIDI
// table names, read with the program's own table reader.
#pragma once

#include "setup/check/check_context.h"

void CheckDriverTables(const CheckContext& context);
