#include "setup/startup/program_init.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "setup/base/heap.h"
#include "setup/base/printable_text.h"
#include "setup/base/terminate.h"
#include "setup/dos/dos_safe_write.h"
#include "setup/files/cfg_file.h"
#include "setup/files/cfg_text.h"
#include "setup/files/configuration.h"
#include "setup/files/dos_file.h"
#include "setup/hardware/builtin_list.h"
#include "setup/hardware/printers.h"
#include "setup/hardware/selection_names.h"
#include "setup/host/command_line.h"
#include "setup/host/host_options.h"
#include "setup/sound/device_line.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_backup.h"
#include "setup/sound/driver_table.h"
#include "setup/startup/exit_to_dos.h"
#include "setup/startup/main_menu.h"
#include "setup/startup/main_menu_lines.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"

namespace {
constexpr uint16_t kValueBufferSize = 512;
constexpr int kInstallLine = 9;
constexpr int16_t kLpt1 = 1;

// The printer lists while printer setup is off: one entry, "None".
auto noPrinterNames = MakeBuiltInList("None");
ChoiceList noPrinterItems[2] = {1, 1};

// SETUP.CFG lies beside the program: argument 0 up to its last backslash.
void SetCfgPath(CfgFile* cfg) {
  const char* program = DosArg(0);
  std::size_t directory = 0;
  if (program) {
    if (const char* slash = std::strrchr(program, '\\')) directory = slash - program + 1;
  }
  static const char kName[] = "SETUP.CFG";
  if (directory + sizeof kName > sizeof cfg->path) ExitToDos("ERROR:  Couldn't find SETUP.CFG.");
  if (directory > 0) std::memcpy(cfg->path, program, directory);
  std::memcpy(cfg->path + directory, kName, sizeof kName);
}

// A 512-byte buffer holding key's value, or exits with message when the key
// is missing.
char* RequiredValue(CfgFile* cfg, const char* key, const char* message) {
  auto* value = static_cast<char*>(NearAlloc(kValueBufferSize));
  if (!CfgGetValue(cfg, "SETUP", key, value)) ExitToDos(message);
  return value;
}

// Line 9 reads "Install " and the name; the rest of a long name is dropped
// so that the line keeps its width.
void WriteInstallName() {
  char* line = StringListItem(mainMenuStrings, kInstallLine);
  const char* pair = std::strstr(line, "  ");
  if (!pair) return;
  const std::size_t start = pair - line + 1;
  const std::size_t room = std::strlen(line) - start;
  const std::size_t length = std::min(std::strlen(installName), room);
  std::memcpy(line + start, installName, length);
}

// SETUP.CFG's list of numbers read into a buffer two bytes in, as a
// ChoiceList; null when the key is missing (given tells which).
ChoiceList* OptionalList(CfgFile* cfg, const char* key, char* buffer, int* given = nullptr) {
  const bool found = CfgGetValue(cfg, "SETUP", key, buffer + 2) != nullptr;
  if (given) *given = found ? 1 : 0;
  if (!found) return nullptr;
  return ChoicesFromList(StringListSplit(buffer), 0);
}

DriverTable* ReadTable(CfgFile* cfg, const char* section, int16_t kind) {
  if (!CfgFindSection(cfg, section)) return nullptr;
  auto* table = static_cast<DriverTable*>(NearAlloc(sizeof(DriverTable)));
  ActiveDeviceKind = kind;
  ReadDriverTable(cfg, table);
  ActiveDeviceKind = kDeviceKindNone;
  return table;
}

int16_t FirstChoice(const ChoiceList* list) { return ChoiceCount(list) > 0 ? list[1] : 0; }

void SetDefaults(const ProductInfo* info, SetupState* state) {
  *state = {};
  state->graphicsMode = info->videoModes ? kNotSelected : 0;
  state->memoryMode = info->memoryModes ? FirstChoice(info->memoryModes) : 0;
  state->inputDevice = info->inputDevices ? FirstChoice(info->inputDevices) : 0;
  state->printer = state->secondPrinter = kNotSelected;
  state->printerPort = state->secondPrinterPort = kLpt1;
}

// Returns 1 when SETUP.DAT was there (and read), 0 for the defaults.
int LoadSavedSelections(const ProductInfo* info, SetupState* state) {
  uint16_t handle = 0;
  if (!FileOpenRead("SETUP.DAT", &handle)) {
    SetDefaults(info, state);
    return 0;
  }
  SetupState saved{};
  uint16_t got = 0;
  if (!FileRead(handle, &saved, kSetupDatSize, &got) || got < kSetupDatSize)
    ExitToDos("ERROR:  Couldn't read configuration file.  Please delete SETUP.DAT.");
  FileClose(handle);
  *state = saved;
  return 1;
}

// The Hercules card is monochrome: its red highlight would not show.
uint8_t ChooseHighlight(int fromSetupDat, const SetupState* state) {
  constexpr uint8_t kGrey = 0x70;
  constexpr uint8_t kRed = 0x4F;
  constexpr int16_t kHerculesCode = 2;
  if (fromSetupDat && state->graphicsMode != kNotSelected)
    return VideoCodeOf(state->graphicsMode) == kHerculesCode ? kGrey : kRed;
  return MonoAdapterPresent() ? kGrey : kRed;
}

void LoadPrinters(ProductInfo* info, SetupState* state) {
  if (printersEnabled) printersEnabled = LoadPrinterList("PRINTER.LST");
  if (!printersEnabled) {
    state->printer = state->secondPrinter = 0;
    state->printerPort = state->secondPrinterPort = kLpt1;
    info->printerItems = noPrinterItems;
    printerNames = noPrinterNames.bytes;
  }
  entryStrings[6] = entryStrings[7] = printerNames;
}

void ShowAllSelections(const SetupState* state) {
  ShowSelection(mainMenuStrings, 1, state->graphicsMode, 0);
  ShowSelection(mainMenuStrings, 2, state->memoryMode, 0);
  ShowSelection(mainMenuStrings, 3, state->inputDevice, 0);
  FormatDeviceLine(mainMenuStrings, kDeviceKindSound, state->soundDevice);
  FormatDeviceLine(mainMenuStrings, kDeviceKindMusic, state->musicDevice);
  ShowSelection(mainMenuStrings, 6, state->printer, state->printerPort);
  ShowSelection(mainMenuStrings, 7, state->secondPrinter, state->secondPrinterPort);
}
}  // namespace

int16_t ReadSetupType(CfgFile* cfg) {
  char value[kValueBufferSize];
  if (!CfgGetValue(cfg, "SETUP", "SetupType", value)) return 1;
  if (BeginsWithFolded(value, "CDROM")) return 2;
  if (BeginsWithFolded(value, "FLOPPYBASED")) return 3;
  return 1;
}

void ProgramInit(ProductInfo* info, SetupState* state) {
  ActiveDeviceKind = kDeviceKindNone;
  InitScreen();
  if (!FindSwitch("NOINIT")) {
    ShowBanner();
    ClearScreen();
  }
  ExitHook = ExitToDos;
  CritErrorExit = ExitToDos;
  NoticeEscapeRoutine = ConfirmExit;
  TextAttr = 0x3F;
  BackAttr = 0x1F;

  CfgFile cfg{};
  SetCfgPath(&cfg);
  if (!CfgOpen(&cfg)) {
    // Said on standard error, which is shown once the screen is gone.
    if (!SetupCfgNotFoundHint().empty())
      std::fprintf(stderr, "%s\n", PrintableText(SetupCfgNotFoundHint()).c_str());
    ExitToDos("ERROR:  Couldn't find SETUP.CFG.");
  }
  info->setupType = ReadSetupType(&cfg);

  productName = RequiredValue(&cfg, "ProductName", "ERROR:  Invalid ProdName field in SETUP.CFG.");
  exeName = RequiredValue(&cfg, "ExeName", "ERROR:  ExeName field missing in SETUP.CFG");
  installName = static_cast<char*>(NearAlloc(kValueBufferSize));
  if (!CfgGetValue(&cfg, "SETUP", "InstallName", installName)) {
    NearFree(installName);
    installName = productName;
  }
  ShowTitle();
  destPath = RequiredValue(&cfg, "DestPath", "ERROR:  DestPath field missing in SETUP.CFG");
  WriteInstallName();

  auto* buffer = static_cast<char*>(NearAlloc(kValueBufferSize));
  if (!CfgGetValue(&cfg, "SETUP", "MainMenuItemList", buffer + 2))
    ExitToDos("ERROR: Couldn't find MainMenuItemField in SETUP.CFG.");
  printersEnabled = std::strchr(buffer + 2, '6') != nullptr;
  // ChoicesFromList refuses a 0 entry and a list with no entry above 5; the
  // menu could not be built from either. With the insertion done there are
  // always at least three entries, enough for the two removals at start.
  info->mainMenuItems = ChoicesFromList(StringListSplit(buffer), 1);
  if (!info->mainMenuItems) ExitToDos("ERROR:  Invalid MainMenuItemList field in SETUP.CFG.");

  info->videoModes = OptionalList(&cfg, "GrafItemList", buffer, &graphicsListGiven);
  info->memoryModes = OptionalList(&cfg, "MemItemList", buffer);
  info->inputDevices = OptionalList(&cfg, "InputItemList", buffer);
  entryStrings[1] = videoModeNames;
  entryStrings[2] = memoryModeNames;
  entryStrings[3] = inputDeviceNames;

  info->digitalDrivers = ReadTable(&cfg, "DIGITAL", kDeviceKindSound);
  info->midiDrivers = ReadTable(&cfg, "MIDI", kDeviceKindMusic);
  NearFree(buffer);
  CfgClose(&cfg);

  const int fromSetupDat = LoadSavedSelections(info, state);
  HighlightAttr = ChooseHighlight(fromSetupDat, state);
  LoadPrinters(info, state);
  // Before the lines name the drivers: the saved selections name the one a
  // killed picker left as DIGI.OLD or MIDI.OLD.
  PutBackLeftDrivers();
  // The saves' working files a run ended outright left behind.
  for (const char* working : {"CONFIG.$$$", "SETUP.$$$"}) DosRemoveLeftover(working);
  ShowAllSelections(state);
}
