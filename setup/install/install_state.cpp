#include "setup/install/install_state.h"

#include <cstring>

#include "setup/base/module_state.h"

#include "setup/ui/prompt_box.h"

int16_t InstallContinue = 0;
int16_t DiskSpaceOk = 1;
char SourceDir[kSourceDirMax + 1] = {};
char DestinationPath[kDestinationFieldMax + 2] = {};
InstallKeys installKeys = {};
char InstallStartDir[kDosCurrentDirMax + 8] = {};

void ReportInstallError(const char* text) {
  ShowNotice(text, "Press ENTER to continue...", 0x4F);
  InstallContinue = 0;
}

void ReleaseInstallStorage() {
  std::memset(SourceDir, 0, sizeof SourceDir);
  std::memset(DestinationPath, 0, sizeof DestinationPath);
  installKeys = {};
}

void ResetInstallState() {
  InstallContinue = 0;
  DiskSpaceOk = 1;
  InstallStartDir[0] = '\0';
  ReleaseInstallStorage();
}
const ModuleReset kReset(ResetInstallState);
