#include "setup/host/host_options.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "setup/base/module_state.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_path.h"
#include "setup/dos/drive_read_only.h"
#include "setup/dos/image_drive.h"
#include "setup/host/command_line.h"

namespace {
// Where the medium was looked for when the one taken holds no SETUP.CFG: the
// line SetupCfgNotFoundHint gives.
std::string notFoundHint;
const ModuleReset kReset([] { notFoundHint.clear(); });

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsPlainFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string HostCwd() {
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : cwd.string();
}

std::string ProgramDirectory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

bool HoldsSetupCfg(const std::string& dir) {
  std::error_code ec;
  const auto real = std::filesystem::canonical(dir, ec);
  if (ec) return false;
  std::vector<HostEntry> entries;
  if (ListHostDirectory(real.string(), real.string(), &entries) != HostResult::Ok) return false;
  return std::any_of(entries.begin(), entries.end(),
                     [](const HostEntry& e) { return e.dosName == "SETUP.CFG" && !e.isDirectory; });
}

std::string DosText(const DosName& name) {
  return std::string(1, static_cast<char>('A' + name.drive)) + ":\\" + name.path;
}

// A CD image is opened and checked whole here, before anything is drawn:
// false with *error naming the image and what is wrong with it.
bool MountPlanDrives(const HostPlan& plan, std::string* error) {
  for (const auto& m : plan.mounts) {
    if (!m.image) {
      MountDrive(m.drive, m.kind, m.dir, m.writeProtected);
    } else if (!MountImageDrive(m.drive, m.dir, error)) {
      *error = m.dir + ": " + *error;
      return false;
    }
  }
  if (!DriveExists(2) && IsDirectory(DefaultDriveCFolder())) {
    MountDrive(2, DriveKind::HardDisk, DefaultDriveCFolder());
  }
  return true;
}

// The medium's DOS name: its place on a mapped drive (a CD image: the root
// of the drive that holds it), else a read-only drive of its own, the first
// free letter from D: up.
HostOptionsResult MapMedium(const std::string& medium, DosName* name, std::string* error) {
  const bool image = IsPlainFile(medium);
  const int imageDrive = image ? ImageDriveOf(medium) : -1;
  if (imageDrive >= 0) {
    *name = DosName{imageDrive, ""};
    return HostOptionsResult::Ok;
  }
  if (!image && DosNameOfHostDirectory(medium, name)) return HostOptionsResult::Ok;
  int letter = 3;
  while (letter < kDosDriveCount && DriveExists(letter)) ++letter;
  if (letter == kDosDriveCount) {
    *error = "no drive letter is free for the medium";
    return HostOptionsResult::Error;
  }
  if (!image) {
    MountDrive(letter, DriveKind::CdRom, medium);
  } else if (!MountImageDrive(letter, medium, error)) {
    *error = medium + ": " + *error;
    return HostOptionsResult::Unreadable;
  }
  *name = DosName{letter, ""};
  return HostOptionsResult::Ok;
}

// Argument 0 is the program on the medium, as DOS names a started program.
void SetProgramCommandLine(const DosName& medium, const std::vector<std::string>& args) {
  std::vector<std::string> words;
  words.push_back(DosText(medium) + (medium.path.empty() ? "" : "\\") + "SETUP.EXE");
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (auto& w : words) pointers.push_back(w.data());
  SetDosCommandLine(static_cast<int>(pointers.size()), pointers.data());
}

// The host's current directory when DOS can name it, else the medium's root.
void MakeStartDirectoryCurrent(const std::string& cwd, const DosName& medium) {
  DosName current;
  if (!cwd.empty() && DosNameOfHostDirectory(cwd, &current)) {
    SetCurrentDrive(current.drive);
    SetDriveCurrentDir(current.drive, current.path);
  } else {
    SetCurrentDrive(medium.drive);
    SetDriveCurrentDir(medium.drive, "");
  }
}

}  // namespace

std::string DefaultDriveCFolder() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : "/";
    }
    base = std::string(home) + "/.local/share";
  }
  return base + "/dos-setup/drive_c";
}

std::string DefaultMediumDirectory(const std::string& programDir, const std::string& hostCwd) {
  if (!programDir.empty() && HoldsSetupCfg(programDir)) return programDir;
  return hostCwd;
}

namespace {
// Without --medium: the first CD-ROM given whose root holds SETUP.CFG, else
// the default. *looked lists the folders looked in, for the hint.
std::string ChosenMedium(const HostPlan& plan, const std::string& cwd, std::string* looked) {
  if (!plan.medium.empty()) {
    *looked = plan.medium;
    return plan.medium;
  }
  std::string folders;
  for (const auto& m : plan.mounts) {
    if (m.kind != DriveKind::CdRom) continue;
    if (m.image ? ImageRootHoldsFile(m.drive, "SETUP.CFG") : HoldsSetupCfg(m.dir)) return m.dir;
    folders += m.dir + " (--cdrom " + static_cast<char>('A' + m.drive) + ":), ";
  }
  const std::string program = ProgramDirectory();
  if (!program.empty()) folders += program + " (the program's folder), ";
  *looked = folders + cwd + " (the current directory)";
  return DefaultMediumDirectory(program, cwd);
}

}  // namespace

const std::string& SetupCfgNotFoundHint() { return notFoundHint; }

std::string ReadOnlyStartRefusal() {
  const int drive = CurrentDrive();
  if (!DriveReadOnly(drive)) return "";
  const DosDrive& entry = DriveEntry(drive);
  HostName host;
  const std::string where = MapToHost(DosName{drive, entry.currentDir}, &host) == HostResult::Ok
                                ? host.hostPath
                                : entry.hostRoot;
  return "setup: the current directory " + DosText(DosName{drive, entry.currentDir}) + " (" +
         where +
         ") is on a read-only drive: setup saves the selections and copies drivers into the "
         "current directory\n"
         "setup: start it from a folder it may write to (--drive C=DIR maps one, and DIR as the "
         "current directory is C:), or give the Install switch to install on a hard disk first\n";
}

HostOptionsResult ApplyHostPlan(const HostPlan& plan, std::string* error) {
  ResetDrives();
  notFoundHint.clear();
  if (!MountPlanDrives(plan, error)) return HostOptionsResult::Unreadable;
  const std::string cwd = HostCwd();
  std::string looked;
  const std::string medium = ChosenMedium(plan, cwd, &looked);
  DosName mediumName;
  const HostOptionsResult mapped = MapMedium(medium, &mediumName, error);
  if (mapped != HostOptionsResult::Ok) return mapped;
  if (IsImageDrive(mediumName.drive) ? !ImageRootHoldsFile(mediumName.drive, "SETUP.CFG")
                                     : !HoldsSetupCfg(medium)) {
    notFoundHint =
        "setup: no SETUP.CFG in " + looked + "; --medium DIR names the folder that holds it";
  }
  SetProgramCommandLine(mediumName, plan.programArgs);
  MakeStartDirectoryCurrent(cwd, mediumName);
  return HostOptionsResult::Ok;
}

HostOptionsResult ApplyHostOptions(int argc, char** argv, std::string* error,
                                   TerminalOptions* terminal, AnswerOptions* answers) {
  ResetDrives();
  const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  const HostPlan plan = ParseHostOptions(words, IsDirectory, IsPlainFile);
  const bool check = plan.result == HostOptionsResult::Check;
  if (plan.result != HostOptionsResult::Ok && !check) {
    if (plan.result == HostOptionsResult::Error) *error = plan.error;
    return plan.result;
  }
  if (terminal) *terminal = plan.terminal;
  if (answers) *answers = plan.answers;
  const HostOptionsResult applied = ApplyHostPlan(plan, error);
  if (applied == HostOptionsResult::Unreadable) ResetDrives();
  return applied == HostOptionsResult::Ok && check ? HostOptionsResult::Check : applied;
}

bool CreateDefaultDrives(std::string* error) {
  if (DriveExists(2)) return true;
  const std::string folder = DefaultDriveCFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !IsDirectory(folder)) {
    *error = "cannot make drive C: at " + folder + ": " + ec.message();
    return false;
  }
  MountDrive(2, DriveKind::HardDisk, folder);
  return true;
}

const char* HostOptionsUsage() {
  return "Usage: setup [options] [Install] [NOINIT]\n"
         "       setup --check [DIR] [options]\n"
         "\n"
         "Options (the DOS program does not see them):\n"
         "  --drive X=DIR        hard disk X: (C to Z) on the host directory DIR\n"
         "  --cdrom X=DIR        CD-ROM drive X: (C to Z) on DIR, read-only; DIR may\n"
         "                       also be a CD image (an ISO 9660 image, a CUE sheet)\n"
         "  --floppy X=DIR[,ro]  floppy drive A: or B: on DIR; \",ro\" write-protects it\n"
         "  --medium DIR         the distribution medium (SETUP.CFG, drivers, presets),\n"
         "                       a folder or a CD image;\n"
         "                       default: the first --cdrom folder that holds\n"
         "                       SETUP.CFG, else the program's directory when it\n"
         "                       holds one, else the current directory. It is a\n"
         "                       read-only drive D: unless it lies on a mapped drive.\n"
         "  --no-mouse           leave the mouse to the terminal (no clicks in menus)\n"
         "  --plain              no full screen: every screen as lines of text, each\n"
         "                       answer a typed line (for screen readers, serial\n"
         "                       consoles; the same where TERM cannot move the cursor)\n"
         "  --record FILE        also write every answer given to FILE\n"
         "  --answers FILE       no terminal: take the answers from FILE (- for\n"
         "                       standard input), print each step, write the files\n"
         "  --check [DIR]        no terminal, nothing written: report every fault of\n"
         "                       the medium in DIR, a folder or a CD image (default:\n"
         "                       the medium setup would use) and of PRINTER.LST, one\n"
         "                       a line, then a count\n"
         "  -h, --help           show this text\n"
         "  --version            show the version\n"
         "\n"
         "Without --drive C=DIR, drive C: is $XDG_DATA_HOME/dos-setup/drive_c\n"
         "(~/.local/share/dos-setup/drive_c), made on first use. The current directory\n"
         "must take writes (setup saves there): on a read-only drive setup starts only\n"
         "with the Install switch.\n"
         "\n"
         "Exit status: 0 after leaving normally (and --check finding nothing), 1 after a\n"
         "fatal error (and --check finding problems), 2 for an option fault, a start on\n"
         "a read-only drive, answers that do not fit, a CD image that cannot be read,\n"
         "or a medium --check cannot read.\n";
}
