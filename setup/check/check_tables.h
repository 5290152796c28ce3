// The driver tables of SETUP.CFG: DIGITAL, MIDI and the card lists the MIDI
// table names, read with the program's own table reader.
#pragma once

#include <set>
#include <string>

#include "setup/check/check_context.h"

// The faults of the tables; *drivers gets the driver file names their entries
// name (A-Z folded to upper case), when it is not null.
void CheckDriverTables(const CheckContext& context, std::set<std::string>* drivers = nullptr);
