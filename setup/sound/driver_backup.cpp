#include "setup/sound/driver_backup.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "setup/base/ending_signal.h"
#include "setup/base/module_state.h"
#include "setup/dos/copy_file.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_safe_write.h"

namespace {
constexpr int kPathSize = 96;        // a DOS path: drive, directory and an 8.3 name
constexpr int kHostPathSize = 4096;  // PATH_MAX

// What the routine at the end works on, filled in ordinary context while the
// routine is off.
struct PutBackPaths {
  char driver[kHostPathSize];
  char old[kHostPathSize];
  char newTemp[kHostPathSize];
  char oldTemp[kHostPathSize];
  bool hasBackup;
};
PutBackPaths paths{};
volatile std::sig_atomic_t armed = 0;

const ModuleReset kReset([] { armed = 0; });

// The program ends in the middle of a picker, by a signal or not.
// Async-signal-safe: unlink and rename only.
void PutBackOnEnd() {
  if (!armed) return;
  armed = 0;
  unlink(paths.newTemp);
  unlink(paths.oldTemp);
  if (paths.hasBackup) rename(paths.old, paths.driver);
}

bool Exists(const char* name) {
  DosFindData found{};
  return DosFindFirst(name, 0x06, &found) == kDosOk;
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

bool CopyReplacing(const char* source, const char* destination) {
  char temp[kPathSize];
  if (!DriverTempName(destination, temp, sizeof temp)) return false;
  if (CopyFile(source, temp) != kCopyOk) return false;  // the temporary file is gone
  int result = DosFlushFile(temp);
  if (result == kDosOk) result = DosReplace(temp, destination);
  if (result == kDosOk) return true;
  // As CopyFile reports a destination it cannot create (a read-only file or
  // a directory in the way).
  std::fprintf(stderr, "create failed on output file: %s\n",
               std::strerror(result == kDosAccessDenied ? EACCES : EIO));
  DosDelete(temp);
  return false;
}

bool BackUpDriver(const char* driver, const char* old) { return CopyReplacing(driver, old); }

void PutBackDriver(const char* driver, const char* old) {
  if (Exists(old)) DosReplace(old, driver);
  DeleteTemp(driver);
  DeleteTemp(old);
}

void PutBackLeftDrivers() {
  PutBackDriver("DIGI.DRV", "DIGI.OLD");
  PutBackDriver("MIDI.DRV", "MIDI.OLD");
}

void ArmDriverPutBack(const char* driver, const char* old, bool hasBackup) {
  armed = 0;
  char newTemp[kPathSize];
  char oldTemp[kPathSize];
  if (!DriverTempName(driver, newTemp, sizeof newTemp) ||
      !DriverTempName(old, oldTemp, sizeof oldTemp) ||
      !DosHostPath(driver, paths.driver, sizeof paths.driver) ||
      !DosHostPath(old, paths.old, sizeof paths.old) ||
      !DosHostPath(newTemp, paths.newTemp, sizeof paths.newTemp) ||
      !DosHostPath(oldTemp, paths.oldTemp, sizeof paths.oldTemp))
    return;
  paths.hasBackup = hasBackup;
  AddEndingSignalRoutine(PutBackOnEnd);
  armed = 1;
}

void DisarmDriverPutBack() { armed = 0; }
