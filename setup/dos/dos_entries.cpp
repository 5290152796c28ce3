// Directory entries: delete, rename, find first, make and remove directories.
// Each acts on the name in its folder, opened beneath the drive's root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_host_call.h"
#include "setup/dos/image_drive.h"

namespace {
// The folder holding the entry, open, and the entry's name in it.
struct EntryAt {
  HostFd folder;
  std::string name;
};

// Splits the host path into its open parent folder and last name, so the calls ending in "at" act
// on that name in that very folder. After false, callers turn errno into the DOS result, so
// nothing may disturb it in between.
bool OpenEntry(const ResolvedPath& at, EntryAt* entry) {
  entry->folder = HostFd(OpenParentBeneath(at.root, at.host.relPath, &entry->name));
  return entry->folder.Valid();
}
}  // namespace

int DosDelete(const char* path) {
  int drive = 0;
  // Attempt takes the drive by pointer because Resolve fills it in only inside the lambda; true
  // marks a write.
  return Attempt(&drive, true, [&] {
    ResolvedPath at;
    int result = Resolve(path, 0, &at, &drive);
    if (result != kDosOk) return result;
    if (!at.host.found) return kDosFileNotFound;
    if (at.host.isDirectory) return kDosAccessDenied;
    // DOS finds the attribute in the directory entry before it writes a
    // thing, so even a write-protected disk answers access denied here.
    if (HostFileReadOnly(at.root, at.host.relPath)) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    EntryAt entry;
    // With flags 0 unlinkat refuses a directory, even one that took the name after Resolve looked.
    if (!OpenEntry(at, &entry) || unlinkat(entry.folder.Get(), entry.name.c_str(), 0) != 0) {
      return FromErrno(errno, drive, kCritGeneralFailure);
    }
    NoteNamesChanged(entry.folder.Get());
    return kDosOk;
  });
}

int DosRename(const char* from, const char* to) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    ResolvedPath source, target;
    int result = Resolve(from, 0, &source, &drive);
    if (result != kDosOk) return result;
    // An empty path is the drive's root, which has no name to change.
    if (!source.host.found || source.name.path.empty()) return kDosFileNotFound;
    int toDrive = 0;
    // The target's name is parsed by itself first, so renaming C:\A.TXT to D:\B.TXT ends as
    // kDosNotSameDevice before Resolve is asked about drive D.
    result = DosMakeName(to, &target.name);
    if (result != kDosOk) return result;
    if (target.name.drive != source.name.drive) return kDosNotSameDevice;
    result = Resolve(to, 0, &target, &toDrive);
    if (result != kDosOk) return result;
    // DOS never renames onto an existing file, read-only or not. (Renaming a
    // read-only file itself is allowed, as in DOS.)
    if (target.host.found) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    // renameat replaces an existing file silently, so the test of target.host.found has to come
    // before it.
    EntryAt fromEntry, toEntry;
    if (!OpenEntry(source, &fromEntry) || !OpenEntry(target, &toEntry) ||
        renameat(fromEntry.folder.Get(), fromEntry.name.c_str(), toEntry.folder.Get(),
                 toEntry.name.c_str()) != 0) {
      return FromErrno(errno, drive, kCritGeneralFailure);
    }
    // The two names may lie in different folders, as a rename can move an entry, so both folders
    // are noted.
    NoteNamesChanged(fromEntry.folder.Get());
    NoteNamesChanged(toEntry.folder.Get());
    return kDosOk;
  });
}

// On a host folder this gathers candidates, by direct lookup or from the listing, then reports the
// first one that passes the attribute test and can still be examined.
int DosFindFirst(const char* pattern, uint8_t attributes, DosFindData* found) {
  int drive = 0;
  return Attempt(&drive, false, [&] {
    DosName name;
    int result = DosMakeName(pattern, &name, kDosNameWildcards);
    if (result != kDosOk) return result;
    drive = name.drive;
    if (name.path.empty()) return kDosNoMoreFiles;
    // "GAMES\*.EXE" is cut at 5 into folder "GAMES" and pattern "*.EXE"; a bare "*.EXE" has no cut
    // and searches the root, "".
    const size_t cut = name.path.rfind('\\');
    const DosName dirName{name.drive, cut == std::string::npos ? "" : name.path.substr(0, cut)};
    const std::string wanted = cut == std::string::npos ? name.path : name.path.substr(cut + 1);
    // This comes before OpenDriveRoot because an image drive's hostRoot is a file, not a folder.
    if (DriveEntry(drive).image) return FindOnImage(dirName, wanted, attributes, found);
    HostRoot root;
    result = FromHostResult(OpenDriveRoot(drive, &root));
    if (result != kDosOk) return result;
    // The candidates, with their host paths: a name without wildcards is
    // looked up by itself, a pattern goes through the folder's listing.
    std::vector<std::pair<HostEntry, std::string>> candidates;
    if (wanted.find_first_of("*?") == std::string::npos) {
      HostName host;
      result = FromHostResult(MapBeneath(root, name, &host));
      if (result != kDosOk) return result;
      // A missing name is no error here: the list stays empty and the search ends with
      // kDosNoMoreFiles. A pattern in a missing folder gives kDosPathNotFound instead.
      if (host.found) candidates.push_back({{wanted, "", host.isDirectory}, host.relPath});
    } else {
      HostName dir;
      result = FromHostResult(MapBeneath(root, dirName, &dir));
      if (result != kDosOk) return result;
      if (!dir.found || !dir.isDirectory) return kDosPathNotFound;
      std::vector<HostEntry> entries;
      result = FromHostResult(ListKeptBeneath(root, dir.relPath, &entries));
      if (result != kDosOk) return result;
      for (const auto& entry : entries) {
        if (!DosNameMatches(wanted, entry.dosName)) continue;
        // In the root relPath is empty, so the host name stands alone without a leading slash.
        candidates.push_back(
            {entry, dir.relPath.empty() ? entry.hostName : dir.relPath + "/" + entry.hostName});
      }
    }
    for (const auto& [entry, rel] : candidates) {
      // Plain and read-only files always match; directories only when asked.
      if (entry.isDirectory && !(attributes & 0x10)) continue;
      // O_PATH needs no read permission on the file itself, so a file the host will not let us
      // read is still found. One that has vanished since the listing is skipped.
      const HostFd fd(OpenBeneath(root, rel, O_PATH));
      struct stat st;
      if (!fd.Valid() || fstat(fd.Get(), &st) != 0) continue;
      uint8_t attr = entry.isDirectory ? 0x10 : 0;
      // A file shows as read-only if it is on a CD-ROM, if HostFdReadOnly says so, or if the host
      // denies writing; AT_EMPTY_PATH tests the open descriptor itself.
      if (!entry.isDirectory &&
          (DriveEntry(drive).kind == DriveKind::CdRom || HostFdReadOnly(fd.Get()) ||
           faccessat(fd.Get(), "", W_OK, AT_EMPTY_PATH) != 0)) {
        attr |= 0x01;
      }
      found->attributes = attr;
      // The DOS size has 32 bits, so a 5 GB file shows 4294967295.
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
    ResolvedPath at;
    int result = AsPathError(Resolve(path, 0, &at, &drive));
    if (result != kDosOk) return result;
    // Any existing entry, file or directory, refuses the new name before the write check.
    if (at.host.found) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    EntryAt entry;
    if (!OpenEntry(at, &entry) || mkdirat(entry.folder.Get(), entry.name.c_str(), 0777) != 0) {
      return AsPathError(FromErrno(errno, drive, kCritGeneralFailure));
    }
    NoteNamesChanged(entry.folder.Get());
    return kDosOk;
  });
}

int DosRemoveDir(const char* path) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    ResolvedPath at;
    int result = AsPathError(Resolve(path, 0, &at, &drive));
    if (result != kDosOk) return result;
    // A plain file counts as a missing path here, whereas DosDelete answers access denied for a
    // directory.
    if (!at.host.found || !at.host.isDirectory) return kDosPathNotFound;
    // Each drive's own current directory is protected, even when another drive is current: with
    // "GAMES" current on D, removing D:\GAMES fails while C is in use. The empty path is the root.
    if (at.name.path.empty() || at.name.path == DriveEntry(drive).currentDir) {
      return kDosCurrentDirectory;
    }
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    EntryAt entry;
    // AT_REMOVEDIR makes unlinkat act as rmdir, which fails on a folder that still has entries, so
    // its contents are never deleted along with it.
    if (!OpenEntry(at, &entry) ||
        unlinkat(entry.folder.Get(), entry.name.c_str(), AT_REMOVEDIR) != 0) {
      return AsPathError(FromErrno(errno, drive, kCritGeneralFailure));
    }
    NoteNamesChanged(entry.folder.Get());
    return kDosOk;
  });
}
