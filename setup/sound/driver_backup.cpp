#include "setup/sound/driver_backup.h"

#include <fcntl.h>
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
constexpr int kNameSize = 256;       // one host name

// A name in a folder held open: what the end of the program acts on, with
// renameat and unlinkat, never by a host path that a folder renamed or
// swapped since would lead elsewhere.
struct HeldName {
  int folder = -1;  // O_PATH
  char name[kNameSize] = "";
};

void Close(HeldName& held) {
  if (held.folder >= 0) close(held.folder);
  held.folder = -1;
  held.name[0] = '\0';
}

// The DOS path's folder, open, and its last host name; dosPath null leaves
// held empty. False when the folder cannot be opened or the name is too long.
bool Hold(const char* dosPath, HeldName* held) {
  Close(*held);
  if (dosPath == nullptr) return true;
  char host[kHostPathSize];
  if (!DosHostPath(dosPath, host, sizeof host)) return false;
  const char* slash = std::strrchr(host, '/');
  const char* name = slash ? slash + 1 : host;
  if (std::strlen(name) + 1 > sizeof held->name) return false;
  char folder[kPathSize] = ".";
  if (const char* back = std::strrchr(dosPath, '\\')) {
    const std::size_t length = static_cast<std::size_t>(back - dosPath);
    if (length + 2 > sizeof folder) return false;
    std::memcpy(folder, dosPath, length);
    folder[length] = '\0';
    if (length == 0 || folder[length - 1] == ':') std::memcpy(folder + length, "\\", 2);
  }
  held->folder = DosOpenFolder(folder);
  std::memcpy(held->name, name, std::strlen(name) + 1);
  return held->folder >= 0;
}

// What the end of the program puts back, one for each driver (the sound
// driver, the music driver), filled in ordinary context while it is off.
struct EndPutBack {
  HeldName driver;
  HeldName backup;  // renamed over driver; empty: none
  HeldName stray;   // removed: a .OLD beside a .SAV
  volatile std::sig_atomic_t armed = 0;
};

// A pick made but not saved yet: the driver the saved selections name, kept
// as DIGI.SAV (MIDI.SAV) until they are saved.
struct Kept {
  bool kept = false;
  HeldName saved;
};

struct BackupState {
  EndPutBack slots[2];
  Kept kept[2];
};
BackupState state;

// The folders held are host handles: closed before the record goes back.
const ModuleReset kReset([] {
  for (EndPutBack& slot : state.slots) {
    slot.armed = 0;
    Close(slot.driver);
    Close(slot.backup);
    Close(slot.stray);
  }
  for (Kept& k : state.kept) Close(k.saved);
  state = {};
});

int SlotOf(const char* driver) { return std::strcmp(driver, "MIDI.DRV") == 0 ? 1 : 0; }

// The program ends before the selections are saved, by a signal or not.
// Async-signal-safe: unlinkat and renameat only. (A working file of a copy
// in progress is the drive layer's to remove.)
void PutBackOnEnd() {
  for (EndPutBack& slot : state.slots) {
    if (!slot.armed) continue;
    slot.armed = 0;
    if (slot.stray.name[0]) unlinkat(slot.stray.folder, slot.stray.name, 0);
    if (slot.backup.name[0])
      renameat(slot.backup.folder, slot.backup.name, slot.driver.folder, slot.driver.name);
  }
}

bool Exists(const char* name) {
  DosFindData found{};
  return DosFindFirst(name, 0x06, &found) == kDosOk;
}

bool StatHeld(const char* dosPath, struct stat* st) {
  HeldName held;
  const bool ok =
      Hold(dosPath, &held) && fstatat(held.folder, held.name, st, AT_SYMLINK_NOFOLLOW) == 0;
  Close(held);
  return ok;
}

// SETUP.DAT was written after the file was (a .SAV is its driver's backup,
// made before the pick that the save took in).
bool SavedAfter(const char* file) {
  struct stat f {};
  struct stat selections {};
  if (!StatHeld(file, &f) || !StatHeld("SETUP.DAT", &selections)) return false;
  if (selections.st_mtim.tv_sec != f.st_mtim.tv_sec)
    return selections.st_mtim.tv_sec > f.st_mtim.tv_sec;
  return selections.st_mtim.tv_nsec > f.st_mtim.tv_nsec;
}

// The temporary name beside path: its last character replaced by "$" (room
// for size bytes with the NUL). False when it does not fit.
bool DriverTempName(const char* path, char* out, int size) {
  const std::size_t length = std::strlen(path);
  if (length == 0 || length + 1 > static_cast<std::size_t>(size)) return false;
  std::memcpy(out, path, length + 1);
  out[length - 1] = '$';
  return true;
}

void DeleteTemp(const char* name) {
  char temp[kPathSize];
  if (DriverTempName(name, temp, sizeof temp)) DosRemoveLeftover(temp);
}

// DIGI.SAV for DIGI.DRV (room for size bytes with the NUL).
bool SavedDriverName(const char* driver, char* out, int size) {
  const char* dot = std::strrchr(driver, '.');
  const std::size_t stem = dot ? static_cast<std::size_t>(dot - driver) : std::strlen(driver);
  if (stem + 5 > static_cast<std::size_t>(size)) return false;
  std::memcpy(out, driver, stem);
  std::memcpy(out + stem, ".SAV", 5);
  return true;
}
}  // namespace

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
    DeleteTemp(saved);  // a .SAV's own copy, cut short
  }
}

void ArmDriverPutBack(const char* driver, const char* old, bool hasBackup) {
  EndPutBack& slot = state.slots[SlotOf(driver)];
  const Kept& k = state.kept[SlotOf(driver)];
  slot.armed = 0;
  if (!Hold(driver, &slot.driver)) return;
  if (k.kept) {
    // The earlier pick's .SAV, in the folder it was kept in.
    Close(slot.backup);
    slot.backup.folder = dup(k.saved.folder);
    std::memcpy(slot.backup.name, k.saved.name, sizeof slot.backup.name);
    if (slot.backup.folder < 0 || !Hold(old, &slot.stray)) return;
  } else {
    Close(slot.stray);
    if (!Hold(hasBackup ? old : nullptr, &slot.backup)) return;
  }
  AddEndingSignalRoutine(PutBackOnEnd);
  slot.armed = 1;
}

void DisarmDriverPutBack(const char* driver, const char* old) {
  state.slots[SlotOf(driver)].armed = 0;
  if (state.kept[SlotOf(driver)].kept) ArmDriverPutBack(driver, old, false);
}

void KeepSavedDriver(const char* driver, const char* old) {
  Kept& k = state.kept[SlotOf(driver)];
  state.slots[SlotOf(driver)].armed = 0;
  char saved[kPathSize];
  if (!k.kept && SavedDriverName(driver, saved, sizeof saved) && Hold(saved, &k.saved) &&
      DosReplace(old, saved) == kDosOk)
    k.kept = true;
  DosDelete(old);
  DisarmDriverPutBack(driver, old);
}

void HoldSavedDrivers() {
  for (EndPutBack& slot : state.slots) slot.armed = 0;
}

void ForgetSavedDrivers() {
  HoldSavedDrivers();
  for (Kept& k : state.kept) {
    if (k.kept) unlinkat(k.saved.folder, k.saved.name, 0);
    k.kept = false;
    Close(k.saved);
  }
}
