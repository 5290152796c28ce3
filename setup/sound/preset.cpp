#include "setup/sound/preset.h"

#include <cstdio>

#include "setup/dos/copy_file.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_services.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_install.h"

void ApplyPreset(int presetNumber) {
  char source[24];
  std::snprintf(source, sizeof source, "PRESET%d.DEF", presetNumber);
  char destination[96];
  std::snprintf(destination, sizeof destination, "%s\\PRESETS.DEF", WorkDir);
  if (EnterProgramDir() && FileExists(source)) {
    // A preset that cannot be copied does not stop the picker; CopyFile
    // reports why on standard error.
    CopyFile(source, destination);
    PickerGoOn = 1;
  } else {
    DosDelete(destination);
  }
  ChangeDir(WorkDir);
}
