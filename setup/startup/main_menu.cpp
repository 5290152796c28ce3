#include "setup/startup/main_menu.h"

#include <string>

#include "setup/base/string_list.h"

#include "setup/dos/dos_drives.h"
#include "setup/dos/drive_read_only.h"
#include "setup/files/program_state.h"
#include "setup/hardware/printers.h"
#include "setup/hardware/video_memory_input.h"
#include "setup/install/run_install.h"
#include "setup/sound/device_line.h"
#include "setup/sound/device_pickers.h"
#include "setup/sound/device_settings.h"
#include "setup/sound/device_state.h"
#include "setup/startup/exit_to_dos.h"
#include "setup/startup/main_menu_lines.h"
#include "setup/startup/product_profile.h"
#include "setup/startup/program_init.h"
#include "setup/ui/answers.h"
#include "setup/ui/line_interface.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/prompt_box.h"

namespace {
constexpr int kMainMenuTopRow = 9;
constexpr int kExitEntry = 10;

// What a picker may change: the selection, the printer port and the device's
// port, IRQ and DMA channel; zero where the entry has none.
struct EntryValues {
  int16_t selection = 0;
  int16_t port = 0;
  int16_t triple[3] = {0, 0, 0};
  bool operator==(const EntryValues&) const = default;
};

EntryValues ValuesOf(int entry) {
  const SetupState& s = setupState;
  EntryValues v;
  switch (entry) {
    case 1:
      v.selection = s.graphicsMode;
      break;
    case 2:
      v.selection = s.memoryMode;
      break;
    case 3:
      v.selection = s.inputDevice;
      break;
    case 4:
      v.selection = s.soundDevice;
      v.triple[0] = s.soundPort, v.triple[1] = s.soundIrq, v.triple[2] = s.soundDma;
      break;
    case 5:
      v.selection = s.musicDevice;
      v.triple[0] = s.musicPort, v.triple[1] = s.musicIrq, v.triple[2] = s.musicDma;
      break;
    case 6:
      v.selection = s.printer, v.port = s.printerPort;
      break;
    case 7:
      v.selection = s.secondPrinter, v.port = s.secondPrinterPort;
      break;
    default:
      break;
  }
  return v;
}

ListMenu* CreateMainMenu() {
  return CreateListMenu(" Specify Hardware Configuration ", kMainMenuTopRow,
                        productInfo.mainMenuItems, mainMenuStrings, mainMenuHelp);
}

void RunEntry(int entry) {
  switch (entry) {
    case 1:
      PickVideoMode(&setupState.graphicsMode, productInfo.videoModes);
      break;
    case 2:
      PickMemoryMode(&setupState.memoryMode, productInfo.memoryModes);
      break;
    case 3:
      PickInputDevice(&setupState.inputDevice, productInfo.inputDevices);
      break;
    case 4:
      SelectSoundDevice(&setupState.soundDevice, productInfo.digitalDrivers);
      break;
    case 5:
      SelectMusicDevice(&setupState.musicDevice, productInfo.midiDrivers);
      break;
    case 6:
      PickPrinter(&setupState.printer, " Select Printer ", 6);
      break;
    case 7:
      PickPrinter(&setupState.secondPrinter, " Select Secondary Printer ", 7);
      break;
    case kExitEntry:
      ConfirmExit();
      break;
    default:
      break;
  }
}

// The sound and music entries' numbers are their device kinds.
bool DeviceLineStale(int entry) {
  if (entry == kDeviceKindSound)
    return PrevDigitalDriverIndex != DigitalDriverIndex || setupState.soundDevice <= 0;
  if (entry == kDeviceKindMusic)
    return PrevMusicDriverIndex != MusicDriverIndex || PrevMidiCardIndex != MidiCardIndex ||
           setupState.musicDevice <= 0;
  return false;
}

void RewriteLine(int entry, const EntryValues& now) {
  if (entry == kDeviceKindSound || entry == kDeviceKindMusic) {
    ActiveDeviceKind = static_cast<int16_t>(entry);
    FormatDeviceLine(mainMenuStrings, entry, now.selection);
    ActiveDeviceKind = kDeviceKindNone;
  } else {
    ShowSelection(mainMenuStrings, entry, now.selection, now.port);
  }
}

// The line interface reads a device back once its picker is done, with the
// settings saved for it: "Sound (Digital) Device: ..., port 240h, IRQ 7, DMA
// channel 1." The full screen shows the line alone.
void TellDeviceLine(int entry) {
  if (!CurrentAnswerFrontEnd()) return;
  const std::string line = StringListItem(mainMenuStrings, entry);
  const std::size_t gap = line.find("  ");
  const std::size_t selection = line.find_first_not_of(' ', gap);
  if (gap == std::string::npos || selection == std::string::npos) return;
  const std::string words =
      line.substr(0, gap) + ": " + line.substr(selection) + DeviceSettingsWords(entry) + ".";
  TellLine(words.c_str());
}

// A completed install flow takes the next-to-last entry away; the menu is
// made again and starts from its first entry.
ListMenu* MenuAfterInstall(ListMenu* menu) {
  RemoveMenuEntry(menu, menu->count - 1);
  FreeListMenu(menu);
  return CreateMainMenu();
}

// Choosing a primary printer also sets the secondary one (PRINTER.LST's
// companion table); its line has to follow, or the menu would show the
// old secondary printer while the new one is saved.
void FollowCompanionPrinter(int16_t secondBefore) {
  if (setupState.secondPrinter == secondBefore) return;
  if (setupState.secondPrinter == 0)
    ClearSelection(mainMenuStrings, 7);
  else
    ShowSelection(mainMenuStrings, 7, setupState.secondPrinter, setupState.secondPrinterPort);
}
}  // namespace

void MainMenu() {
  ProgramInit(&productInfo, &setupState);
  ListMenu* menu = CreateMainMenu();
  // Started on a read-only drive, setup may only install: a completed install
  // makes the destination current, anything else leaves nowhere to save.
  if (FindSwitch("Install")) {
    if (RunInstall()) {
      WriteProfileAfterInstall();
    } else if (DriveReadOnly(CurrentDrive())) {
      ExitToDosWithStatus(kCannotSaveReadOnly, 2);
    }
  }
  RemoveMenuEntry(menu, menu->count - 1);
  RemoveMenuEntry(menu, 1);
  for (;;) {
    DrawListMenu(menu);
    int entry = MenuKeyLoop(menu, 0);
    CloseListMenu(menu);
    if (entry == 0) entry = kExitEntry;
    if (entry == 8 || entry == 9) {
      if (RunInstall()) {
        WriteProfileAfterInstall();
        menu = MenuAfterInstall(menu);
      }
      continue;
    }

    const EntryValues before = ValuesOf(entry);
    const int16_t secondBefore = setupState.secondPrinter;
    RunEntry(entry);
    const EntryValues after = ValuesOf(entry);

    if (entry < 1 || entry > 7) continue;
    if (!(after == before) || DeviceLineStale(entry)) RewriteLine(entry, after);
    if (entry == kDeviceKindSound || entry == kDeviceKindMusic) TellDeviceLine(entry);
    if (entry == 6) FollowCompanionPrinter(secondBefore);
  }
}

void ConfirmExit() {
  const char* first = nullptr;
  const char* second = "Do you want to exit to DOS? (Y or N)";
  if (graphicsListGiven && setupState.graphicsMode == kNotSelected)
    first = "A graphics mode has not been selected";
  if (!first) {
    first = second;
    second = nullptr;
  }
  const int attr = second ? 0x4F : 0x3F;
  uint16_t key = PromptBox(first, second, attr);
  if (key >= 'a' && key <= 'z') key = static_cast<uint16_t>(key - 'a' + 'A');
  if (key == 'Y') ExitToDos(nullptr);
}
