/*
 * Carries out a parsed command line: mounts drives, finds the medium, and sets the DOS command
 * line and current directory. ApplyHostOptions parses argv and hands the plan to ApplyHostPlan,
 * which merges in the profile's drives, mounts them, picks and maps the medium, reads ExeName from
 * it and derives drive C: and the profile path from that name. The order matters, since later
 * steps read what earlier ones left in the drive table or in the module's state. The accessors are
 * therefore meaningful after ApplyHostPlan, and CreateDefaultDrives then makes the product's
 * folder if C: is still unmapped.
 */
#include "setup/host/host_options.h"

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
#include "setup/files/cfg_file.h"
#include "setup/host/command_line.h"
#include "setup/host/emulator_profile.h"

namespace {
struct HostOptionsState {
  // Where the medium was looked for when the one taken holds no SETUP.CFG:
  // the line SetupCfgNotFoundHint gives.
  std::string notFoundHint;
  // The medium's ExeName, which names the product's drive C: and profile.
  std::string mediumExeName;
  // The profile to write: --profile FILE, else the product's own.
  std::string profilePath;
};
HostOptionsState state;
// These references stay valid across a reset: assigning {} to state replaces the members'
// contents, not the members themselves.
std::string& notFoundHint = state.notFoundHint;
std::string& mediumExeName = state.mediumExeName;
std::string& profilePath = state.profilePath;
const ModuleReset kReset([] { state = {}; });

// stat follows links, so a link to a directory counts. A failing stat, as for a missing path,
// gives false.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Regular files, also through a link; a device or pipe gives false. Together with IsDirectory it
// tells a CD image from a folder when a medium or a profile's drive is checked.
bool IsPlainFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Empty when the current directory cannot be named, for instance because it was removed;
// MakeStartDirectoryCurrent then falls back to C:. The error_code form keeps this from throwing.
std::string HostCwd() {
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : cwd.string();
}

// Linux keeps /proc/self/exe as a link to the running binary, so the answer does not depend on
// argv[0] or PATH. Empty when the link cannot be read.
std::string ProgramDirectory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// Looked up as DOS would in the folder taken as a drive's root.
bool HoldsSetupCfg(const std::string& dir) {
  HostRoot root;
  // The folder need not be mounted: its root is opened for this one lookup. That lets ChosenMedium
  // and DefaultMediumDirectory test a folder before it has a drive letter.
  if (!OpenHostRoot(dir, &root)) return false;
  HostName host;
  return MapBeneath(root, DosName{0, "SETUP.CFG"}, &host) == HostResult::Ok && host.found &&
         !host.isDirectory;
}

// The path is kept without a leading backslash: drive 2 with "TIDEPOOL" gives "C:\TIDEPOOL", and
// with an empty path "C:\". The root thus already ends in a backslash, so callers that append a
// file name add one just for a non-empty path.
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
      // Drives mounted before the failing one stay in the table here; ApplyHostOptions clears it
      // when it sees Unreadable.
      return false;
    }
  }
  return true;
}

// The product's drive C: when no C: is given and its folder exists already.
void MountDefaultDriveC() {
  // Drive 2 is C:. The folder's name comes from mediumExeName, so this must run after the medium's
  // SETUP.CFG was read. A folder that is not there yet is left to CreateDefaultDrives.
  if (!DriveExists(2) && IsDirectory(DefaultDriveCFolder())) {
    MountDrive(2, DriveKind::HardDisk, DefaultDriveCFolder());
  }
}

// SETUP/ExeName of the medium's SETUP.CFG, blanks around it cut; "" when
// there is none.
std::string ReadMediumExeName(const DosName& medium) {
  CfgFile cfg{};
  const std::string path = DosText(medium) + (medium.path.empty() ? "" : "\\") + "SETUP.CFG";
  // With >= there is room for the terminating zero. A path that does not fit gives no name, rather
  // than being cut short and naming another file.
  if (path.size() >= sizeof cfg.path) return "";
  std::snprintf(cfg.path, sizeof cfg.path, "%s", path.c_str());
  if (!CfgOpen(&cfg)) return "";
  char value[kCfgMaxLine + 1];
  // The value is copied into a string of its own before the file is closed.
  std::string name = CfgGetValue(&cfg, "SETUP", "ExeName", value) ? value : "";
  CfgClose(&cfg);
  // For "  TIDE \t" the first other character is at 2 and the last at 5, so four characters from 2
  // are kept: "TIDE". A value of blanks alone gives "".
  const auto first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

// Whether path lies in folder or below it, links resolved as far as they go.
bool InsideFolder(const std::string& path, const std::string& folder) {
  std::error_code ec;
  // The profile may not exist yet, so weakly_canonical resolves the part that does and appends the
  // rest. The folder itself must exist for canonical.
  const auto real = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  const auto root = std::filesystem::canonical(folder, ec);
  if (ec) return false;
  // The comparison goes by whole path elements. With root /cd, /cd/a/x.conf gives a/x.conf and is
  // inside, while /cd2/x.conf gives ../cd2/x.conf and is not. The root itself gives ".", so for a
  // medium that is a CD image the image file's own path counts as inside.
  const auto rel = real.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

// Works on the text and resolves no links, so the file need not exist: in /home/u, "a/../b.conf"
// gives /home/u/b.conf. On failure the path comes back as it was given.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// A profile given with --profile that exists: its drives where no option
// names the letter, its medium unless --medium is given, and its destination
// as the directory to start in. False with *error when it is no profile or a
// folder it names is gone.
bool TakeProfile(const std::string& file, HostPlan* plan, std::string* startDir,
                 std::string* error) {
  ProfilePlan profile;
  std::string why;
  switch (ReadProfile(file, &profile, &why)) {
    case ProfileRead::Missing:
      // Not a fault: FILE then names where the profile is to be written. *startDir stays empty, so
      // the start directory comes from the host's current one.
      return true;
    case ProfileRead::NotAProfile:
      *error = "--profile " + file + " " + why + "; setup writes only its own profiles";
      return false;
    case ProfileRead::Read:
      break;
  }
  const auto gone = [&](const std::string& what, const std::string& dir) {
    *error = "the profile " + file + " names " + what + " in " + dir +
             ", which is gone: give the drives again (--drive, --cdrom, --medium) or install "
             "anew";
    return false;
  };
  for (const auto& drive : profile.drives) {
    bool given = false;
    // The list grows as profile drives are added, so this finds letters from the options as well
    // as letters the profile itself named before. The first to name a letter keeps it.
    for (const auto& m : plan->mounts) given = given || m.drive == drive.drive;
    if (given) continue;
    const std::string what = std::string("drive ") + static_cast<char>('A' + drive.drive) + ":";
    // Checked just for drives that are really taken: a vanished folder does no harm when an option
    // gives its letter anew.
    if (drive.image ? !IsPlainFile(drive.dir) : !IsDirectory(drive.dir))
      return gone(what, drive.dir);
    plan->mounts.push_back(
        HostMount{drive.drive, drive.kind, drive.dir, drive.writeProtected, drive.image});
  }
  // An explicit --medium leaves the profile's medium unused and unchecked, so a profile whose
  // medium has moved can still be used.
  if (plan->medium.empty()) {
    if (!IsDirectory(profile.medium.host) && !IsPlainFile(profile.medium.host))
      return gone("the medium", profile.medium.host);
    plan->medium = profile.medium.host;
  }
  *startDir = profile.destination.dos;
  return true;
}

// The medium's DOS name: its place on a mapped drive (a CD image: the root
// of the drive that holds it), else a read-only drive of its own, the first
// free letter from D: up.
HostOptionsResult MapMedium(const std::string& medium, DosName* name, std::string* error) {
  const bool image = IsPlainFile(medium);
  // An image that a drive already holds is used where it is, instead of being mounted a second
  // time under another letter.
  const int imageDrive = image ? ImageDriveOf(medium) : -1;
  if (imageDrive >= 0) {
    *name = DosName{imageDrive, ""};
    return HostOptionsResult::Ok;
  }
  // A folder on a mapped drive keeps its place there, below the root too, so the medium's DOS path
  // may be non-empty. Code that appends a file name to it has to allow for that.
  if (!image && DosNameOfHostDirectory(medium, name)) return HostOptionsResult::Ok;
  // Letter 3 is D:. With D: and E: taken the search stops at 5, which is F:. Reaching
  // kDosDriveCount means that no letter is left.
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
  // For a medium at the root of D: and the argument Install, the words are "D:\SETUP.EXE" and
  // "Install".
  words.push_back(DosText(medium) + (medium.path.empty() ? "" : "\\") + "SETUP.EXE");
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  // The pointers are taken once words is complete, because growing the vector could move the
  // strings and leave earlier pointers dangling. They hold until this function returns, when words
  // goes.
  for (auto& w : words) pointers.push_back(w.data());
  SetDosCommandLine(static_cast<int>(pointers.size()), pointers.data());
}

// The host's current directory when DOS can name it, else the root of drive
// C: (made later by CreateDefaultDrives when it is the product's own and not
// there yet).
void MakeStartDirectoryCurrent(const std::string& cwd) {
  DosName current;
  if (!cwd.empty() && DosNameOfHostDirectory(cwd, &current)) {
    SetCurrentDrive(current.drive);
    SetDriveCurrentDir(current.drive, current.path);
  } else {
    // C: is made the current drive even when it is not mounted yet, which CreateDefaultDrives
    // looks for later. Its directory can be set only once the drive exists.
    SetCurrentDrive(2);
    if (DriveExists(2)) SetDriveCurrentDir(2, "");
  }
}

// The profile's destination ("C:\TIDEPOOL") made current; false when no
// mapped drive holds it as a directory.
bool MakeDestinationCurrent(const std::string& dos) {
  DosName name;
  HostName host;
  // The order of the tests counts: DosMakeName fills name for the two after it, and MapToHost
  // fills host for the last. The current drive and directory are left alone until all have passed.
  if (DosMakeName(dos.c_str(), &name) != 0 || !DriveExists(name.drive) ||
      MapToHost(name, &host) != HostResult::Ok || !IsDirectory(host.hostPath))
    return false;
  SetCurrentDrive(name.drive);
  SetDriveCurrentDir(name.drive, name.path);
  return true;
}

}  // namespace

// The result follows mediumExeName, so before ApplyHostPlan has read the medium it does not name
// the product's folder.
std::string DefaultDriveCFolder() { return DefaultProductDriveC(mediumExeName); }

const std::string& ProfilePath() { return profilePath; }
const std::string& MediumExeName() { return mediumExeName; }

std::string DefaultMediumDirectory(const std::string& programDir, const std::string& hostCwd) {
  // Only programDir is tested. hostCwd is returned as it is, and ApplyHostPlan finds out
  // afterwards whether it holds a SETUP.CFG.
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
    // An image is asked through its drive letter, so the plan's drives must be mounted before this
    // runs. Returning here leaves *looked empty, which is fine because the hint is needed just
    // when no SETUP.CFG was found.
    if (m.image ? ImageRootHoldsFile(m.drive, "SETUP.CFG") : HoldsSetupCfg(m.dir)) return m.dir;
    folders += m.dir + " (--cdrom " + static_cast<char>('A' + m.drive) + ":), ";
  }
  // The text grows in the order of the search, for example "/mnt/cd (--cdrom D:), /opt/setup (the
  // program's folder), /home/u (the current directory)".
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
  // The message shows the host folder behind the DOS directory, or the drive's root folder when
  // that directory cannot be mapped.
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

HostOptionsResult ApplyHostPlan(const HostPlan& given, std::string* error) {
  // Clears what an earlier call left, so that a failure further down cannot leave an old hint,
  // name or profile path to be read as the new one.
  ResetDrives();
  notFoundHint.clear();
  mediumExeName.clear();
  profilePath.clear();
  // A copy, because TakeProfile adds the profile's drives and medium to it. That has to happen
  // before the mounting, which then handles both sources alike.
  HostPlan plan = given;
  std::string startDir;
  if (!plan.profile.empty() && !TakeProfile(plan.profile, &plan, &startDir, error))
    return HostOptionsResult::Error;
  if (!MountPlanDrives(plan, error)) return HostOptionsResult::Unreadable;
  const std::string cwd = HostCwd();
  std::string looked;
  const std::string medium = ChosenMedium(plan, cwd, &looked);
  DosName mediumName;
  const HostOptionsResult mapped = MapMedium(medium, &mediumName, error);
  if (mapped != HostOptionsResult::Ok) return mapped;
  // An image's root is read through its drive, a folder directly on the host. A missing SETUP.CFG
  // is not an error here: the hint is set and the work goes on, with an empty ExeName.
  if (IsImageDrive(mediumName.drive) ? !ImageRootHoldsFile(mediumName.drive, "SETUP.CFG")
                                     : !HoldsSetupCfg(medium)) {
    notFoundHint =
        "setup: no SETUP.CFG in " + looked + "; --medium DIR names the folder that holds it";
  }
  // Has to come before the next two steps, since both the default drive C: and the default profile
  // path are named after it.
  mediumExeName = ReadMediumExeName(mediumName);
  MountDefaultDriveC();
  profilePath = Absolute(plan.profile.empty() ? DefaultProfilePath(mediumExeName) : plan.profile);
  // Tested on the absolute path and before any install starts, so the refusal comes while nothing
  // has been written.
  if (InsideFolder(profilePath, medium)) {
    *error = "the profile " + profilePath +
             " would lie on the medium, which setup never writes into: --profile FILE names "
             "another place";
    return HostOptionsResult::Error;
  }
  SetProgramCommandLine(mediumName, plan.programArgs);
  // startDir is still empty when no profile was read. A destination that was read must exist, with
  // no fallback to another directory.
  if (startDir.empty()) {
    MakeStartDirectoryCurrent(cwd);
  } else if (!MakeDestinationCurrent(startDir)) {
    *error = "the profile " + plan.profile + " names the destination " + startDir +
             ", which is gone: install anew";
    return HostOptionsResult::Error;
  }
  return HostOptionsResult::Ok;
}

HostOptionsResult ApplyHostOptions(int argc, char** argv, std::string* error,
                                   TerminalOptions* terminal, AnswerOptions* answers) {
  // ApplyHostPlan resets the table as well, but the returns for help, version and option faults
  // never get that far.
  ResetDrives();
  // With argc 3 the range is argv+1 to argv+3, two words. With argc 0 both ends are argv, so a
  // missing argument 0 gives an empty list rather than a range that runs backwards.
  const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  const HostPlan plan = ParseHostOptions(words, IsDirectory, IsPlainFile);
  const bool check = plan.result == HostOptionsResult::Check;
  if (plan.result != HostOptionsResult::Ok && !check) {
    // Help and Version also return here, but they carry no message, so *error is left alone.
    if (plan.result == HostOptionsResult::Error) *error = plan.error;
    return plan.result;
  }
  if (terminal) *terminal = plan.terminal;
  if (answers) *answers = plan.answers;
  const HostOptionsResult applied = ApplyHostPlan(plan, error);
  if (applied == HostOptionsResult::Unreadable) ResetDrives();
  // Check is handed back only when the plan was carried out; a failure takes precedence, so the
  // caller sees Error or Unreadable.
  return applied == HostOptionsResult::Ok && check ? HostOptionsResult::Check : applied;
}

bool CreateDefaultDrives(std::string* error) {
  // Nothing is made on disk when an option, the profile or MountDefaultDriveC has already given
  // C:.
  if (DriveExists(2)) return true;
  const std::string folder = DefaultDriveCFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // create_directories reports its own failures through ec; the second test makes sure that what
  // stands at the path is a directory.
  if (ec || !IsDirectory(folder)) {
    *error = "cannot make drive C: at " + folder + ": " + ec.message();
    return false;
  }
  // Noted before the mount and selected again after it, so that C: stays current whatever the
  // mount does to the current drive.
  const bool current = CurrentDrive() == 2;
  MountDrive(2, DriveKind::HardDisk, folder);
  if (current) SetCurrentDrive(2);
  return true;
}

// This text is kept apart from kHostOptions in host_plan.cpp, which does the parsing: an option
// added or changed there has to be changed here too.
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
         "  --profile FILE       the DOS emulator profile the install writes\n"
         "                       (default: $XDG_CONFIG_HOME/dos-setup/EXENAME.conf);\n"
         "                       when FILE exists, its drives, medium and destination\n"
         "                       are taken, and options given beside it win\n"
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
         "Names are written out in full; a value may also follow \"=\" (--record=FILE).\n"
         "\n"
         "Without --drive C=DIR, drive C: is $XDG_DATA_HOME/dos-setup/EXENAME\n"
         "(~/.local/share/dos-setup/EXENAME), one folder per product, made on first use.\n"
         "The current DOS directory is the host's when a drive holds it, else C:\\.\n"
         "It must take writes (setup saves there): on a read-only drive setup starts\n"
         "only with the Install switch. After an install, start the product with\n"
         "dosbox -conf PROFILE, as setup says when it ends.\n"
         "\n"
         "Exit status: 0 after leaving normally (and --check finding nothing), 1 after a\n"
         "fatal error (and --check finding problems), 2 for an option fault, a start on\n"
         "a read-only drive, answers that do not fit, a CD image that cannot be read,\n"
         "or a medium --check cannot read.\n";
}
