#include "setup/install/chosen_drivers.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "setup/dos/copy_file.h"
#include "setup/dos/dos_files.h"

namespace {
constexpr std::size_t kNameMax = 96;

bool SameDirectory(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

void Join(char* out, const char* dir, const char* name) {
  const std::size_t length = std::strlen(dir);
  const bool slash = length > 0 && dir[length - 1] == '\\';
  std::snprintf(out, kNameMax, "%s%s%s", dir, slash ? "" : "\\", name);
}
}  // namespace

void CopyChosenDrivers(const char* fromDir, const char* toDir) {
  if (!fromDir[0] || !toDir[0] || SameDirectory(fromDir, toDir)) return;
  for (const char* name : kChosenDriverFiles) {
    char source[kNameMax];
    char destination[kNameMax];
    Join(source, fromDir, name);
    Join(destination, toDir, name);
    DosFindData found{};
    if (DosFindFirst(source, 0x21, &found) != kDosOk) continue;  // none chosen
    CopyFile(source, destination);
  }
}
