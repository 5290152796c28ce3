// Driver tables: the DIGITAL and MIDI sections of SETUP.CFG (and a MIDI
// interface card list), one entry line per device. Menu texts are kept as
// DollarLists: one NUL-terminated text in which every item ends with "$"; a
// "$" right after another (or at the start) is skipped, so empty items vanish.
#pragma once

#include <cstdint>

struct CfgFile;

constexpr int kDriverTableCapacity = 49;   // entries; element 0 is reserved
constexpr int kDriverFileNamesSize = 700;  // bytes, NUL included
constexpr int kDriverDescriptionsSize = 3300;
constexpr int kDollarItemMax = 63;  // characters of one file name or description

struct DriverTable {
  int16_t entryCount;
  char* fileNames;            // DollarList of column 1, 700-byte NearAlloc buffer
  int16_t kindCodes[50];      // [0] = entryCount + 1 (other drivers), [i] = column 2
  int16_t listCount;          // entries the device menu shows
  char* descriptions;         // DollarList of column 3, 3300-byte NearAlloc buffer
  int16_t presetNumbers[50];  // music tables: [0] = entryCount, [i] = column 4
};

// Allocates both text buffers, empties them and zeroes the counts.
void ClearDriverTable(DriverTable* table);
// Reads the entry lines that follow the section header cfg is positioned
// after. ActiveDeviceKind tells the table: kDeviceKindSound a DIGITAL section
// (lines begin with "D", three columns), kDeviceKindMusic a MIDI section or
// card list ("M", four columns).
// Entries beyond the capacity, or whose texts no longer fit, are dropped with
// all that follow; a file name or description longer than 63 characters is
// cut to 63.
void ReadDriverTable(CfgFile* cfg, DriverTable* table);
// Frees the two text buffers (not the record).
void FreeDriverTableTexts(DriverTable* table);

// Item n (from 1) of list into out. n below 1 leaves out unchanged; an n
// beyond the last item gives an empty text. out must hold the longest item.
void DollarListItem(char* out, int n, const char* list);
// Number of items of list (0 for a null list).
int DollarListCount(const char* list);
