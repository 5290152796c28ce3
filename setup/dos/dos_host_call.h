// What the DOS file services share: turning a DOS path into its host entry,
// host errors into DOS error codes, the write check of a drive, and the
// critical-error retry loop around a host call. For the dos_*.cpp files only.
#pragma once

#include <cstdint>
#include <string>

#include "setup/dos/critical_error.h"
#include "setup/dos/dos_path.h"

// Critical error codes, as DOS passes them to the handler.
constexpr int kCritWriteProtect = 0;
constexpr int kCritNotReady = 2;
constexpr int kCritWriteFault = 0x0A;
constexpr int kCritReadFault = 0x0B;
constexpr int kCritGeneralFailure = 0x0C;

// Results at or above this are a critical error still to be raised.
constexpr int kCritical = 0x100;
inline int Critical(int code) { return kCritical + code; }

// Runs op until it succeeds, fails with a plain DOS error, or meets a
// critical error the routine does not answer with retry; then the result is
// the critical code plus 19, as DOS's extended errors number them. drive is
// where op leaves the drive it worked on. The device flags tell the handler
// a disk failed and that retry and fail are allowed (bit 0: a write).
template <class Op>
int Attempt(const int* drive, bool write, Op op) {
  for (;;) {
    const int result = op();
    if (result < kCritical) return result;
    const int code = result - kCritical;
    if (RaiseCriticalError(*drive, 0x18 | (write ? 1 : 0), code) != 1) return 19 + code;
  }
}

// A host errno as DOS would report it on that drive; ioCode is the critical
// error for a failing disk.
int FromErrno(int err, int drive, int ioCode);
int FromHostResult(HostResult result);

// The other way, for the stream opens, whose callers read errno: a DOS
// error code as the nearest host errno.
int ErrnoForDosResult(int result);

// A DOS path's canonical name, its drive's root, open, and its host entry
// beneath that root: the operation that follows works beneath the same root.
struct ResolvedPath {
  DosName name;
  HostRoot root;
  HostName host;
};

// *drive is set as soon as the drive is known.
int Resolve(const char* path, int flags, ResolvedPath* resolved, int* drive);

// The drive of a call that numbers drives 0 default, 1 A, ... as 0 for A.
int DriveNumber(int drive);

// Directory services report a bad last component as a bad path.
int AsPathError(int result);

// May the drive be written? 0, access denied on a CD-ROM, or the critical
// write-protect error on a write-protected floppy.
int WriteCheck(int drive);

// The DOS read-only attribute of an existing host file: we may not write it,
// or nobody may (so that root, who writes through permissions, sees it too).
// DOS refuses to delete, overwrite or open such a file for writing with
// access denied. A host file system mounted read-only is the medium's
// property, not the file's, and is not counted here.
bool HostFileReadOnly(const HostRoot& root, const std::string& rel);
// The same of an open file (O_PATH will do).
bool HostFdReadOnly(int fd);

// Why the call failed, where its DOS code alone does not tell (see
// DosRefusalReason); null clears it.
void SetDosRefusalReason(const char* reason);

// An open host file put on the lowest free DOS handle, for reading and
// writing (the handle owns it from then on); too many files when none is free.
int DosHandleOnFd(int fd, int drive, uint16_t* handle);
// The host file behind a handle, taken off it: the handle is free again and
// the caller closes the file. -1 for a handle that is not open.
int DosTakeFd(uint16_t handle);
