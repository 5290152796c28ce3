#include "setup/install/launch_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "setup/base/printable_text.h"
#include "setup/base/string_list.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_safe_write.h"
#include "setup/files/dos_file.h"
#include "setup/files/program_state.h"
#include "setup/install/install_state.h"

namespace {
constexpr int kMaxStem = 8;

// Writes length bytes of text as the file name with one DOS write, under a
// working name renamed over name once whole (see dos_safe_write.h). A failed
// or short write (a full disk), a failed flush or a refused rename leaves
// name as it was: no torn file, and a hard link there is not written through.
int WriteWholeFile(const char* name, const char* text, uint16_t length) {
  uint16_t handle = 0;
  if (DosCreateReplacement(name, &handle) != kDosOk) return 1;
  uint16_t written = 0;
  if (!FileWrite(handle, text, length, &written) || written != length) {
    DosDropReplacement(handle);
    return 1;
  }
  return DosPlaceReplacement(handle) == kDosOk ? 0 : 1;
}
}  // namespace

bool IsDosDeviceName(const char* stem) {
  char upper[kMaxStem + 1] = "";
  const std::size_t length = std::strlen(stem);
  if (length > kMaxStem) return false;
  for (std::size_t i = 0; i <= length; ++i)
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(stem[i])));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CLOCK$"})
    if (std::strcmp(upper, device) == 0) return true;
  const bool numbered = std::strncmp(upper, "COM", 3) == 0 || std::strncmp(upper, "LPT", 3) == 0;
  return numbered && length == 4 && upper[3] >= '1' && upper[3] <= '9';
}

bool IsPlainDosStem(const char* stem) {
  const std::size_t length = std::strlen(stem);
  if (length == 0 || length > kMaxStem || IsDosDeviceName(stem)) return false;
  for (const char* p = stem; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c <= ' ' || c >= 0x7F || std::strchr("\"*+,./:;<=>?[\\]|", c)) return false;
  }
  return true;
}

int WriteBatchFile(const char* stem) {
  char name[kInstallValueSize + 8];
  std::snprintf(name, sizeof name, "%s.BAT", stem);
  const std::size_t sourceLength = std::strlen(SourceDir);
  const bool slash = sourceLength > 0 && SourceDir[sourceLength - 1] == '\\';
  char text[sizeof DestinationPath * 2 + sizeof SourceDir + kInstallValueSize + 32];
  const int length =
      std::snprintf(text, sizeof text, "ECHO OFF\r\nCLS\r\n%c:\r\ncd %s\r\n%s%s%s",
                    DestinationPath[0], DestinationPath, SourceDir, slash ? "" : "\\", stem);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) return 1;
  return WriteWholeFile(name, text, static_cast<uint16_t>(length));
}

int WriteLocationFile(const char* stem) {
  char name[kInstallValueSize + 8];
  std::snprintf(name, sizeof name, "%s.LOC", stem);
  char text[sizeof SourceDir + 1];
  std::snprintf(text, sizeof text, "%s\\", SourceDir);
  const std::size_t length = std::min<std::size_t>(std::strlen(text), 3);
  return WriteWholeFile(name, text, static_cast<uint16_t>(length));
}

void WriteLaunchFiles() {
  WriteLocationFile(exeName);
  int result = WriteBatchFile("SETUP");
  const char* stems = installKeys.addBatchs;
  const int count = stems ? StringListCount(stems) : 0;
  for (int i = 1; i <= count && result == 0; ++i) {
    const char* stem = StringListItem(stems, i);
    // A stem with a path or an extension would write the batch file
    // somewhere else, or under a name the user cannot type to start it.
    if (IsDosDeviceName(stem)) {
      std::fprintf(stderr, "AddBatchs entry \"%s\" refused: a DOS device name, not a file\n",
                   PrintableText(stem).c_str());
      continue;
    }
    if (!IsPlainDosStem(stem)) {
      std::fprintf(stderr,
                   "AddBatchs entry \"%s\" refused: not a DOS file name of 1 to 8 characters\n",
                   PrintableText(stem).c_str());
      continue;
    }
    result = WriteBatchFile(stem);
  }
  if (result != 0) ReportInstallError("Error:  Couldn't write batch file to destination drive.");
}
