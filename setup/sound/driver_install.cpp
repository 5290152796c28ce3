/*
 * Installs a table entry's driver by making the program's directory current, checking the file
 * there and copying it to the work directory under the target name. WorkDir and ProgramDir must be
 * filled in beforehand. Failures reach the picker through PickerGoOn, which both notices clear,
 * while the return value tells only whether the copy was made.
 */
#include "setup/sound/driver_install.h"

#include <cstdio>
#include <cstring>

#include "setup/dos/dos_files.h"
#include "setup/dos/dos_services.h"
#include "setup/files/program_state.h"
#include "setup/pc/keyboard.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_backup.h"
#include "setup/sound/driver_notice.h"
#include "setup/sound/driver_table.h"

namespace {
constexpr uint8_t kHiddenAndSystem = 0x06;
constexpr int kPathSize = 96;  // WorkDir, a backslash and an 8.3 name
}  // namespace

bool EnterProgramDir() { return ProgramDir[0] != '\0' && ChangeDir(ProgramDir) == kDosOk; }

bool FileExists(const char* name) {
  DosFindData found{};
  return name[0] != '\0' && DosFindFirst(name, kHiddenAndSystem, &found) == kDosOk;
}

bool DriverFileThere(const char* name) {
  DosFindData found{};
  return name[0] != '\0' && DosFindFirst(name, kHiddenAndSystem, &found) == kDosOk &&
         found.size > 0;
}

bool CopyIntoWorkDir(const char* source, const char* target) {
  char destination[kPathSize];
  const std::size_t length = std::strlen(WorkDir);
  // With target DIGI.DRV, "C:\GAME" gives "C:\GAME\DIGI.DRV" and "C:\" gives "C:\DIGI.DRV". The
  // full path is needed because InstallTableDriver calls this while ProgramDir is current.
  const bool root = length > 0 && WorkDir[length - 1] == '\\';  // C:\ takes no second one
  std::snprintf(destination, sizeof destination, "%s%s%s", WorkDir, root ? "" : "\\", target);
  if (CopyReplacing(source, destination)) return true;
  ShowCopyFailedNotice();
  PickerGoOn = 0;
  return false;
}

int InstallTableDriver(const DriverTable* table, const char* target, int choice) {
  char name[kDollarItemMax + 1] = "";
  DollarListItem(name, choice, table->fileNames);
  bool found = false;
  bool copied = false;
  if (EnterProgramDir() && DriverFileThere(name)) {
    found = true;
    copied = CopyIntoWorkDir(name, target);
  }
  // Runs on every path, found or not, since EnterProgramDir may have changed the directory.
  ChangeDir(WorkDir);
  if (!found) ShowReinstallNotice();
  // After a failed copy the index keeps naming the entry installed before.
  if (PickerGoOn == 1 && copied) {
    if (ActiveDeviceKind == kDeviceKindSound)
      DigitalDriverIndex = static_cast<int16_t>(choice);
    else
      MusicDriverIndex = static_cast<int16_t>(choice);
  }
  return copied ? 1 : 0;
}

void ShowReinstallNotice() {
  char text[700];
  std::snprintf(text, sizeof text,
                "If you really want to install the selected driver you will need to reinstall "
                "\"%s\".  Press RETURN to return to the main menu of this program or press ESC "
                "to exit to DOS. ",
                productName != nullptr ? productName : "");
  const uint16_t key =
      ShowDriverNotice(text, TextRect{9, 3, 14, 75}, TextRect{10, 8, 13, 71}, 0x4F, true);
  if (key == Key::Esc) ExitRequested = 1;
  PickerGoOn = 0;
}
