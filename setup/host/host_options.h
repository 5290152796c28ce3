// The host's own command-line options carried out: the drives mapped, the
// medium found, the DOS command line and current directory set. The options
// themselves are read by ParseHostOptions (host_plan.h).
#pragma once

#include <string>

#include "setup/host/host_plan.h"
#include "setup/terminal/terminal.h"

// Maps the plan's drives, and those of its --profile FILE when that exists
// (the options' own letters and medium win), maps the medium unless it lies
// on a mapped drive as a read-only CD-ROM drive of its own, D: (the first
// free letter from D: up when D: is taken), reads the medium's ExeName, maps
// the product's drive C: when none is given and its folder exists already
// (nothing is created on disk), sets the DOS command line with argument 0 the
// medium's DOS path and SETUP.EXE (D:\SETUP.EXE), and makes current the
// profile's destination, else the host's current directory when it lies on a
// mapped drive, else the root of C:. Without a medium in the plan it is the
// first --cdrom folder that holds a SETUP.CFG, else the program's own
// directory when that holds one, else the current directory. The drive table
// is reset first. Error, with *error saying why, when no letter is left for
// the medium, when the --profile FILE is not a profile setup wrote, or when a
// folder or the destination it names is gone.
HostOptionsResult ApplyHostPlan(const HostPlan& plan, std::string* error);

// After ApplyHostPlan: empty when the medium holds a SETUP.CFG, else the line
// for standard error that names the folders looked in and --medium.
const std::string& SetupCfgNotFoundHint();

// After ApplyHostPlan: empty when the current DOS directory takes writes,
// else the lines (each ended by a newline) that say it lies on a read-only
// drive and where to start setup from instead.
std::string ReadOnlyStartRefusal();

// ParseHostOptions over argv (after argument 0) with the host's directories,
// then, when the plan is Ok, ApplyHostPlan; the plan's terminal options go to
// *terminal and its answers options to *answers when they are given. The drive
// table is reset whatever the result. On Error, *error says why. Check (for
// --check) has the plan carried out as Ok has, the medium that of --check.
HostOptionsResult ApplyHostOptions(int argc, char** argv, std::string* error,
                                   TerminalOptions* terminal = nullptr,
                                   AnswerOptions* answers = nullptr);

// After ApplyHostOptions: when drive C: is still not mapped, makes its default
// folder (DefaultDriveCFolder) and maps it; the root of C: stays current when
// it was. False with *error when that fails.
bool CreateDefaultDrives(std::string* error);

// The product's drive C:, one folder per product named from the medium's
// ExeName: $XDG_DATA_HOME/dos-setup/EXENAME (~/.local/share without it).
std::string DefaultDriveCFolder();

// After ApplyHostPlan: the absolute path of the emulator profile to write,
// --profile FILE or $XDG_CONFIG_HOME/dos-setup/EXENAME.conf.
const std::string& ProfilePath();
// After ApplyHostPlan: SETUP/ExeName of the medium ("" when it has none).
const std::string& MediumExeName();

// The medium when none is given: programDir when it holds a SETUP.CFG (in any
// case), else hostCwd.
std::string DefaultMediumDirectory(const std::string& programDir, const std::string& hostCwd);

const char* HostOptionsUsage();
