/*
 * Resets the install state and loads the install keys from SETUP.CFG into installKeys.
 * PrepareInstall sets InstallContinue before reading, because an error reported during the read
 * ends the flow and must not be overwritten. Each key is looked up whatever the setup type; the
 * type only decides whether its absence is an error.
 */
#include "setup/install/install_keys.h"

#include <cstdio>

#include "setup/base/string_list.h"
#include "setup/files/cfg_file.h"
#include "setup/files/cfg_text.h"
#include "setup/files/program_state.h"
#include "setup/install/install_state.h"
#include "setup/install/source_dir.h"

namespace {
constexpr char kCfgName[] = "SETUP.CFG";
constexpr int16_t kDefaultSetupType = 1;

// The key's value read two bytes into area and made a StringList; null when
// the key is absent.
char* ListValue(CfgFile* cfg, const char* key, char* area) {
  // The two bytes in front are left for StringListSplit, so area must be two bytes larger than the
  // longest value.
  if (!CfgGetValue(cfg, "SETUP", key, area + 2)) return nullptr;
  return StringListSplit(area);
}
}  // namespace

void PrepareInstall() {
  InstallContinue = 1;
  ReleaseInstallStorage();
  ReadInstallKeys();
}

void ReadInstallKeys() {
  CfgFile cfg{};
  // Sized so that the directory, the nine characters of the file name and one terminator just fill
  // cfg.path. The two are joined without a separator, so the directory must bring its own.
  char directory[sizeof cfg.path - (sizeof kCfgName - 1)];
  if (!ProgramDirectory(directory, sizeof directory)) {
    ReportInstallError("ERROR:  Couldn't find SETUP.CFG.");
    return;
  }
  std::snprintf(cfg.path, sizeof cfg.path, "%s%s", directory, kCfgName);
  if (!CfgOpen(&cfg)) {
    ReportInstallError("ERROR:  Couldn't find SETUP.CFG.");
    return;
  }

  // One pending message: a later missing key replaces an earlier one.
  const bool required = productInfo.setupType == kDefaultSetupType;
  // Reported only after the file is closed. With Ver and DiskSpace both missing, the DiskSpace
  // message is the one shown.
  const char* pending = nullptr;
  InstallKeys& keys = installKeys;
  if (!CfgGetValue(&cfg, "SETUP", "InFileRoot", keys.inFileRoot) && required)
    pending = "ERROR:  InFileRoot field missing in SETUP.CFG";
  if (!CfgGetValue(&cfg, "SETUP", "Ver", keys.ver) && required)
    pending = "ERROR:  Ver field missing in SETUP.CFG";
  keys.volumeNames = ListValue(&cfg, "VolumeNames", keys.volumeNamesArea);
  if (!keys.volumeNames && required) pending = "ERROR:  VolumeNames field missing in SETUP.CFG";
  keys.hooks = ListValue(&cfg, "Hooks", keys.hooksArea);
  keys.addFiles = ListValue(&cfg, "AddFiles", keys.addFilesArea);
  keys.addBatchs = ListValue(&cfg, "AddBatchs", keys.addBatchsArea);
  char number[kInstallValueSize];
  // Clears the figure of an earlier run in case the key is now absent.
  keys.diskSpace = 0;
  if (CfgGetValue(&cfg, "SETUP", "DiskSpace", number)) {
    keys.diskSpace = LongDecimalValue(number);
  } else if (required) {
    pending = "ERROR:  DiskSpace field missing in SETUP.CFG";
  }
  CfgClose(&cfg);
  if (pending) ReportInstallError(pending);
}
