#include "setup/startup/product_profile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "setup/base/module_state.h"
#include "setup/base/printable_text.h"
#include "setup/base/terminate.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_safe_write.h"
#include "setup/dos/dos_services.h"
#include "setup/files/cfg_file.h"
#include "setup/files/emulator_section.h"
#include "setup/files/program_state.h"
#include "setup/host/command_line.h"
#include "setup/host/emulator_profile.h"
#include "setup/host/host_options.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_file.h"
#include "setup/sound/driver_install.h"
#include "setup/sound/driver_table.h"
#include "setup/startup/emulator_cards.h"

namespace {
constexpr int16_t kCardListKind = -1;  // a MIDI table entry that names a card list

// What the closing lines say; written is false until a profile is written.
struct Closing {
  bool written = false;
  bool replaced = false;  // the install replaced an earlier profile
  std::string path;
  ProfilePlace destination;
  std::vector<std::string> cannotGive;
};
Closing closing;
const ModuleReset kReset([] { closing = {}; });

// The medium's DOS folder with its backslash: argument 0 up to its last one.
std::string MediumFolder() {
  const std::string program = DosArg(0) ? DosArg(0) : "";
  const auto slash = program.rfind('\\');
  return slash == std::string::npos ? "" : program.substr(0, slash + 1);
}

std::string HostOf(const std::string& dos) {
  char host[4096];
  return DosHostPath(dos.c_str(), host, sizeof host) ? std::string(host) : std::string();
}

std::string CurrentDirText() {
  char dir[kDosCurrentDirMax + 8];
  if (GetCurrentDir(dir) != 0) return "";
  return dir;
}

// Whether two DOS files hold the same bytes: the installed DIGI.DRV is a
// copy of one driver of the medium, and the first line of two drivers may
// name the same device.
bool SameContents(const std::string& a, const std::string& b) {
  uint16_t ha = 0, hb = 0;
  if (DosOpen(a.c_str(), kDosRead, &ha) != kDosOk) return false;
  if (DosOpen(b.c_str(), kDosRead, &hb) != kDosOk) {
    DosClose(ha);
    return false;
  }
  uint32_t la = 0, lb = 0;
  bool same = DosFileLength(ha, &la) == kDosOk && DosFileLength(hb, &lb) == kDosOk && la == lb;
  char bufferA[4096], bufferB[4096];
  while (same) {
    uint16_t ra = 0, rb = 0;
    if (DosRead(ha, bufferA, sizeof bufferA, &ra) != kDosOk ||
        DosRead(hb, bufferB, sizeof bufferB, &rb) != kDosOk || ra != rb) {
      same = false;
    } else if (ra == 0) {
      break;
    } else {
      same = std::memcmp(bufferA, bufferB, ra) == 0;
    }
  }
  DosClose(ha);
  DosClose(hb);
  return same;
}

std::vector<EmulatorLine> MediumEmulatorLines(const std::string& medium) {
  CfgFile cfg{};
  const std::string path = medium + "SETUP.CFG";
  if (path.size() >= sizeof cfg.path) return {};
  std::snprintf(cfg.path, sizeof cfg.path, "%s", path.c_str());
  if (!CfgOpen(&cfg)) return {};
  std::vector<EmulatorLine> lines = ReadEmulatorSection(&cfg);
  CfgClose(&cfg);
  return lines;
}

// A card driver from the card maker's disk is not on the medium to compare
// with: its entry in a card list, whose description repeats the driver's
// first line, names it. False when no card list has such an entry with an
// [Emulator] line.
bool CardListDriver(const std::string& medium, const std::string& firstLine,
                    const std::vector<EmulatorLine>& lines, CardDriver* driver) {
  const DriverTable* midi = productInfo.midiDrivers;
  CfgFile cfg{};
  const std::string path = medium + "SETUP.CFG";
  if (!midi || firstLine.empty() || path.size() >= sizeof cfg.path) return false;
  std::snprintf(cfg.path, sizeof cfg.path, "%s", path.c_str());
  if (!CfgOpen(&cfg)) return false;
  bool found = false;
  for (int i = 1; i <= midi->entryCount && !found; ++i) {
    if (midi->kindCodes[i] != kCardListKind) continue;
    char section[kDollarItemMax + 1] = "";
    DollarListItem(section, i, midi->fileNames);
    if (!CfgFindSection(&cfg, section)) continue;
    DriverTable cards{};
    const int16_t saved = ActiveDeviceKind;
    ActiveDeviceKind = kDeviceKindMusic;
    ReadDriverTable(&cfg, &cards);
    ActiveDeviceKind = saved;
    for (int j = 1; j <= cards.entryCount && !found; ++j) {
      char name[kDollarItemMax + 1] = "", description[kDollarItemMax + 1] = "";
      DollarListItem(name, j, cards.fileNames);
      DollarListItem(description, j, cards.descriptions);
      EmulatedCard card;
      if (firstLine == description && EmulatedCardOfDriver(lines, name, &card)) {
        driver->label = name;
        driver->known = true;
        driver->card = card;
        found = true;
      }
    }
    FreeDriverTableTexts(&cards);
  }
  CfgClose(&cfg);
  return found;
}

// The installed driver (DIGI.DRV, MIDI.DRV in the current directory) and the
// card its [Emulator] line names, found by the medium's driver it copies.
CardDriver Driver(bool installed, const char* file, const std::vector<EmulatorLine>& lines,
                  const std::string& medium, int port, int irq, int dma) {
  CardDriver driver;
  driver.installed = installed && FileExists(file);
  driver.port = port, driver.irq = irq, driver.dma = dma;
  if (!driver.installed) return driver;
  for (const auto& line : lines) {
    if (SameContents(file, medium + line.driver)) {
      driver.label = line.driver;
      driver.known = true;
      driver.card = line.card;
      return driver;
    }
  }
  char description[64] = "";
  ReadDriverDescription(description, file);
  if (std::strcmp(file, "MIDI.DRV") == 0 && CardListDriver(medium, description, lines, &driver))
    return driver;
  driver.label = std::string(file) + (description[0] ? " (" + std::string(description) + ")" : "");
  return driver;
}

std::vector<ProfileDrive> UsedDrives() {
  std::vector<ProfileDrive> drives;
  for (int d = 0; d < kDosDriveCount; ++d) {
    if (!DriveExists(d)) continue;
    const DosDrive& entry = DriveEntry(d);
    drives.push_back(
        ProfileDrive{d, entry.kind, entry.writeProtected, entry.hostRoot, entry.image});
  }
  return drives;
}

// The launch batch file of ExeName when the install wrote one, else ExeName:
// the product's own program in the destination or on the medium.
std::string LaunchCommand(const std::string& medium) {
  const std::string exe = exeName ? exeName : "";
  if (FileExists((exe + ".BAT").c_str())) return "call " + exe;
  if (FileExists((exe + ".EXE").c_str()) || FileExists((exe + ".COM").c_str())) return exe;
  return medium + exe;
}

// The profile of the current directory as the destination. False with
// *error when it cannot be written.
bool WriteProfile(std::string* error) {
  const std::string medium = MediumFolder();
  const std::vector<EmulatorLine> lines = MediumEmulatorLines(medium);
  const SetupState& s = setupState;
  const CardDriver sound =
      Driver(s.soundDevice > 0, "DIGI.DRV", lines, medium, s.soundPort, s.soundIrq, s.soundDma);
  const CardDriver music =
      Driver(s.musicDevice > 0, "MIDI.DRV", lines, medium, s.musicPort, s.musicIrq, s.musicDma);
  const CardSettings cards = EmulatorCardSettings(sound, music);
  EmulatorProfile profile;
  profile.productName = productName ? productName : "";
  profile.plan.drives = UsedDrives();
  profile.plan.medium = ProfilePlace{medium, HostOf(medium)};
  const std::string current = CurrentDirText();
  profile.plan.destination = ProfilePlace{current, HostOf(".")};
  profile.cardLines = cards.lines;
  profile.launch = LaunchCommand(medium);
  std::string text;
  if (!ProfileText(profile, &text, error) || !WriteProfileFile(ProfilePath(), text, error))
    return false;
  closing.written = true;
  closing.path = ProfilePath();
  closing.destination = profile.plan.destination;
  closing.cannotGive = cards.cannotGive;
  SetClosingRoutine(PrintClosingLines);
  return true;
}

void Report(const std::string& error) {
  std::fprintf(stderr, "setup: the emulator profile is not written: %s\n",
               PrintableText(error).c_str());
}
}  // namespace

void WriteProfileAfterInstall() {
  if (ProfilePath().empty()) return;
  ProfilePlan earlier;
  std::string error;
  const ProfileRead read = ReadProfile(ProfilePath(), &earlier, &error);
  if (read == ProfileRead::NotAProfile) {
    Report(ProfilePath() + " " + error + ", and setup replaces only its own");
    return;
  }
  if (!WriteProfile(&error)) {
    Report(error);
    return;
  }
  closing.replaced = closing.replaced || read == ProfileRead::Read;
}

void WriteProfileAtSave() {
  if (ProfilePath().empty()) return;
  ProfilePlan earlier;
  std::string error;
  if (ReadProfile(ProfilePath(), &earlier, &error) != ProfileRead::Read) return;
  if (earlier.destination != ProfilePlace{CurrentDirText(), HostOf(".")}) return;
  if (!WriteProfile(&error)) Report(error);
}

void PrintClosingLines() {
  if (!closing.written) return;
  std::printf("%s is installed in %s (%s).\n", productName ? productName : "The product",
              closing.destination.dos.c_str(), closing.destination.host.c_str());
  std::printf("Start it with: dosbox -conf %s\n", ShellWord(closing.path).c_str());
  if (closing.replaced)
    std::printf("The profile of the earlier install, %s, is replaced.\n", closing.path.c_str());
  for (const auto& line : closing.cannotGive) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}
