#include "setup/dos/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "setup/base/module_state.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

bool ForbiddenChar(unsigned char c, bool wildcards) {
  if (c <= ' ' || c >= 0x7F) return true;
  // The exemption must come before the list, which contains both wildcard characters.
  if (wildcards && (c == '*' || c == '?')) return false;
  return std::strchr("\"*+,/:;<=>?[\\]|", c) != nullptr;
}

// Cuts one component to 8.3 in upper case; false when DOS cannot name it.
bool MakeComponent(const std::string& raw, bool wildcards, std::string* out) {
  // For example, longfilename.text becomes LONGFILE.TEX, and "name." becomes NAME because an empty
  // extension adds no dot. ".x" and "a.b.c" are refused.
  const size_t dot = raw.find('.');
  std::string base = raw.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : raw.substr(dot + 1);
  if (base.empty() || ext.find('.') != std::string::npos) return false;
  for (char c : raw) {
    if (c != '.' && ForbiddenChar(static_cast<unsigned char>(c), wildcards)) return false;
  }
  std::transform(base.begin(), base.end(), base.begin(), Upper);
  std::transform(ext.begin(), ext.end(), ext.begin(), Upper);
  *out = base.substr(0, 8);
  if (!ext.empty()) out->append(".").append(ext, 0, 3);
  return true;
}

std::vector<std::string> SplitComponents(const char* text) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* p = text;; ++p) {
    // The terminating NUL is handled like a separator so that the last component is stored too;
    // runs of separators add nothing.
    if (*p == 0 || IsSeparator(*p)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  return parts;
}

// The 11-character blank-padded form DOS compares names in.
std::string FcbForm(const std::string& name) {
  const size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  auto pad = [](std::string s, size_t width) {
    const size_t star = s.find('*');
    if (star != std::string::npos) s = s.substr(0, star) + std::string(width, '?');
    s.resize(width, ' ');
    return s.substr(0, width);
  };
  return pad(base, 8) + pad(ext, 3);
}

bool Inside(const std::string& rootReal, const std::string& real) {
  if (rootReal == "/") return true;
  // The character after the root must be a slash, so /srv/c holds /srv/c/x but not /srv/cd. The
  // root "/" is handled above because its slash is already part of it.
  return real == rootReal ||
         (real.size() > rootReal.size() && real.compare(0, rootReal.size(), rootReal) == 0 &&
          real[rootReal.size()] == '/');
}

bool RealPath(const std::string& path, std::string* real) {
  char buffer[PATH_MAX];
  if (!realpath(path.c_str(), buffer)) return false;
  *real = buffer;
  return true;
}

// Host names joined below the root ("" is the root).
std::string Join(const std::string& rel, const std::string& name) {
  return rel.empty() ? name : rel + "/" + name;
}

HostResult ErrnoResult(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case EXDEV:
    case ELOOP:
      return HostResult::PathNotFound;
    case EACCES:
      return HostResult::AccessDenied;
    // Whatever is not listed ends as IoError, which FromHostResult turns into a critical general
    // failure.
    default:
      return HostResult::IoError;
  }
}

// The listing of the folder rel, already open for reading (the listing takes
// the handle). *exactOnly tells whether every name in it that DOS can express
// is spelt as DOS spells it, whatever the entry is: then no other spelling
// can answer for a DOS name there.
HostResult ListOpenFolder(const HostRoot& root, const std::string& rel, HostFd fd,
                          std::vector<HostEntry>* entries, bool* exactOnly) {
  entries->clear();
  *exactOnly = true;
  DIR* dir = fdopendir(fd.Get());
  if (!dir) return ErrnoResult(errno);
  fd.Release();  // the listing owns it now
  std::vector<HostEntry> all;
  while (const dirent* d = readdir(dir)) {
    HostEntry entry;
    entry.hostName = d->d_name;
    if (!DosNameFromHost(entry.hostName, &entry.dosName)) continue;
    if (entry.hostName != entry.dosName) *exactOnly = false;
    struct stat st;
    if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      // A link is followed only while it stays on the drive.
      const HostFd target(OpenBeneath(root, Join(rel, entry.hostName), O_PATH));
      if (!target.Valid() || fstat(target.Get(), &st) != 0) continue;
    }
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    entry.isDirectory = S_ISDIR(st.st_mode);
    all.push_back(entry);
  }
  closedir(dir);
  std::sort(all.begin(), all.end(), [](const HostEntry& a, const HostEntry& b) {
    if (a.dosName != b.dosName) return a.dosName < b.dosName;
    const bool aExact = a.hostName == a.dosName;
    const bool bExact = b.hostName == b.dosName;
    if (aExact != bExact) return aExact;
    return a.hostName < b.hostName;
  });
  for (auto& entry : all) {
    if (entries->empty() || entries->back().dosName != entry.dosName) entries->push_back(entry);
  }
  return HostResult::Ok;
}

// Listings kept between calls, by the folder's identity, while its change
// and modification times say no name in it was added, removed or renamed.
// A folder whose names are all spelt as DOS spells them stays known as such
// through setup's own changes (setup makes names only in that spelling), so
// that a name missing there is missing without a new listing.
struct KeptListing {
  timespec changed{};
  timespec modified{};
  bool exactOnly = false;
  bool haveEntries = false;  // the entries are still those of the folder
  std::vector<HostEntry> entries;
};
using FolderId = std::pair<dev_t, ino_t>;
std::map<FolderId, KeptListing> keptListings;
constexpr std::size_t kKeptFolders = 64;
const ModuleReset kReset([] { keptListings = {}; });

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The kept listing of the folder with that status, when it still holds.
KeptListing* KeptFor(const struct stat& st) {
  auto it = keptListings.find({st.st_dev, st.st_ino});
  if (it == keptListings.end()) return nullptr;
  if (!SameTime(it->second.changed, st.st_ctim) || !SameTime(it->second.modified, st.st_mtim)) {
    keptListings.erase(it);
    return nullptr;
  }
  return &it->second;
}

// Lists the open folder and keeps the listing.
HostResult ListAndKeep(const HostRoot& root, const std::string& rel, HostFd fd,
                       const struct stat& st, KeptListing** kept) {
  KeptListing fresh;
  const HostResult listed =
      ListOpenFolder(root, rel, std::move(fd), &fresh.entries, &fresh.exactOnly);
  if (listed != HostResult::Ok) return listed;
  fresh.changed = st.st_ctim;
  fresh.modified = st.st_mtim;
  fresh.haveEntries = true;
  if (keptListings.size() >= kKeptFolders) keptListings.clear();
  KeptListing& slot = keptListings[{st.st_dev, st.st_ino}];
  slot = std::move(fresh);
  *kept = &slot;
  return HostResult::Ok;
}

// The folder rel open for listing, with its status.
HostResult OpenFolder(const HostRoot& root, const std::string& rel, HostFd* fd, struct stat* st) {
  *fd = HostFd(OpenBeneath(root, rel, O_RDONLY | O_DIRECTORY));
  if (!fd->Valid()) return ErrnoResult(errno);
  if (fstat(fd->Get(), st) != 0) return ErrnoResult(errno);
  return HostResult::Ok;
}

const HostEntry* FindEntry(const std::vector<HostEntry>& entries, const std::string& dosName) {
  auto it =
      std::lower_bound(entries.begin(), entries.end(), dosName,
                       [](const HostEntry& e, const std::string& n) { return e.dosName < n; });
  return it != entries.end() && it->dosName == dosName ? &*it : nullptr;
}

// Does rel still open beneath the root as a folder (or a file)?
bool StillThere(const HostRoot& root, const std::string& rel, bool isDirectory) {
  const HostFd fd(OpenBeneath(root, rel, O_PATH));
  struct stat st;
  if (!fd.Valid() || fstat(fd.Get(), &st) != 0) return false;
  return isDirectory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// The entry of one DOS name in the folder rel. The name as DOS spells it is
// tried first, beneath the root; only when it is missing, is no plain file or
// folder, or is a link that leaves the drive, does the folder's listing
// decide (kept from an earlier call while it holds). *there is false when
// DOS sees no such name. exactTried: the caller has tried that spelling.
HostResult LookUp(const HostRoot& root, const std::string& rel, const std::string& dosName,
                  bool exactTried, HostEntry* entry, bool* there) {
  *there = false;
  struct stat st;
  if (!exactTried) {
    const HostFd fd(OpenBeneath(root, Join(rel, dosName), O_PATH));
    if (fd.Valid() && fstat(fd.Get(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
      *entry = HostEntry{dosName, dosName, S_ISDIR(st.st_mode)};
      *there = true;
      return HostResult::Ok;
    }
  }
  HostFd folder;
  const HostResult opened = OpenFolder(root, rel, &folder, &st);
  if (opened != HostResult::Ok) return opened;
  KeptListing* kept = KeptFor(st);
  if (kept && kept->exactOnly) return HostResult::Ok;
  if (kept) {
    const HostEntry* found = FindEntry(kept->entries, dosName);
    if (!found) return HostResult::Ok;
    if (StillThere(root, Join(rel, found->hostName), found->isDirectory)) {
      *entry = *found;
      *there = true;
      return HostResult::Ok;
    }
  }
  // A name the kept listing maps that no longer opens is looked up afresh.
  const HostResult listed = ListAndKeep(root, rel, std::move(folder), st, &kept);
  if (listed != HostResult::Ok) return listed;
  if (const HostEntry* found = FindEntry(kept->entries, dosName)) {
    *entry = *found;
    *there = true;
  }
  return HostResult::Ok;
}

}  // namespace

int DosMakeName(const char* dosPath, DosName* name, int flags) {
  if (!dosPath || !*dosPath) return kDosPathNotFound;
  const char* p = dosPath;
  int drive = CurrentDrive();
  if (p[0] && p[1] == ':') {
    const char letter = Upper(p[0]);
    if (letter < 'A' || letter > 'Z') return kDosPathNotFound;
    drive = letter - 'A';
    p += 2;
  }
  if (!DriveExists(drive)) return kDosPathNotFound;

  std::vector<std::string> parts;
  // The starting point is the current directory of the drive named, not of the current drive: with
  // GAMES current on D, "D:X" becomes GAMES\X.
  if (!IsSeparator(*p)) parts = SplitComponents(DriveEntry(drive).currentDir.c_str());
  const std::vector<std::string> given = SplitComponents(p);
  for (size_t i = 0; i < given.size(); ++i) {
    const bool last = i + 1 == given.size();
    if (given[i] == ".") continue;
    // Going up is done on the text alone, so A\..\B gives B whether or not A exists.
    if (given[i] == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    std::string component;
    if (!MakeComponent(given[i], last && (flags & kDosNameWildcards), &component)) {
      return last ? kDosFileNotFound : kDosPathNotFound;
    }
    parts.push_back(component);
  }

  std::string path;
  for (const auto& part : parts) path += (path.empty() ? "" : "\\") + part;
  // 76 characters plus the three of "X:\" and the NUL make the 80 bytes DOS allows.
  if (path.size() > static_cast<size_t>(kDosPathMax)) return kDosPathNotFound;
  // The output is written only after every check has passed; on an error the caller's name is
  // unchanged.
  name->drive = drive;
  name->path = path;
  return kDosOk;
}

bool DosNameFromHost(const std::string& hostName, std::string* dosName) {
  if (hostName.empty() || hostName.back() == '.') return false;
  std::string made;
  if (!MakeComponent(hostName, false, &made)) return false;
  // Only names that 8.3 holds without cutting are the same name in DOS.
  std::string upper = hostName;
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  // Cutting shows up as a difference: longfilename.c makes LONGFILE.C and is refused, while
  // readme.txt makes README.TXT and is kept.
  if (made != upper) return false;
  *dosName = made;
  return true;
}

bool DosNameMatches(const std::string& pattern, const std::string& name) {
  const std::string p = FcbForm(pattern);
  const std::string n = FcbForm(name);
  // Both forms are 11 characters long, so one index serves both. A question mark also matches
  // padding, which is why "A?" matches the name A.
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

HostResult OpenDriveRoot(int drive, HostRoot* root) {
  const DosDrive& entry = DriveEntry(drive);
  if (entry.kind == DriveKind::None) return HostResult::PathNotFound;
  // Any failure to open the root counts as not ready, which gives the critical-error routine the
  // chance of a retry.
  if (!OpenHostRoot(entry.hostRoot, root)) return HostResult::NotReady;
  return HostResult::Ok;
}

namespace {

// The drive's host directory, resolved.
HostResult DriveRoot(int drive, std::string* rootReal) {
  HostRoot root;
  const HostResult result = OpenDriveRoot(drive, &root);
  if (result == HostResult::Ok) *rootReal = root.real;
  return result;
}

}  // namespace

HostResult MapBeneath(const HostRoot& root, const DosName& name, HostName* host) {
  const std::vector<std::string> parts = SplitComponents(name.path.c_str());
  *host = HostName{"", root.real, true, true};
  if (parts.empty()) return HostResult::Ok;
  // The whole name as DOS spells it, in one resolution: every folder on the
  // way, and the file, then are the answers the listings would give.
  std::string rel;
  for (const auto& part : parts) rel = Join(rel, part);
  {
    const HostFd fd(OpenBeneath(root, rel, O_PATH));
    struct stat st;
    if (fd.Valid() && fstat(fd.Get(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
      *host = HostName{rel, HostPathOf(root, rel), true, S_ISDIR(st.st_mode)};
      return HostResult::Ok;
    }
  }
  rel.clear();
  bool spelt = true;  // every folder so far was found under its DOS spelling
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    HostEntry entry;
    bool there = false;
    const HostResult looked = LookUp(root, rel, parts[i], last && spelt, &entry, &there);
    if (looked != HostResult::Ok) return looked;
    if (!there) {
      if (!last) return HostResult::PathNotFound;
      rel = Join(rel, parts[i]);
      *host = HostName{rel, HostPathOf(root, rel), false, false};
      return HostResult::Ok;
    }
    if (!last && !entry.isDirectory) return HostResult::PathNotFound;
    spelt = spelt && entry.hostName == parts[i];
    rel = Join(rel, entry.hostName);
    *host = HostName{rel, HostPathOf(root, rel), true, entry.isDirectory};
  }
  return HostResult::Ok;
}

HostResult ListKeptBeneath(const HostRoot& root, const std::string& rel,
                           std::vector<HostEntry>* entries) {
  HostFd folder;
  struct stat st;
  const HostResult opened = OpenFolder(root, rel, &folder, &st);
  if (opened != HostResult::Ok) return opened;
  KeptListing* kept = KeptFor(st);
  if (!kept || !kept->haveEntries) {
    const HostResult listed = ListAndKeep(root, rel, std::move(folder), st, &kept);
    if (listed != HostResult::Ok) return listed;
  }
  *entries = kept->entries;
  return HostResult::Ok;
}

void NoteNamesChanged(int folderFd) {
  struct stat st;
  if (folderFd < 0 || fstat(folderFd, &st) != 0) return;
  auto it = keptListings.find({st.st_dev, st.st_ino});
  if (it == keptListings.end()) return;
  if (!it->second.exactOnly) {
    keptListings.erase(it);
    return;
  }
  it->second.changed = st.st_ctim;
  it->second.modified = st.st_mtim;
  it->second.haveEntries = false;
  it->second.entries.clear();
}

HostResult MapToHost(const DosName& name, HostName* host) {
  HostRoot root;
  const HostResult opened = OpenDriveRoot(name.drive, &root);
  if (opened != HostResult::Ok) return opened;
  return MapBeneath(root, name, host);
}

bool DosNameOfHostDirectory(const std::string& hostDir, DosName* name) {
  std::string real;
  if (!RealPath(hostDir, &real)) return false;
  int best = -1;
  std::string bestRoot;
  for (int drive = 0; drive < kDosDriveCount; ++drive) {
    std::string rootReal;
    if (!DriveExists(drive) || DriveRoot(drive, &rootReal) != HostResult::Ok) continue;
    // With C on /srv and D on /srv/d, /srv/d/x belongs to D as \X. The strict comparison leaves
    // equal roots to the lower letter.
    if (Inside(rootReal, real) && (best < 0 || rootReal.size() > bestRoot.size())) {
      best = drive;
      bestRoot = rootReal;
    }
  }
  if (best < 0) return false;
  const size_t skip = bestRoot == "/" ? 1 : bestRoot.size() + 1;
  const std::string rest = real.size() > bestRoot.size() ? real.substr(skip) : "";
  DosName made{best, ""};
  for (const auto& part : SplitComponents(rest.c_str())) {
    std::string dosName;
    if (!DosNameFromHost(part, &dosName)) return false;
    made.path += (made.path.empty() ? "" : "\\") + dosName;
  }
  if (made.path.size() > static_cast<size_t>(kDosCurrentDirMax)) return false;
  HostName host;
  std::string reached;
  // The name is mapped back and resolved: if Games and GAMES both exist, the name made for Games
  // reaches GAMES, and the answer is false.
  if (MapToHost(made, &host) != HostResult::Ok || !host.found ||
      !RealPath(host.hostPath, &reached) || reached != real) {
    return false;
  }
  *name = made;
  return true;
}
