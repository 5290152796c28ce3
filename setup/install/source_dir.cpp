#include "setup/install/source_dir.h"

#include <cstdio>
#include <cstring>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/host/command_line.h"
#include "setup/install/install_state.h"

namespace {
int Fail(char* out) {
  out[0] = '\0';
  return 0;
}
}  // namespace

int ProgramDirectory(char* out, int size) {
  const char* program = DosArg(0);
  if (!program) program = "";
  if (const char* slash = std::strrchr(program, '\\')) {
    const auto length = static_cast<int>(slash - program + 1);
    if (length >= size) return Fail(out);
    std::memcpy(out, program, static_cast<std::size_t>(length));
    out[length] = '\0';
    return 1;
  }
  // "SETUP.EXE" or "D:SETUP.EXE": DOS found the program in the current
  // directory of that drive, which is spelt out so that the batch files
  // still find it when another directory is current.
  int drive = DosGetCurrentDrive();
  if (program[0] != '\0' && program[1] == ':') {
    drive = (static_cast<unsigned char>(program[0]) & ~0x20) - 'A';
  }
  char current[kDosCurrentDirMax + 1];
  if (drive < 0 || drive >= kDosDriveCount || DosGetCurrentDir(drive + 1, current) != kDosOk) {
    return Fail(out);
  }
  const int length = std::snprintf(out, static_cast<std::size_t>(size), "%c:\\%s%s", 'A' + drive,
                                   current, current[0] ? "\\" : "");
  if (length < 0 || length >= size) return Fail(out);
  return 1;
}

int SetSourceDir() { return ProgramDirectory(SourceDir, sizeof SourceDir); }
