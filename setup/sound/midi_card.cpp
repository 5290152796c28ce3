#include "setup/sound/midi_card.h"

#include <cstdio>
#include <cstring>

#include "setup/base/heap.h"
#include "setup/base/module_state.h"
#include "setup/base/terminate.h"
#include "setup/dos/dos_services.h"
#include "setup/files/cfg_file.h"
#include "setup/files/program_state.h"
#include "setup/host/command_line.h"
#include "setup/pc/keyboard.h"
#include "setup/sound/device_menu.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_install.h"
#include "setup/sound/driver_notice.h"
#include "setup/sound/driver_path.h"
#include "setup/sound/driver_table.h"
#include "setup/ui/list_menu.h"

DriverTable* MidiCardTable = nullptr;
const ModuleReset kReset([] { MidiCardTable = nullptr; });

namespace {

constexpr const char* kNoCfg = "ERROR:  Couldn't find SETUP.CFG.";
constexpr const char* kNoCardList =
    "ERROR:  There is no midi card list in SETUP.CFG.  Fix this bug.";
constexpr const char* kTarget = "MIDI.DRV";
constexpr int kMenuTop = 9;

// SETUP.CFG beside the program: argument 0 up to and with its last backslash.
bool SetCfgPath(CfgFile* cfg) {
  const char* program = DosArg(0);
  std::size_t directory = 0;
  if (program != nullptr) {
    if (const char* slash = std::strrchr(program, '\\')) directory = slash - program + 1;
  }
  static const char kName[] = "SETUP.CFG";
  if (directory + sizeof kName > sizeof cfg->path) return false;
  if (directory > 0) std::memcpy(cfg->path, program, directory);
  std::memcpy(cfg->path + directory, kName, sizeof kName);
  return true;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void ShowNotInPathNotice() {
  ShowDriverNotice("The driver is not in the specified path.  Press ENTER to continue...",
                   TextRect{9, 13, 12, 65}, TextRect{10, 15, 11, 63}, 0x4F, false);
}

// A card whose driver ships with the product.
int CopyFromProgramDir(const char* name) {
  int result = 0;
  if (EnterProgramDir() && DriverFileThere(name)) {
    result = CopyIntoWorkDir(name, kTarget) ? 1 : 0;
    ChangeDir(WorkDir);
  } else {
    ChangeDir(WorkDir);
    ShowReinstallNotice();
  }
  return result;
}

// The card's driver path: the entered path, ":\" after a lone drive letter
// or "\" otherwise, then the file name. False when it would be longer than a
// DOS path of kCardSourceMax characters.
bool CardSource(char* source, const char* path, const char* name) {
  const char* joint = std::strlen(path) == 1 ? ":\\" : "\\";
  const int length = std::snprintf(source, kCardSourceMax + 1, "%s%s%s", path, joint, name);
  return length >= 0 && length <= kCardSourceMax;
}

// Copies the card's driver from the entered path. A path too long to name a
// file is refused like a driver that is not there, and either cancels.
void CopyFromEnteredPath(const DriverTable* cards, int card, const char* path, const char* target,
                         int* result) {
  char name[kDollarItemMax + 1] = "";
  DollarListItem(name, card, cards->fileNames);
  char source[kCardSourceMax + 1];
  if (CardSource(source, path, name) && DriverFileThere(source)) {
    *result = CopyIntoWorkDir(source, target) ? 1 : 0;
  } else {
    // Nothing was installed: the picker puts the previous driver and
    // selection back, as for a driver missing from the medium.
    ShowNotInPathNotice();
    *result = 0;
    PickerGoOn = 0;
  }
}

int16_t CardKind(const DriverTable* cards, int card) {
  return card >= 1 && card <= cards->entryCount ? cards->kindCodes[card] : 0;
}

// Card kind 0: the driver is on the maker's disk. Asks for the path until
// its drive is valid or the user cancels; on drive C: or later the driver is
// taken from the path itself, with no disk to insert.
int CopyFromCardDisk(const DriverTable* cards, int card, const char* name) {
  int result = 0;
  char path[kDriverPathSize];
  do {
    RetryPath = 0;
    PromptDriverPath(path, name);
    if (PickerGoOn != 1) break;
    switch (CheckPathDrive(path)) {
      case PathDrive::Invalid:
        break;
      case PathDrive::Floppy:
        CopyFromMakerDisk(cards, card, path, kTarget, &result);
        break;
      case PathDrive::Fixed:
        CopyFromEnteredPath(cards, card, path, kTarget, &result);
        break;
    }
  } while (RetryPath == 1 && PickerGoOn == 1);
  ChangeDir(WorkDir);
  return result;
}

}  // namespace

void CopyFromMakerDisk(const DriverTable* cards, int card, const char* path, const char* target,
                       int* result) {
  char text[120];
  std::snprintf(text, sizeof text,
                "Insert the manufacturer's disk for this MIDI interface card into drive %c.  "
                "Press ENTER to continue...",
                Upper(path[0]));
  const uint16_t key =
      ShowDriverNotice(text, TextRect{9, 13, 13, 65}, TextRect{10, 16, 12, 63}, kCurrentAttr, true);
  if (key == Key::Esc) {
    *result = 0;
    PickerGoOn = 0;
    return;
  }
  CopyFromEnteredPath(cards, card, path, target, result);
}

int SelectMidiCard(const DriverTable* table, int choice) {
  PrevMidiCardIndex = MidiCardIndex;
  int result = 0;
  char section[kDollarItemMax + 1] = "";
  DollarListItem(section, choice, table->fileNames);
  // A longer name cannot be a card list's: it is a fault of SETUP.CFG, as a
  // missing list is.
  if (std::strlen(section) > kCardSectionMax) FatalExit(kNoCardList);

  CfgFile cfg{};
  if (!SetCfgPath(&cfg) || !CfgOpen(&cfg)) FatalExit(kNoCfg);
  if (!CfgFindSection(&cfg, section)) {
    CfgClose(&cfg);
    FatalExit(kNoCardList);
  }
  MidiCardTable = static_cast<DriverTable*>(NearAlloc(sizeof(DriverTable)));
  CardListMode = 1;
  ReadDriverTable(&cfg, MidiCardTable);

  ListMenu* menu =
      CreateDeviceMenu("Select the MIDI interface card", kMenuTop, MidiCardTable->descriptions,
                       MidiCardTable->listCount, "Select the music MIDI interface card",
                       DeviceMenuStart::InstalledDevice);
  int card = RunListMenu(menu, 0);
  // Enter in an empty list chooses no card: it cancels like Esc.
  if (card > MidiCardTable->entryCount) {
    card = 0;
    PickerGoOn = 0;
  }
  MidiCardIndex = static_cast<int16_t>(card);
  if (card != 0 && PickerGoOn == 1) {
    char name[kDollarItemMax + 1] = "";
    DollarListItem(name, card, MidiCardTable->fileNames);
    if (CardKind(MidiCardTable, card) != 0)
      result = CopyFromProgramDir(name);
    else
      result = CopyFromCardDisk(MidiCardTable, card, name);
  }

  FreeListMenu(menu);
  CardListMode = 0;
  CfgClose(&cfg);
  FreeDriverTableTexts(MidiCardTable);
  NearFree(MidiCardTable);
  MidiCardTable = nullptr;
  return result;
}
