// The program's shared state: the user's selections and what start-up read
// from SETUP.CFG and PRINTER.LST. One instance of each, for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "setup/base/string_list.h"

struct SetupState {
  int16_t graphicsMode;
  int16_t inputDevice;
  int16_t memoryMode;
  int16_t soundDevice;
  int16_t musicDevice;
  int16_t printer;
  int16_t secondPrinter;
  int16_t soundPort;
  int16_t soundIrq;
  int16_t soundDma;
  int16_t musicPort;
  int16_t musicIrq;
  int16_t musicDma;
  int16_t printerPort;
  int16_t secondPrinterPort;
  int16_t spare;
};
static_assert(sizeof(SetupState) == 32, "SETUP.DAT is the 32-byte image of SetupState");

constexpr int16_t kNotSelected = -2;

struct DriverTable;

struct ProductInfo {
  int16_t setupType;  // 1 standard, 2 CD-ROM, 3 floppy-based
  ChoiceList* mainMenuItems;
  ChoiceList* videoModes;  // null when SETUP.CFG offers none
  ChoiceList* memoryModes;
  ChoiceList* inputDevices;
  ChoiceList* printerItems;
  DriverTable* digitalDrivers;  // null when the section is missing
  DriverTable* midiDrivers;
};

extern SetupState setupState;
extern ProductInfo productInfo;

extern char* productName;  // 512-byte buffers
extern char* exeName;
extern char* destPath;
extern char* installName;  // its own buffer, or productName's

// The kit maker's own names, which SETUP.CFG's MakerName and EngineName
// replace: the title box's second row, and the word that begins the notice
// of the install's destination window. Each is cut to the width of its
// place.
constexpr char kDefaultMakerName[] = "Quillmark Software's";
constexpr char kDefaultEngineName[] = "Orbilex";
constexpr std::size_t kMakerNameMax = 73;   // the title box's inner width
constexpr std::size_t kEngineNameMax = 66;  // a line of the notice's text box
extern const char* makerName;
extern const char* engineName;
extern int graphicsListGiven;
extern int printersEnabled;
extern char* printerNames;  // StringList
extern const unsigned char*
    printerCompanions;               // PRINTER.LST words, possibly unaligned: read with std::memcpy
extern const char* entryStrings[8];  // StringList per main-menu entry 1..7

// Back to the state before start-up.
void ResetProgramState();
