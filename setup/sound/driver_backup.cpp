#include "setup/sound/driver_backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "setup/base/ending_signal.h"
#include "setup/base/module_state.h"
#include "setup/dos/copy_file.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_safe_write.h"

namespace {
constexpr int kPathSize = 96;        // a DOS path: drive, directory and an 8.3 name
constexpr int kHostPathSize = 4096;  // PATH_MAX

// What the end of the program puts back, one for each driver (the sound
// driver, the music driver), filled in ordinary context while it is off.
struct EndPutBack {
  char driver[kHostPathSize];
  char backup[kHostPathSize];     // renamed over driver; empty: none
  char strays[3][kHostPathSize];  // removed: the temporary files, a .OLD beside a .SAV
  volatile std::sig_atomic_t armed;
};
EndPutBack slots[2];

// A pick made but not saved yet: the driver the saved selections name, kept
// as DIGI.SAV (MIDI.SAV) until they are saved.
struct Kept {
  bool kept;
  char host[kHostPathSize];
};
Kept kept[2];

const ModuleReset kReset([] {
  for (EndPutBack& slot : slots) slot.armed = 0;
  for (Kept& k : kept) k.kept = false;
});

int SlotOf(const char* driver) { return std::strcmp(driver, "MIDI.DRV") == 0 ? 1 : 0; }

// The program ends before the selections are saved, by a signal or not.
// Async-signal-safe: unlink and rename only.
void PutBackOnEnd() {
  for (EndPutBack& slot : slots) {
    if (!slot.armed) continue;
    slot.armed = 0;
    for (const char* stray : slot.strays)
      if (stray[0]) unlink(stray);
    if (slot.backup[0]) rename(slot.backup, slot.driver);
  }
}

bool HostOrEmpty(const char* dosPath, char* out) {
  out[0] = '\0';
  return dosPath == nullptr || DosHostPath(dosPath, out, kHostPathSize);
}

bool Exists(const char* name) {
  DosFindData found{};
  return DosFindFirst(name, 0x06, &found) == kDosOk;
}

// SETUP.DAT was written after the file was (a .SAV is its driver's backup,
// made before the pick that the save took in).
bool SavedAfter(const char* file) {
  char fileHost[kHostPathSize];
  char selectionsHost[kHostPathSize];
  struct stat f {};
  struct stat selections {};
  if (!DosHostPath(file, fileHost, sizeof fileHost) ||
      !DosHostPath("SETUP.DAT", selectionsHost, sizeof selectionsHost) || stat(fileHost, &f) != 0 ||
      stat(selectionsHost, &selections) != 0)
    return false;
  if (selections.st_mtim.tv_sec != f.st_mtim.tv_sec)
    return selections.st_mtim.tv_sec > f.st_mtim.tv_sec;
  return selections.st_mtim.tv_nsec > f.st_mtim.tv_nsec;
}

void DeleteTemp(const char* name) {
  char temp[kPathSize];
  if (DriverTempName(name, temp, sizeof temp)) DosDelete(temp);
}
}  // namespace

bool DriverTempName(const char* path, char* out, int size) {
  const std::size_t length = std::strlen(path);
  if (length == 0 || length + 1 > static_cast<std::size_t>(size)) return false;
  std::memcpy(out, path, length + 1);
  out[length - 1] = '$';
  return true;
}

bool SavedDriverName(const char* driver, char* out, int size) {
  const char* dot = std::strrchr(driver, '.');
  const std::size_t stem = dot ? static_cast<std::size_t>(dot - driver) : std::strlen(driver);
  if (stem + 5 > static_cast<std::size_t>(size)) return false;
  std::memcpy(out, driver, stem);
  std::memcpy(out + stem, ".SAV", 5);
  return true;
}

bool CopyReplacing(const char* source, const char* destination) {
  // CopyFile writes under the temporary name and renames it over.
  return CopyFile(source, destination) == kCopyOk;
}

bool BackUpDriver(const char* driver, const char* old) { return CopyReplacing(driver, old); }

void PutBackDriver(const char* driver, const char* old) {
  if (Exists(old)) DosReplace(old, driver);
  DeleteTemp(driver);
  DeleteTemp(old);
}

void PutBackLeftDrivers() {
  for (const char* driver : {"DIGI.DRV", "MIDI.DRV"}) {
    char old[kPathSize];
    char saved[kPathSize];
    std::snprintf(old, sizeof old, "%.4s.OLD", driver);
    if (!SavedDriverName(driver, saved, sizeof saved)) continue;
    // A .SAV is the driver of the saved selections even when a later
    // picker's .OLD lies beside it; unless the selections were saved after
    // it, by a run ended before it could remove the .SAV.
    if (Exists(saved)) {
      if (SavedAfter(saved))
        DosDelete(saved);
      else if (DosReplace(saved, driver) == kDosOk)
        DosDelete(old);
    }
    PutBackDriver(driver, old);
  }
}

void ArmDriverPutBack(const char* driver, const char* old, bool hasBackup) {
  EndPutBack& slot = slots[SlotOf(driver)];
  const Kept& k = kept[SlotOf(driver)];
  slot.armed = 0;
  char newTemp[kPathSize];
  char oldTemp[kPathSize];
  if (!DriverTempName(driver, newTemp, sizeof newTemp) ||
      !DriverTempName(old, oldTemp, sizeof oldTemp) || !HostOrEmpty(driver, slot.driver) ||
      !HostOrEmpty(newTemp, slot.strays[0]) || !HostOrEmpty(oldTemp, slot.strays[1]))
    return;
  if (k.kept) {
    std::memcpy(slot.backup, k.host, sizeof slot.backup);
    if (!HostOrEmpty(old, slot.strays[2])) return;
  } else {
    slot.strays[2][0] = '\0';
    if (!HostOrEmpty(hasBackup ? old : nullptr, slot.backup)) return;
  }
  AddEndingSignalRoutine(PutBackOnEnd);
  slot.armed = 1;
}

void DisarmDriverPutBack(const char* driver, const char* old) {
  slots[SlotOf(driver)].armed = 0;
  if (kept[SlotOf(driver)].kept) ArmDriverPutBack(driver, old, false);
}

void KeepSavedDriver(const char* driver, const char* old) {
  Kept& k = kept[SlotOf(driver)];
  slots[SlotOf(driver)].armed = 0;
  char saved[kPathSize];
  if (!k.kept && SavedDriverName(driver, saved, sizeof saved) &&
      DosHostPath(saved, k.host, sizeof k.host) && DosReplace(old, saved) == kDosOk)
    k.kept = true;
  DosDelete(old);
  DisarmDriverPutBack(driver, old);
}

void HoldSavedDrivers() {
  for (EndPutBack& slot : slots) slot.armed = 0;
}

void ForgetSavedDrivers() {
  HoldSavedDrivers();
  for (Kept& k : kept) {
    if (k.kept) unlink(k.host);
    k.kept = false;
  }
}
