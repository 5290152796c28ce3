#include "setup/install/chosen_drivers.h"

#include <fcntl.h>
#include <unistd.h>
#include <array>

#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "setup/base/ending_signal.h"
#include "setup/base/module_state.h"
#include "setup/dos/copy_file.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_path.h"
#include "setup/dos/dos_safe_write.h"

namespace {
constexpr std::size_t kNameMax = 96;

// A driver the destination held before the install took the chosen one
// there: the destination's SETUP.DAT names it until the program saves, so
// until then it waits as DIGI.SAV (MIDI.SAV) and any end of the program puts
// it back, through the destination folder's handle. A run ended outright
// leaves the .SAV, which the next setup started there settles as it settles
// a picker's.
struct Taken {
  volatile std::sig_atomic_t armed = 0;
  int folder = -1;
  const char* driver = nullptr;
  const char* saved = nullptr;
};
std::array<Taken, 2> taken;
constexpr const char* kBackedUp[2][2] = {{"DIGI.DRV", "DIGI.SAV"}, {"MIDI.DRV", "MIDI.SAV"}};

void CloseTaken(Taken& t) {
  t.armed = 0;
  if (t.folder >= 0) close(t.folder);
  t.folder = -1;
}

// The folders are host handles: closed before the record goes back.
const ModuleReset kReset([] {
  for (Taken& t : taken) CloseTaken(t);
  taken = {};
});

// Async-signal-safe: renameat alone.
void PutBackTakenOnEnd() {
  for (Taken& t : taken) {
    if (!t.armed) continue;
    t.armed = 0;
    renameat(t.folder, t.saved, t.folder, t.driver);
  }
}

void PutBackTakenNow() {
  PutBackTakenOnEnd();
  for (Taken& t : taken) CloseTaken(t);
}

bool SameText(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b)))
      return false;
  // Equal only when both strings end together, so "C:\A" does not match "C:\AB".
  return *a == *b;
}

// The same DOS directory, or two drive letters mapped onto one host folder:
// a copy onto itself would empty the file.
bool SameDirectory(const char* a, const char* b) {
  if (SameText(a, b)) return true;
  DosName nameA;
  DosName nameB;
  HostName hostA;
  HostName hostB;
  // A name that cannot be mapped or found counts as a different directory, and the copying goes
  // ahead.
  if (DosMakeName(a, &nameA) != 0 || DosMakeName(b, &nameB) != 0 ||
      MapToHost(nameA, &hostA) != HostResult::Ok || MapToHost(nameB, &hostB) != HostResult::Ok ||
      !hostA.found || !hostB.found)
    return false;
  std::error_code ignored;
  // On failure equivalent returns false instead of throwing, because an error code is passed.
  return std::filesystem::equivalent(hostA.hostPath, hostB.hostPath, ignored);
}

void Join(char* out, const char* dir, const char* name) {
  const std::size_t length = std::strlen(dir);
  const bool slash = length > 0 && dir[length - 1] == '\\';
  std::snprintf(out, kNameMax, "%s%s%s", dir, slash ? "" : "\\", name);
}

bool Exists(const char* path) {
  DosFindData found{};
  return DosFindFirst(path, 0x21, &found) == kDosOk;
}

// Copies the destination's own driver to its .SAV before the chosen one
// replaces it (a copy, not a rename: the .SAV must be newer than the SETUP.DAT
// that names it, as a picker's is, for the next start to put it back);
// false when it is there and cannot be kept (CopyFile says why on standard
// error, and the chosen one is not copied). Nothing to keep for PRESETS.DEF, or when a .SAV is
// there already: that one, left by an earlier run, is the driver to go back.
bool KeepDestinationDriver(const char* toDir, const char* name) {
  for (int i = 0; i < 2; ++i) {
    if (std::strcmp(name, kBackedUp[i][0]) != 0) continue;
    char driver[kNameMax];
    char saved[kNameMax];
    Join(driver, toDir, kBackedUp[i][0]);
    Join(saved, toDir, kBackedUp[i][1]);
    if (!Exists(driver) || Exists(saved)) return true;
    Taken& t = taken[i];
    CloseTaken(t);
    t.folder = DosOpenFolder(toDir);
    if (t.folder < 0 || CopyFile(driver, saved) != kCopyOk) {
      CloseTaken(t);
      return false;
    }
    t.driver = kBackedUp[i][0];
    t.saved = kBackedUp[i][1];
    AddEndingSignalRoutine(PutBackTakenOnEnd);
    t.armed = 1;
  }
  return true;
}
}  // namespace

bool CopyChosenDrivers(const char* fromDir, const char* toDir) {
  if (!fromDir[0] || !toDir[0] || SameDirectory(fromDir, toDir)) return true;
  bool all = true;
  for (const char* name : kChosenDriverFiles) {
    char source[kNameMax];
    char destination[kNameMax];
    Join(source, fromDir, name);
    Join(destination, toDir, name);
    if (!Exists(source)) continue;  // none chosen
    if (!KeepDestinationDriver(toDir, name) || CopyFile(source, destination) != kCopyOk)
      all = false;
  }
  // The flow does not complete: the destination's SETUP.DAT keeps naming its
  // own drivers, so they go back now.
  if (!all) PutBackTakenNow();
  return all;
}

void HoldTakenDrivers() {
  for (Taken& t : taken) t.armed = 0;
}

void ForgetTakenDrivers() {
  for (Taken& t : taken) {
    if (t.folder >= 0 && t.saved) unlinkat(t.folder, t.saved, 0);
    CloseTaken(t);
  }
}
