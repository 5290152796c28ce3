// Directory entries: delete, rename, find first, make and remove directories.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_host_call.h"

int DosDelete(const char* path) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    DosName name;
    HostName host;
    int result = Resolve(path, 0, &name, &host, &drive);
    if (result != kDosOk) return result;
    if (!host.found) return kDosFileNotFound;
    if (host.isDirectory) return kDosAccessDenied;
    // DOS finds the attribute in the directory entry before it writes a
    // thing, so even a write-protected disk answers access denied here.
    if (HostFileReadOnly(host.hostPath)) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    if (unlink(host.hostPath.c_str()) != 0) return FromErrno(errno, drive, kCritGeneralFailure);
    return kDosOk;
  });
}

int DosRename(const char* from, const char* to) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    DosName fromName, toName;
    HostName fromHost, toHost;
    int result = Resolve(from, 0, &fromName, &fromHost, &drive);
    if (result != kDosOk) return result;
    if (!fromHost.found || fromName.path.empty()) return kDosFileNotFound;
    int toDrive = 0;
    result = DosMakeName(to, &toName);
    if (result != kDosOk) return result;
    if (toName.drive != fromName.drive) return kDosNotSameDevice;
    result = Resolve(to, 0, &toName, &toHost, &toDrive);
    if (result != kDosOk) return result;
    // DOS never renames onto an existing file, read-only or not. (Renaming a
    // read-only file itself is allowed, as in DOS.)
    if (toHost.found) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    if (rename(fromHost.hostPath.c_str(), toHost.hostPath.c_str()) != 0) {
      return FromErrno(errno, drive, kCritGeneralFailure);
    }
    return kDosOk;
  });
}

int DosFindFirst(const char* pattern, uint8_t attributes, DosFindData* found) {
  int drive = 0;
  return Attempt(&drive, false, [&] {
    DosName name;
    int result = DosMakeName(pattern, &name, kDosNameWildcards);
    if (result != kDosOk) return result;
    drive = name.drive;
    if (name.path.empty()) return kDosNoMoreFiles;
    const size_t cut = name.path.rfind('\\');
    DosName dirName{name.drive, cut == std::string::npos ? "" : name.path.substr(0, cut)};
    const std::string wanted = cut == std::string::npos ? name.path : name.path.substr(cut + 1);
    HostName dir;
    result = FromHostResult(MapToHost(dirName, &dir));
    if (result != kDosOk) return result;
    if (!dir.found || !dir.isDirectory) return kDosPathNotFound;
    std::string rootReal;
    result = FromHostResult(DriveRoot(drive, &rootReal));
    if (result != kDosOk) return result;
    std::vector<HostEntry> entries;
    result = FromHostResult(ListHostDirectory(rootReal, dir.hostPath, &entries));
    if (result != kDosOk) return result;
    for (const auto& entry : entries) {
      if (!DosNameMatches(wanted, entry.dosName)) continue;
      // Plain and read-only files always match; directories only when asked.
      if (entry.isDirectory && !(attributes & 0x10)) continue;
      const std::string full = dir.hostPath + "/" + entry.hostName;
      struct stat st;
      if (stat(full.c_str(), &st) != 0) continue;
      uint8_t attr = entry.isDirectory ? 0x10 : 0;
      if (!entry.isDirectory && (DriveEntry(drive).kind == DriveKind::CdRom ||
                                 HostFileReadOnly(full) || access(full.c_str(), W_OK) != 0)) {
        attr |= 0x01;
      }
      found->attributes = attr;
      found->size =
          entry.isDirectory ? 0 : static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
      std::snprintf(found->name, sizeof found->name, "%s", entry.dosName.c_str());
      return kDosOk;
    }
    return kDosNoMoreFiles;
  });
}

int DosMakeDir(const char* path) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    DosName name;
    HostName host;
    int result = AsPathError(Resolve(path, 0, &name, &host, &drive));
    if (result != kDosOk) return result;
    if (host.found) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    if (mkdir(host.hostPath.c_str(), 0777) != 0) {
      return AsPathError(FromErrno(errno, drive, kCritGeneralFailure));
    }
    return kDosOk;
  });
}

int DosRemoveDir(const char* path) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    DosName name;
    HostName host;
    int result = AsPathError(Resolve(path, 0, &name, &host, &drive));
    if (result != kDosOk) return result;
    if (!host.found || !host.isDirectory) return kDosPathNotFound;
    if (name.path.empty() || name.path == DriveEntry(drive).currentDir) {
      return kDosCurrentDirectory;
    }
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    if (rmdir(host.hostPath.c_str()) != 0) {
      return AsPathError(FromErrno(errno, drive, kCritGeneralFailure));
    }
    return kDosOk;
  });
}
