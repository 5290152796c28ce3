// The host's own command-line options carried out: the drives mapped, the
// medium found, the DOS command line and current directory set. The options
// themselves are read by ParseHostOptions (host_plan.h).
#pragma once

#include <string>

#include "setup/host/host_plan.h"
#include "setup/terminal/terminal.h"

// Maps the plan's drives (nothing is created on disk: drive C: at its default
// folder only when that exists already), maps the medium unless it lies on a
// mapped drive as a read-only CD-ROM drive of its own, D: (the first free
// letter from D: up when D: is taken), sets the DOS command line with
// argument 0 the medium's DOS path and SETUP.EXE (D:\SETUP.EXE), and makes
// current the host's current directory when it lies on a mapped drive, else
// the root of the medium's drive. Without a medium in the plan it is the
// first --cdrom folder that holds a SETUP.CFG, else the program's own
// directory when that holds one, else the current directory. The drive table
// is reset first. Error, with *error saying why, when no letter is left for
// the medium.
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
// folder (DefaultDriveCFolder) and maps it. False with *error when that fails.
bool CreateDefaultDrives(std::string* error);

// $XDG_DATA_HOME/dos-setup/drive_c, ~/.local/share/dos-setup/drive_c without it.
std::string DefaultDriveCFolder();

// The medium when none is given: programDir when it holds a SETUP.CFG (in any
// case), else hostCwd.
std::string DefaultMediumDirectory(const std::string& programDir, const std::string& hostCwd);

const char* HostOptionsUsage();
