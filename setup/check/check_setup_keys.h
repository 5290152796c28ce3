// The lines of the SETUP section: keys setup does not know, keys it reads
// from another line than meant, and the required keys that are missing.
#pragma once

#include <map>
#include <string>

#include "setup/check/check_context.h"

// The line index (from 0) each known key is read from, by key name; a key
// setup finds no line for is not in the map.
using KeyLines = std::map<std::string, long>;

// Reports the section's faults; returns where each key stands. Missing
// SETUP section: one problem, and an empty map.
KeyLines CheckSetupKeys(const CheckContext& context);

// The value setup reads for key (CfgGetValue); false when it reads none.
bool SetupValue(const CheckContext& context, const char* key, std::string* value);
