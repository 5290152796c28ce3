// The keys of the SETUP section that setup reads, and the one an unknown key
// was most likely meant to be.
#pragma once

#include <string>

constexpr const char* kSetupKeys[] = {
    "ProductName",  "ExeName",     "InstallName",   "DestPath",  "MainMenuItemList",
    "GrafItemList", "MemItemList", "InputItemList", "SetupType", "InFileRoot",
    "Ver",          "VolumeNames", "DiskSpace",     "Hooks",     "AddFiles",
    "AddBatchs",    "MakerName",   "EngineName",
};

// The known key nearest to name by edit distance (insertions, deletions and
// changes of one letter), letters A-Z folded; the first in the list of those
// as near.
const char* NearestSetupKey(const std::string& name);
