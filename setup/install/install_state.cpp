#include "setup/install/install_state.h"

#include <cstring>

#include "setup/base/module_state.h"

#include "setup/ui/prompt_box.h"

InstallState installState;
int16_t& InstallContinue = installState.InstallContinue;
int16_t& DiskSpaceOk = installState.DiskSpaceOk;
char (&SourceDir)[kSourceDirMax + 1] = installState.SourceDir;
char (&DestinationPath)[kDestinationFieldMax + 2] = installState.DestinationPath;
char (&InstallStartDir)[kDosCurrentDirMax + 8] = installState.InstallStartDir;
InstallKeys& installKeys = installState.installKeys;

void ReportInstallError(const char* text) {
  ShowNotice(text, "Press ENTER to continue...", 0x4F);
  InstallContinue = 0;
}

void ReleaseInstallStorage() {
  std::memset(SourceDir, 0, sizeof SourceDir);
  std::memset(DestinationPath, 0, sizeof DestinationPath);
  installKeys = {};
}

void ResetInstallState() { installState = {}; }
const ModuleReset kReset(ResetInstallState);
