#include "setup/sound/device_pickers.h"

#include <cstring>

#include "setup/base/heap.h"
#include "setup/base/module_state.h"
#include "setup/base/terminate.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_services.h"
#include "setup/files/program_state.h"
#include "setup/host/command_line.h"
#include "setup/sound/device_menu.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_backup.h"
#include "setup/sound/driver_file.h"
#include "setup/sound/driver_install.h"
#include "setup/sound/driver_notice.h"
#include "setup/sound/driver_path.h"
#include "setup/sound/driver_table.h"
#include "setup/sound/midi_card.h"
#include "setup/sound/port_menus.h"
#include "setup/sound/preset.h"
#include "setup/ui/answers.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/prompt_box.h"

namespace {

constexpr int kMenuTop = 9;
constexpr int16_t kMidiCard = -1;
constexpr int16_t kNoDriver = -2;
constexpr int16_t kNoSound = -3;

// What tells the two pickers apart.
struct Picker {
  int16_t kind;  // ActiveDeviceKind: kDeviceKindSound or kDeviceKindMusic
  const char* driver;
  const char* old;
  const char* title;
  const char* status;
  const char* otherWhat;
  const char* missingTable;
  int16_t* port;  // setupState's port, IRQ and DMA words
  int16_t* irq;
  int16_t* dma;
};

struct Values {
  int16_t port, irq, dma;
};

Values ValuesOf(const Picker& p) { return {*p.port, *p.irq, *p.dma}; }

void Store(const Picker& p, const Values& v) {
  *p.port = v.port;
  *p.irq = v.irq;
  *p.dma = v.dma;
}

void PickerStart(int16_t kind) {
  PickerGoOn = 1;
  ExitRequested = 0;
  if (GetCurrentDir(WorkDir) != kDosOk) WorkDir[0] = '\0';
  SetProgramDir();
  ActiveDeviceKind = kind;
}

void PickerEnd() {
  FreePortLists();
  ChangeDir(WorkDir);
  ActiveDeviceKind = kDeviceKindNone;
}

int16_t ChooseDevice(const Picker& p, const DriverTable* table) {
  ListMenu* menu = CreateDeviceMenu(p.title, kMenuTop, table->descriptions, table->listCount,
                                    p.status, DeviceMenuStart::InstalledDevice);
  PreselectDeviceItem(menu);
  const int choice = RunListMenu(menu, 0);
  FreeListMenu(menu);
  return static_cast<int16_t>(choice);
}

// The installed driver's ports, IRQ and DMA channel, stored when not cancelled.
void PickDriverValues(const Picker& p) {
  PortRange ranges[3] = {};
  uint16_t irqMask = 0;
  uint16_t dmaMask = 0;
  int16_t defaultPort = 0;
  int16_t defaultIrq = 0;
  int16_t defaultDma = 0;
  ReadDriverHeader(ranges, &irqMask, &dmaMask, nullptr, &defaultPort, &defaultIrq, &defaultDma,
                   p.driver);
  int16_t copy[3] = {*p.port, *p.irq, *p.dma};
  PickPortIrqDma(ranges, irqMask, dmaMask, copy, defaultDma, defaultIrq, defaultPort);
  if (PickerGoOn == 1) Store(p, Values{copy[0], copy[1], copy[2]});
}

// While a picker runs: what a cancel puts back, for a replay that ends on a
// misfit in the middle of it.
const Picker* runningPicker = nullptr;
const ModuleReset kReset([] { runningPicker = nullptr; });

void PutBackPreviousDriver() {
  if (!runningPicker) return;
  ChangeDir(WorkDir);
  PutBackDriver(runningPicker->driver, runningPicker->old);
  DisarmDriverPutBack(runningPicker->driver, runningPicker->old);
  runningPicker = nullptr;
}

// backedUp: the .OLD copy is complete, and an end of the program puts it
// back.
void PickerPending(const Picker& p, bool backedUp) {
  runningPicker = &p;
  MisfitCleanup = PutBackPreviousDriver;
  ArmDriverPutBack(p.driver, p.old, backedUp);
}

// picked: a new driver is in place of the backed-up one. Until the
// selections are saved the backup stays, as the driver they name.
void PickerDone(const Picker& p, bool picked) {
  runningPicker = nullptr;
  MisfitCleanup = nullptr;
  if (picked)
    KeepSavedDriver(p.driver, p.old);
  else
    DisarmDriverPutBack(p.driver, p.old);
}

// A .OLD copy lives only while a picker runs: one found now was left by a run
// that was killed, and is the driver the selection still names. Then the
// driver is backed up whole before it is touched; false, after saying so,
// when that cannot be done (a full disk). *backedUp: a backup was made.
bool BackUpPreviousDriver(const Picker& p, int16_t previous, bool* backedUp) {
  PutBackDriver(p.driver, p.old);
  *backedUp = previous > 0 && FileExists(p.driver);
  if (*backedUp && !BackUpDriver(p.driver, p.old)) {
    ShowCopyFailedNotice();
    return false;
  }
  return true;
}

// What a line of the device menu stands for.
enum class ChoiceKind { Nothing, OtherDriver, MidiCard, NoDriver, NoSound, TableDriver };

ChoiceKind KindOfChoice(const Picker& p, const DriverTable* table, int16_t choice) {
  if (choice == 0) return ChoiceKind::Nothing;
  const int16_t kind = choice <= table->entryCount ? table->kindCodes[choice] : 0;
  if (choice == table->kindCodes[0]) return ChoiceKind::OtherDriver;
  if (p.kind == kDeviceKindMusic && kind == kMidiCard) return ChoiceKind::MidiCard;
  if (kind == kNoDriver) return ChoiceKind::NoDriver;
  if (kind == kNoSound) return ChoiceKind::NoSound;
  return ChoiceKind::TableDriver;
}

bool IsWithoutDriver(ChoiceKind kind) {
  return kind == ChoiceKind::NoDriver || kind == ChoiceKind::NoSound;
}

// The chosen device's driver put in place: the new selection (0 for none, -1
// for no sound).
int InstallChosenDriver(const Picker& p, const DriverTable* table, int16_t choice,
                        ChoiceKind kind) {
  switch (kind) {
    case ChoiceKind::OtherDriver:
      return SelectOtherDriver(p.otherWhat);
    case ChoiceKind::MidiCard:
      return SelectMidiCard(table, choice);
    case ChoiceKind::NoSound:
      return -1;
    case ChoiceKind::TableDriver:
      return InstallTableDriver(table, p.driver, choice);
    case ChoiceKind::Nothing:
    case ChoiceKind::NoDriver:
      break;
  }
  return 0;
}

// After a driver is in place: its port, IRQ and DMA channel, and for music
// the choice's preset, which is then the selection.
void AskDriverSettings(const Picker& p, const DriverTable* table, int16_t choice,
                       int16_t* selection) {
  PickDriverValues(p);
  if (p.kind != kDeviceKindMusic) return;
  const int16_t preset = table->presetNumbers[choice];
  if (preset != 0 && PickerGoOn == 1) ApplyPreset(preset);
  if (PickerGoOn == 1) *selection = preset;
}

void TakeChoice(const Picker& p, const DriverTable* table, int16_t choice, ChoiceKind kind,
                int16_t* selection) {
  const int result = InstallChosenDriver(p, table, choice, kind);
  *selection = static_cast<int16_t>(result);
  if (result != 0 && PickerGoOn == 1 && !IsWithoutDriver(kind))
    AskDriverSettings(p, table, choice, selection);
}

// A cancel: the selection, driver and values from before the picker.
void PutBackPrevious(const Picker& p, int16_t previous, const Values& remembered,
                     int16_t* selection) {
  *selection = previous;
  if (previous > 0) {
    PutBackDriver(p.driver, p.old);
    Store(p, remembered);
  }
}

// A device without a driver: none is left, and no values.
void RemoveDriver(const Picker& p) {
  DosDelete(p.driver);
  Store(p, Values{0, 0, 0});
}

int RunPicker(const Picker& p, int16_t* selection, const DriverTable* table) {
  if (table == nullptr) {
    ShowNotice(p.missingTable, "Press ENTER to continue...", 0x4F);
    return 0;
  }
  PickerStart(p.kind);
  const int16_t previous = *selection;
  const Values remembered = ValuesOf(p);
  bool backedUp = false;
  if (!BackUpPreviousDriver(p, previous, &backedUp)) {
    PickerEnd();
    return 0;
  }
  PickerPending(p, backedUp);

  const int16_t choice = ChooseDevice(p, table);
  const ChoiceKind kind = KindOfChoice(p, table, choice);
  if (kind != ChoiceKind::Nothing) TakeChoice(p, table, choice, kind, selection);

  const bool cancelled =
      (choice == 0 || PickerGoOn == 0 || ExitRequested == 1) && !IsWithoutDriver(kind);
  if (cancelled) PutBackPrevious(p, previous, remembered, selection);
  PickerDone(p, backedUp && !cancelled);
  DosDelete(p.old);
  if (ExitRequested == 1) {
    PickerEnd();
    FatalExit(nullptr);  // saves the configuration and leaves
  }
  if (IsWithoutDriver(kind)) RemoveDriver(p);
  PickerEnd();
  return 0;
}

}  // namespace

void SetProgramDir() {
  ProgramDir[0] = '\0';
  const char* program = DosArg(0);
  if (program == nullptr) return;
  const char* slash = std::strrchr(program, '\\');
  if (slash == nullptr) return;
  std::size_t length = static_cast<std::size_t>(slash - program);
  // "D:" alone would name D:'s current directory, not its root.
  if (length == 2 && program[1] == ':') length = 3;
  if (length + 1 > sizeof ProgramDir) return;
  std::memcpy(ProgramDir, program, length);
  ProgramDir[length] = '\0';
}

int SelectSoundDevice(int16_t* selection, const DriverTable* table) {
  const Picker sound = {kDeviceKindSound,
                        "DIGI.DRV",
                        "DIGI.OLD",
                        " Select Sound (Digital) Device ",
                        "Select the sound (digital) device",
                        "the digital drivers",
                        "Sound setup disabled - no DIGITAL section in SETUP.CFG.",
                        &setupState.soundPort,
                        &setupState.soundIrq,
                        &setupState.soundDma};
  return RunPicker(sound, selection, table);
}

int SelectMusicDevice(int16_t* selection, const DriverTable* table) {
  const Picker music = {kDeviceKindMusic,
                        "MIDI.DRV",
                        "MIDI.OLD",
                        " Select Music (MIDI) Device ",
                        "Select the music (MIDI) device",
                        "the MIDI drivers",
                        "Music setup disabled - no MIDI section in SETUP.CFG.",
                        &setupState.musicPort,
                        &setupState.musicIrq,
                        &setupState.musicDma};
  return RunPicker(music, selection, table);
}
