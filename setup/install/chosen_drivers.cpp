#include "setup/install/chosen_drivers.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "setup/dos/copy_file.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_path.h"

namespace {
constexpr std::size_t kNameMax = 96;

bool SameText(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b)))
      return false;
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
  if (DosMakeName(a, &nameA) != 0 || DosMakeName(b, &nameB) != 0 ||
      MapToHost(nameA, &hostA) != HostResult::Ok || MapToHost(nameB, &hostB) != HostResult::Ok ||
      !hostA.found || !hostB.found)
    return false;
  std::error_code ignored;
  return std::filesystem::equivalent(hostA.hostPath, hostB.hostPath, ignored);
}

void Join(char* out, const char* dir, const char* name) {
  const std::size_t length = std::strlen(dir);
  const bool slash = length > 0 && dir[length - 1] == '\\';
  std::snprintf(out, kNameMax, "%s%s%s", dir, slash ? "" : "\\", name);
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
    DosFindData found{};
    if (DosFindFirst(source, 0x21, &found) != kDosOk) continue;  // none chosen
    if (CopyFile(source, destination) != kCopyOk) all = false;
  }
  return all;
}
