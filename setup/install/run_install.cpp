#include "setup/install/run_install.h"

#include <cstdio>
#include <string>

#include "setup/base/printable_text.h"
#include "setup/base/terminate.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_services.h"
#include "setup/files/program_state.h"
#include "setup/host/work_dir_lock.h"
#include "setup/install/add_files.h"
#include "setup/install/check_destination.h"
#include "setup/install/chosen_drivers.h"
#include "setup/install/destination_field.h"
#include "setup/install/install_keys.h"
#include "setup/install/install_screen.h"
#include "setup/install/install_state.h"
#include "setup/install/launch_files.h"
#include "setup/install/source_dir.h"
#include "setup/pc/keyboard.h"
#include "setup/ui/answers.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"

namespace {
constexpr FieldPosition kFieldPosition = {14, 6};
constexpr int kPromptRow = 13;
constexpr int kPromptColumn = 6;
constexpr char kPrompt[] = "Please enter the Destination Drive and Path below: ";
constexpr char kInUse[] = "Another setup is running in this directory.";

// The accepted destination, now current, is locked until the program ends,
// as the work directory is: another run there (one started in it, or one
// installing into it) is told so, and the destination is asked again.
bool DestinationFree() {
  std::string host;
  if (LockDestinationDirectory(&host) != WorkDirLock::Busy) return true;
  std::fprintf(stderr, "setup: setup is already running in %s\n", PrintableText(host).c_str());
  ShowNotice(kInUse, "Press ENTER to continue...", 0x4F);
  return false;
}
}  // namespace

void AskDestination() {
  static const char kNotice[] =
      "Orbilex requires the use of a hard disk to store "
      "temporary files and user configuration files.";
  TextRect window = kInstallWindow;
  for (;;) {
    InstallContinue = 1;
    OpenWindow(&window);
    TextRect noticeRect = {10, 6, 15, 72};
    WrapText(&noticeRect, kNotice);
    SetCursor(kPromptColumn, kPromptRow);
    PutString(kPrompt);
    if (DiskSpaceOk == 1) {
      EditDestinationField(DestinationPath, destPath, kFieldPosition, kPrompt);
    } else {
      InstallContinue = 0;
    }
    if (InstallContinue == 0) break;
    // A refusal that ends the flow clears InstallContinue; any other one
    // asks again.
    if (CheckDestination(DestinationPath) == 1 && DestinationFree()) break;
    if (InstallContinue == 0) break;
  }
  CloseWindow(&window);
}

void ShowInstalledMessage() {
  char text[2 * kInstallValueSize + 256];
  std::snprintf(text, sizeof text,
                "\"%s\" has been installed.  To run it, exit to DOS and then type \"%s\" from "
                "within the specified directory.  Do NOT run from the CD-ROM drive.  "
                "Press ENTER to continue...",
                productName, exeName);
  TextRect window = kInstallWindow;
  OpenWindow(&window);
  TextRect textRect = {10, 10, 14, 67};
  WrapText(&textRect, text);
  HideCursor();
  AskKey(text, nullptr, {Key::Enter}, GetKey);
  CloseWindow(&window);
}

int16_t RunInstall() {
  GetCurrentDir(InstallStartDir);
  PrepareInstall();
  if (!SetSourceDir() && InstallContinue == 1) {
    ReportInstallError("ERROR:  The program's directory path is too long.");
  }
  if (InstallContinue == 1) AskDestination();
  if (InstallContinue == 1) {
    // The added files are copied even when a batch file failed; the flow
    // ends after them then.
    WriteLaunchFiles();
    CopyAddFiles(SourceDir, DestinationPath);
  }
  if (InstallContinue == 1) {
    char destinationDir[kDosCurrentDirMax + 8];
    GetCurrentDir(destinationDir);
    // The selections must be saved beside the drivers they name: when one
    // cannot be taken along, the flow does not complete, and leaving saves
    // in the start directory, where they all are.
    if (!CopyChosenDrivers(InstallStartDir, destinationDir)) InstallContinue = 0;
  }
  if (InstallContinue == 1) ShowInstalledMessage();

  int16_t result = 1;
  if (InstallContinue == 0) {
    ChangeDir(InstallStartDir);
    ReleaseDestinationLock();
    result = 0;
  } else {
    InstallContinue = 0;
  }
  InstallStartDir[0] = '\0';
  if (DiskSpaceOk == 0) {
    ReleaseInstallStorage();
    FatalExit(nullptr);  // saves the configuration, here in the start directory
  }
  return result;
}
