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

// The kit maker's own names, which SETUP.CFG's MakerName and EngineName
// replace: the title box's second row, and the word that begins the notice
// of the install's destination window. Each is cut to the width of its
// place.
constexpr char kDefaultMakerName[] = "Quillmark Software's";
constexpr char kDefaultEngineName[] = "Orbilex";
constexpr std::size_t kMakerNameMax = 73;   // the title box's inner width
constexpr std::size_t kEngineNameMax = 66;  // a line of the notice's text box

// The program's state, put back as it is before start-up by
// ResetProgramState (programState = {}); the rest of the program uses the
// names below.
struct ProgramState {
  SetupState setupState = {};
  ProductInfo productInfo = {};
  char* productName = nullptr;  // 512-byte buffers
  char* exeName = nullptr;
  char* destPath = nullptr;
  char* installName = nullptr;  // its own buffer, or productName's
  const char* makerName = kDefaultMakerName;
  const char* engineName = kDefaultEngineName;
  int graphicsListGiven = 0;
  int printersEnabled = 0;
  char* printerNames = nullptr;  // StringList
  // PRINTER.LST words, possibly unaligned: read with std::memcpy
  const unsigned char* printerCompanions = nullptr;
  const char* entryStrings[8] = {};  // StringList per main-menu entry 1..7
};
extern ProgramState programState;
extern SetupState& setupState;
extern ProductInfo& productInfo;
extern char*& productName;
extern char*& exeName;
extern char*& destPath;
extern char*& installName;
extern const char*& makerName;
extern const char*& engineName;
extern int& graphicsListGiven;
extern int& printersEnabled;
extern char*& printerNames;
extern const unsigned char*& printerCompanions;
extern const char* (&entryStrings)[8];

// Back to the state before start-up.
void ResetProgramState();
