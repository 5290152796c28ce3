// The start of each install run: fresh state and the install keys of the
// SETUP section of SETUP.CFG, read afresh so that a changed file counts.
#pragma once

// InstallContinue = 1, empty SourceDir and DestinationPath, then
// ReadInstallKeys.
void PrepareInstall();

// Fills installKeys from SETUP.CFG beside the program. A file that cannot be
// opened, or (for the default setup type) a missing InFileRoot, Ver,
// VolumeNames or DiskSpace, is reported through ReportInstallError, which
// ends the flow; of several missing keys the last one is named.
void ReadInstallKeys();
