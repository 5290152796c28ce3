// DOS path names over the drive table: the one canonicaliser every DOS file
// service goes through, and the mapping of a canonical name to the host.
//
// Canonical form: a drive (0 for A) and the path from its root, upper case,
// components joined by backslashes, no leading backslash ("" is the root).
// The rules, as DOS applies them:
// - "X:" names a drive; without it the current drive. A letter that is not a
//   drive is path not found (3), as DOS answers for a path.
// - Without a leading backslash the path starts in the drive's current
//   directory. "/" is taken as "\" (the DOS kernel accepts both); empty
//   components ("\\", a trailing "\") are skipped.
// - "." stays, ".." goes up; ".." at the root stays at the root.
// - Each component is cut to 8.3: the name before the first dot to 8
//   characters, the extension to 3. A second dot, an empty name, a control
//   character, a blank, one of "*+,/:;<=>?[\]| or a byte above 127 (which the
//   host's names could not carry back) make the name invalid: 2 (file not
//   found) in the last component, 3 in a directory component. Wildcards are
//   allowed in the last component when asked for (find first).
// - The canonical text "X:\" + path fits in 80 bytes with its NUL, else 3.
#pragma once

#include <string>
#include <vector>

#include "setup/dos/host_beneath.h"

constexpr int kDosPathMax = 76;  // characters after "X:\"

struct DosName {
  int drive = 0;
  std::string path;
};

enum DosNameFlags { kDosNameWildcards = 1 };

// 0 or a DOS error code (2 or 3).
int DosMakeName(const char* dosPath, DosName* name, int flags = 0);

// The DOS name a host file name shows under (upper case), or false when DOS
// cannot express it: longer than 8.3, a forbidden character, a dot file, a
// trailing dot, a non-ASCII byte.
bool DosNameFromHost(const std::string& hostName, std::string* dosName);

// Find-first matching of an 8.3 name against a pattern with ? and *, in the
// blank-padded form DOS compares ("*" alone matches names without extension).
bool DosNameMatches(const std::string& pattern, const std::string& name);

// --- The host side ---------------------------------------------------------
// Every component is looked up case-insensitively: first under its DOS
// spelling, then, where that is missing or DOS cannot see it, in the host
// directory's listing. What DOS sees of a host directory: entries whose names DOS can
// express, regular files and directories only, symbolic links only when they
// resolve inside the drive's root. Two host names that differ only in case
// show as one: the one spelt in upper case, else the first in byte order.
// Listings and everything else on the host are resolved beneath the root's
// open handle (host_beneath.h), never by a host path.

struct HostEntry {
  std::string dosName;
  std::string hostName;
  bool isDirectory = false;
};

enum class HostResult { Ok, PathNotFound, AccessDenied, NotReady, IoError };

// The visible entries of the directory rel (host names joined by "/", "" for
// the root) beneath the root, sorted by DOS name: the listing kept for the
// folder while its names have not changed (a fresh listing otherwise, then
// kept).
HostResult ListKeptBeneath(const HostRoot& root, const std::string& rel,
                           std::vector<HostEntry>* entries);
// Setup has made, removed or renamed a name in the folder open as folderFd:
// what is kept of its listing is brought up to date.
void NoteNamesChanged(int folderFd);

struct HostName {
  std::string relPath;   // beneath the drive's root; for a missing last
                         // component the name it is to be created under
                         // (upper case)
  std::string hostPath;  // the same as a host path, for comparisons only
  bool found = false;
  bool isDirectory = false;
};

// The drive's host directory, open; NotReady when it is gone.
HostResult OpenDriveRoot(int drive, HostRoot* root);

// PathNotFound when a directory component does not exist.
HostResult MapBeneath(const HostRoot& root, const DosName& name, HostName* host);
// The same on the drive's root, opened for the call; NotReady when the
// drive's host directory is gone.
HostResult MapToHost(const DosName& name, HostName* host);

// The DOS name under which a host directory is reached on the mapped drives
// (the drive with the deepest root that holds it), or false when none does:
// it lies outside them, a component has no DOS name, the name would lead to
// another host directory (a case twin wins), or it is longer than a current
// directory may be.
bool DosNameOfHostDirectory(const std::string& hostDir, DosName* name);
