// The host's own command-line options: the drive letters and the medium,
// taken out of the arguments before the DOS program sees them.
//
//   --drive X=DIR        hard disk X: (C to Z) on the host directory DIR
//   --cdrom X=DIR        CD-ROM drive X: (C to Z), read-only
//   --floppy X=DIR[,ro]  floppy drive A: or B:; ",ro" sets its write-protect tab
//   --medium DIR         the distribution medium (SETUP.CFG, drivers, presets)
//   --no-mouse           the terminal does not report the mouse
//   --help               the usage text
//   --                   ends the options; what follows goes to the program
#pragma once

#include <string>

#include "setup/platform/terminal.h"

enum class HostOptionsResult { Ok, Help, Error };

// Takes the options out of argv, mounts the drives (nothing is created on
// disk: drive C: at its default folder only when that exists already), maps
// the medium as D: (the first free letter from D: up when D: is taken) unless
// it lies on a mapped drive, sets the DOS command line with argument 0 the
// medium's DOS path and SETUP.EXE (D:\SETUP.EXE), and makes current the host's
// current directory when it lies on a mapped drive, else the root of the
// medium's drive. Without --medium the medium is the program's own directory
// when it holds a SETUP.CFG, else the current directory. On Error, *error
// says why. The terminal's options go to *terminal when it is given.
HostOptionsResult ApplyHostOptions(int argc, char** argv, std::string* error,
                                   TerminalOptions* terminal = nullptr);

// After ApplyHostOptions: when drive C: is still not mapped, makes its default
// folder (DefaultDriveCFolder) and maps it. False with *error when that fails.
bool CreateDefaultDrives(std::string* error);

// $XDG_DATA_HOME/dos-setup/drive_c, ~/.local/share/dos-setup/drive_c without it.
std::string DefaultDriveCFolder();

// The medium when none is given: programDir when it holds a SETUP.CFG (in any
// case), else hostCwd.
std::string DefaultMediumDirectory(const std::string& programDir, const std::string& hostCwd);

const char* HostOptionsUsage();
