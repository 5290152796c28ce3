// The state of the install flow: the flags that tell whether it may go on,
// the directory setup was started from, the destination as typed, and the
// install keys read from SETUP.CFG at the start of each run.
#pragma once

#include <cstdint>

#include "setup/dos/dos_drives.h"

constexpr int kSourceDirMax = 64;         // characters
constexpr int kDestinationFieldMax = 65;  // characters typed into the field

// Each value of SETUP.CFG is read into its own 512-byte area; a list is read
// two bytes in and turned into a StringList in place, so its area has the two
// bytes of the count on top.
constexpr int kInstallValueSize = 512;

struct InstallKeys {
  char inFileRoot[kInstallValueSize];
  char ver[kInstallValueSize];
  char volumeNamesArea[2 + kInstallValueSize];
  char hooksArea[2 + kInstallValueSize];
  char addFilesArea[2 + kInstallValueSize];
  char addBatchsArea[2 + kInstallValueSize];
  // StringLists in the areas above; null when the key is absent.
  char* volumeNames;
  char* hooks;
  char* addFiles;
  char* addBatchs;
  int32_t diskSpace;  // kilobytes; 0 when missing
};

// The install flow's state, put back as at start by ResetInstallState
// (installState = {}); the rest of the program uses the names below.
struct InstallState {
  // 1 while the install flow may go on; every refusal, failure and cancel
  // clears it.
  int16_t InstallContinue = 0;
  // 1 from the start of the program; cleared when the destination drive lacks
  // the space the product needs, which ends the program after the flow.
  int16_t DiskSpaceOk = 1;
  // The program's directory with its trailing backslash (D:\ or D:\PRODUCT\).
  char SourceDir[kSourceDirMax + 1] = {};
  // The destination as typed, plus the one backslash CheckDestination may put
  // after the colon.
  char DestinationPath[kDestinationFieldMax + 2] = {};
  // The directory that was current when the running install flow began
  // ("C:\START"); empty outside the flow. The chosen drivers are copied from
  // there, and a save on leaving from inside the flow goes there.
  char InstallStartDir[kDosCurrentDirMax + 8] = {};
  InstallKeys installKeys = {};
};
extern InstallState installState;
extern int16_t& InstallContinue;
extern int16_t& DiskSpaceOk;
extern char (&SourceDir)[kSourceDirMax + 1];
extern char (&DestinationPath)[kDestinationFieldMax + 2];
extern char (&InstallStartDir)[kDosCurrentDirMax + 8];
extern InstallKeys& installKeys;

// ShowNotice (text, "Press ENTER to continue...", 0x4F), then InstallContinue
// = 0: every error that ends the flow.
void ReportInstallError(const char* text);

// Empties SourceDir, DestinationPath and the install keys.
void ReleaseInstallStorage();

// Back to the state at program start.
void ResetInstallState();
