#include "setup/dos/dos_safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "setup/base/ending_signal.h"
#include "setup/base/module_state.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_host_call.h"
#include "setup/dos/host_beneath.h"

namespace {
// The folder holding the entry, open beneath the drive's root, and the
// entry's name in it.
bool OpenParent(const ResolvedPath& at, HostFd* folder, std::string* name) {
  *folder = HostFd(OpenParentBeneath(at.root, at.host.relPath, name));
  return folder->Valid();
}

// Writes the folder's entries through to the disk after a rename into it; a
// file system that cannot (EINVAL) has nothing to flush.
void FlushFolder(int folder) {
  const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

constexpr std::size_t kWorkingNameMax = 16;  // an 8.3 name and its NUL

// The working file in progress. What an end of the program reads (the
// folder's handle and the name in it) is fixed before armed is set.
struct Working {
  volatile std::sig_atomic_t armed = 0;
  int folder = -1;  // O_PATH, open while armed
  char name[kWorkingNameMax] = "";
  int drive = 0;
  ResolvedPath target;     // the root it lies beneath and the target's entry
  std::string targetName;  // the target's name in the folder
  // Flushed to the disk before the rename, and its folder after: a file
  // that replaces another (a power cut must leave the old one or the new
  // one), and the saves. A new file beside nothing is renamed into place
  // unflushed: nothing was there to lose, and an end of any kind still
  // leaves it whole or absent.
  bool flush = false;
};
Working working;

void CloseWorkingFolder() {
  if (working.folder >= 0) close(working.folder);
  working.folder = -1;
}

const ModuleReset kReset([] {
  working.armed = 0;
  CloseWorkingFolder();
  working.target = ResolvedPath{};
});

// Any end of the program with a working file there. Async-signal-safe.
void RemoveWorkingOnEnd() {
  if (!working.armed) return;
  working.armed = 0;
  unlinkat(working.folder, working.name, 0);
}

// The k-th working name for the target's last DOS component: its last
// letter a "$" (or the given name) first, then the last letter a digit and
// the one before it a "$".
bool WorkingName(const std::string& dosName, const char* given, int k, char* out) {
  const std::string base = given ? given : dosName;
  if (base.empty() || base.size() + 1 > kWorkingNameMax) return false;
  std::memcpy(out, base.c_str(), base.size() + 1);
  const std::size_t last = base.size() - 1;
  if (k == 0) {
    if (!given) out[last] = '$';
  } else {
    out[last] = static_cast<char>('0' + k);
    if (last > 0 && out[last - 1] != '.') out[last - 1] = '$';
  }
  return true;
}

bool SameName(const char* a, const std::string& b) {
  if (std::strlen(a) != b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A plain file with no other link: only a run of ours makes such a name,
// and one ended outright leaves it behind.
bool LeftoverOfOurs(int folder, const char* name) {
  struct stat st;
  return fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         st.st_nlink == 1;
}

// Every signal waits while the object lives.
struct SignalsHeld {
  sigset_t saved;
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &saved);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

int OpenExclusive(int folder, const char* name) {
  return openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Makes the working file for target; *fd is it, open for reading and writing.
int CreateWorking(const char* target, const char* given, int* fd) {
  if (working.armed) return kDosTooManyFiles;
  int drive = 0;
  return Attempt(&drive, true, [&] {
    SetDosRefusalReason(nullptr);
    ResolvedPath at;
    int result = Resolve(target, 0, &at, &drive);
    if (result != kDosOk) return result;
    if (at.name.path.empty() || at.host.isDirectory) return kDosAccessDenied;
    if (at.host.found && HostFileReadOnly(at.root, at.host.relPath)) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    HostFd folder;
    std::string entry;
    if (!OpenParent(at, &folder, &entry)) return FromErrno(errno, drive, kCritGeneralFailure);
    struct stat st;
    if (!at.host.found && fstatat(folder.Get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      // Something DOS does not see holds the name: a link off the drive.
      if (S_ISLNK(st.st_mode))
        SetDosRefusalReason("the name is a link that leads off the drive or to nothing");
      return kDosAccessDenied;
    }
    const std::size_t slash = at.name.path.rfind('\\');
    const std::string dosName =
        slash == std::string::npos ? at.name.path : at.name.path.substr(slash + 1);
    for (int k = 0; k <= 9; ++k) {
      char name[kWorkingNameMax];
      if (!WorkingName(dosName, given, k, name)) return kDosAccessDenied;
      if (SameName(name, entry)) continue;
      // From the name's making until it is marked as ours, no signal may
      // end the program: its end would not know to remove it.
      const SignalsHeld held;
      int opened = OpenExclusive(folder.Get(), name);
      if (opened < 0 && errno == EEXIST && LeftoverOfOurs(folder.Get(), name) &&
          unlinkat(folder.Get(), name, 0) == 0)
        opened = OpenExclusive(folder.Get(), name);
      if (opened < 0 && errno == EEXIST) continue;
      if (opened < 0) return FromErrno(errno, drive, kCritWriteFault);
      *fd = opened;
      NoteNamesChanged(folder.Get());
      std::memcpy(working.name, name, sizeof name);
      working.drive = drive;
      working.flush = at.host.found || given != nullptr;
      working.targetName = entry;
      working.target = std::move(at);
      CloseWorkingFolder();
      working.folder = folder.Release();
      AddEndingSignalRoutine(RemoveWorkingOnEnd);
      working.armed = 1;
      return kDosOk;
    }
    return kDosAccessDenied;  // every working name is held by something else
  });
}

void RemoveWorking() {
  if (working.armed && unlinkat(working.folder, working.name, 0) == 0)
    NoteNamesChanged(working.folder);
  working.armed = 0;
  CloseWorkingFolder();
}

// The target as it is now: refused when it became a folder or read-only; its
// mode otherwise (0 when there is none).
int TargetMode(mode_t* mode) {
  *mode = 0;
  const HostFd now(OpenBeneath(working.target.root, working.target.host.relPath, O_PATH));
  if (!now.Valid()) return kDosOk;
  struct stat st;
  if (fstat(now.Get(), &st) != 0) return kDosOk;
  if (S_ISDIR(st.st_mode) || HostFdReadOnly(now.Get())) return kDosAccessDenied;
  *mode = st.st_mode & 0777;
  return kDosOk;
}

// Flushes and closes the working file (the stream, when there is one, else
// fd), then renames it over the target.
int PlaceWorking(int fd, std::FILE* stream) {
  if (!working.armed) {
    if (stream)
      std::fclose(stream);
    else if (fd >= 0)
      close(fd);
    return kDosInvalidHandle;
  }
  mode_t mode = 0;
  int result = TargetMode(&mode);
  bool flushed = !stream || std::fflush(stream) == 0;
  if (flushed && mode != 0) fchmod(fd, mode);
  // A target that appeared meanwhile is replaced all the same.
  const bool flush = working.flush || mode != 0;
  flushed = flushed && (!flush || fsync(fd) == 0);
  int err = errno;
  const bool closed = (stream ? std::fclose(stream) : close(fd)) == 0 || errno == EINTR;
  if (flushed && !closed) err = errno;
  if (result == kDosOk && !(flushed && closed)) result = kDosGeneralFailure;
  if (result == kDosOk &&
      renameat(working.folder, working.name, working.folder, working.targetName.c_str()) != 0) {
    err = errno;
    result = errno == EACCES || errno == EPERM || errno == EISDIR ? kDosAccessDenied
                                                                  : kDosGeneralFailure;
  }
  if (result == kDosOk) {
    working.armed = 0;
    NoteNamesChanged(working.folder);
    if (flush) FlushFolder(working.folder);
  }
  RemoveWorking();
  working.target = ResolvedPath{};
  errno = err;
  return result;
}

void DropWorking(int fd, std::FILE* stream) {
  if (stream)
    std::fclose(stream);
  else if (fd >= 0)
    close(fd);
  RemoveWorking();
  working.target = ResolvedPath{};
}
}  // namespace

int DosReplace(const char* from, const char* to) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    ResolvedPath source, target;
    int result = Resolve(from, 0, &source, &drive);
    if (result != kDosOk) return result;
    if (!source.host.found || source.host.isDirectory) return kDosFileNotFound;
    result = DosMakeName(to, &target.name);
    if (result != kDosOk) return result;
    if (target.name.drive != source.name.drive) return kDosNotSameDevice;
    int toDrive = 0;
    result = Resolve(to, 0, &target, &toDrive);
    if (result != kDosOk) return result;
    if (target.name.path.empty()) return kDosAccessDenied;
    if (target.host.found &&
        (target.host.isDirectory || HostFileReadOnly(target.root, target.host.relPath)))
      return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    HostFd fromFolder, toFolder;
    std::string fromName, toName;
    if (!OpenParent(source, &fromFolder, &fromName) || !OpenParent(target, &toFolder, &toName) ||
        renameat(fromFolder.Get(), fromName.c_str(), toFolder.Get(), toName.c_str()) != 0)
      return FromErrno(errno, drive, kCritGeneralFailure);
    NoteNamesChanged(fromFolder.Get());
    NoteNamesChanged(toFolder.Get());
    FlushFolder(toFolder.Get());
    return kDosOk;
  });
}

int DosFlushFile(const char* path) {
  int drive = 0;
  ResolvedPath at;
  const int result = Resolve(path, 0, &at, &drive);
  if (result != kDosOk) return result;
  if (!at.host.found || at.host.isDirectory) return kDosFileNotFound;
  const int fd = OpenBeneath(at.root, at.host.relPath, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return kDosAccessDenied;
  const bool synced = fsync(fd) == 0;
  close(fd);
  // A failed sync returns 31 directly, without calling the critical-error routine.
  return synced ? kDosOk : kDosGeneralFailure;
}

int DosOpenFolder(const char* dosDir) {
  int drive = 0;
  ResolvedPath at;
  if (Resolve(dosDir, 0, &at, &drive) != kDosOk) return -1;
  if (!at.name.path.empty() && !(at.host.found && at.host.isDirectory)) return -1;
  return OpenBeneath(at.root, at.host.relPath, O_PATH | O_DIRECTORY);
}

bool DosHostPath(const char* path, char* out, std::size_t size) {
  int drive = 0;
  ResolvedPath at;
  if (Resolve(path, 0, &at, &drive) != kDosOk || at.host.hostPath.empty()) return false;
  // The NUL needs its own byte: a path of 10 characters needs a size of 11.
  if (at.host.hostPath.size() + 1 > size) return false;
  std::memcpy(out, at.host.hostPath.c_str(), at.host.hostPath.size() + 1);
  return true;
}

int DosCreateReplacement(const char* target, uint16_t* handle, const char* workingName) {
  int fd = -1;
  const int result = CreateWorking(target, workingName, &fd);
  if (result != kDosOk) return result;
  if (DosHandleOnFd(fd, working.drive, handle) != kDosOk) {
    DropWorking(fd, nullptr);
    return kDosTooManyFiles;
  }
  return kDosOk;
}

std::FILE* DosFOpenReplacement(const char* target) {
  int fd = -1;
  const int result = CreateWorking(target, nullptr, &fd);
  if (result != kDosOk) {
    errno = ErrnoForDosResult(result);
    return nullptr;
  }
  std::FILE* stream = fdopen(fd, "w+b");
  if (!stream) DropWorking(fd, nullptr);
  return stream;
}

void DosRemoveLeftover(const char* workingPath) {
  int drive = 0;
  ResolvedPath at;
  if (Resolve(workingPath, 0, &at, &drive) != kDosOk || at.name.path.empty()) return;
  if (WriteCheck(drive) != kDosOk) return;
  HostFd folder;
  std::string name;
  if (!OpenParent(at, &folder, &name)) return;
  if (LeftoverOfOurs(folder.Get(), name.c_str())) unlinkat(folder.Get(), name.c_str(), 0);
}

int DosPlaceReplacement(uint16_t handle) { return PlaceWorking(DosTakeFd(handle), nullptr); }

int DosPlaceReplacement(std::FILE* stream) {
  return PlaceWorking(stream ? fileno(stream) : -1, stream);
}

void DosDropReplacement(uint16_t handle) { DropWorking(DosTakeFd(handle), nullptr); }

void DosDropReplacement(std::FILE* stream) { DropWorking(-1, stream); }
