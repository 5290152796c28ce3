#include "setup/install/add_files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "setup/base/printable_text.h"
#include "setup/base/string_list.h"
#include "setup/dos/copy_file.h"
#include "setup/dos/dos_files.h"
#include "setup/install/install_screen.h"
#include "setup/install/install_state.h"
#include "setup/ui/screen.h"

namespace {
constexpr int kCopyRow = 11;
constexpr uint16_t kCopyTextAttr = 0x3E;  // yellow on cyan
// A directory of at most 66 characters, a backslash and an entry of at most
// 511: every joined name fits.
constexpr std::size_t kJoinedMax = sizeof DestinationPath + kInstallValueSize + 2;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// directory, a backslash unless it ends with one, then name.
void Join(char* out, const char* directory, const char* name) {
  const std::size_t length = std::strlen(directory);
  const bool slash = length > 0 && directory[length - 1] == '\\';
  std::snprintf(out, kJoinedMax, "%s%s%s", directory, slash ? "" : "\\", name);
}

// The directories the entry names on its way to the file, made below the
// destination one after the other where they are missing; an entry that
// names none makes nothing. Returns how many were made: the deepest ones.
int MakeEntryDirectories(const char* destinationPath, const char* entry) {
  char path[kJoinedMax];
  Join(path, destinationPath, entry);
  const std::size_t start = std::strlen(path) - std::strlen(entry);
  int made = 0;
  for (std::size_t i = start; path[i]; ++i) {
    if (!IsSeparator(path[i])) continue;
    path[i] = '\0';
    DosFindData found{};
    const bool there = DosFindFirst(path, 0x10, &found) == kDosOk && (found.attributes & 0x10);
    if (!there && DosMakeDir(path) == kDosOk) ++made;
    path[i] = '\\';
  }
  return made;
}

// Removes the deepest made directories of the entry's path again, deepest
// first (a failed copy leaves them empty).
void RemoveEntryDirectories(const char* destinationPath, const char* entry, int made) {
  char path[kJoinedMax];
  Join(path, destinationPath, entry);
  const std::size_t start = std::strlen(path) - std::strlen(entry);
  for (std::size_t i = std::strlen(path); made > 0 && i > start; --i) {
    if (!IsSeparator(path[i - 1])) continue;
    path[i - 1] = '\0';
    DosRemoveDir(path);
    --made;
  }
}

// The source can be read: only then are folders made for its copy.
bool SourceOpens(const char* source) {
  std::FILE* in = DosFOpen(source, "rb");
  if (!in) return false;
  std::fclose(in);
  return true;
}

// One entry's copy, with the folders it needs below the destination.
void CopyEntry(const char* sourceDir, const char* destinationPath, const char* entry) {
  char source[kJoinedMax];
  char destination[kJoinedMax];
  Join(source, sourceDir, entry);
  Join(destination, destinationPath, entry);
  const int made = SourceOpens(source) ? MakeEntryDirectories(destinationPath, entry) : 0;
  if (CopyFile(source, destination) != kCopyOk)
    RemoveEntryDirectories(destinationPath, entry, made);
}
}  // namespace

bool AddFileEntryAllowed(const char* entry) {
  if (IsSeparator(entry[0]) || (entry[0] != '\0' && entry[1] == ':')) return false;
  for (const char* p = entry; *p;) {
    const char* end = p;
    while (*end && !IsSeparator(*end)) ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

void CopyAddFiles(const char* sourceDir, const char* destinationPath) {
  const char* files = installKeys.addFiles;
  if (!files) return;
  TextRect window = kInstallWindow;
  OpenWindow(&window);
  const uint16_t savedAttr = TextAttr;
  TextAttr = kCopyTextAttr;
  const int count = StringListCount(files);
  for (int i = 1; i <= count; ++i) {
    const char* entry = StringListItem(files, i);
    char line[kJoinedMax + 32];
    std::snprintf(line, sizeof line, "Currently copying \"%s\" to \"%s\"", entry, destinationPath);
    const int column = CenterColumn(line);
    SetCursor(column, kCopyRow);
    PutClipped(line);
    HideCursor();
    if (AddFileEntryAllowed(entry)) {
      CopyEntry(sourceDir, destinationPath, entry);
    } else {
      std::fprintf(stderr,
                   "AddFiles entry \"%s\" refused: not a file name inside the source directory\n",
                   PrintableText(entry).c_str());
    }
    SetCursor(column, kCopyRow);
    EraseClipped(line);
  }
  TextAttr = savedAttr;
  CloseWindow(&window);
}
