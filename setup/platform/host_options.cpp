/*
 * Turns the host's arguments into mounted drives and a DOS command line. ApplyHostOptions first
 * collects the drive options as requests and mounts them only once the whole line has parsed. The
 * medium is placed next, since argument 0 is built from its DOS path, and the current drive and
 * directory come last, when every mount they may lie on exists. CreateDefaultDrives is a separate
 * later step, the one place here that creates a folder.
 */
#include "setup/platform/host_options.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "setup/platform/command_line.h"
#include "setup/platform/dos_drives.h"
#include "setup/platform/dos_path.h"

namespace {

// One drive option, checked but not yet mounted. drive counts from 0 for A:, so C: is 2.
struct MountRequest {
  int drive;
  DriveKind kind;
  std::string dir;
  bool writeProtected;
  std::string option;
};

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Empty when the current directory cannot be read; ApplyHostOptions then starts at the root of the
// medium's drive.
std::string HostCwd() {
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : cwd.string();
}

// Empty when the link cannot be read, which makes DefaultMediumDirectory choose the current
// directory.
std::string ProgramDirectory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// "X=DIR[,ro]" of an option; false with *error when it is not well formed.
bool ParseMount(const std::string& option, const std::string& value, DriveKind kind,
                MountRequest* request, std::string* error) {
  // The shortest value that passes has three characters, such as "C=/". The cast keeps isalpha
  // defined for bytes above 127.
  if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    *error = option + " wants LETTER=DIR, not \"" + value + "\"";
    return false;
  }
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  std::string dir = value.substr(2);
  bool writeProtected = false;
  // For other kinds of drive ",ro" stays part of the directory name. "A=/mnt,ro" gives "/mnt",
  // write-protected; "A=,ro" leaves nothing before the suffix, so ",ro" itself is taken as the
  // directory.
  if (kind == DriveKind::Floppy && dir.size() > 3 && dir.compare(dir.size() - 3, 3, ",ro") == 0) {
    dir.resize(dir.size() - 3);
    writeProtected = true;
  }
  const bool floppyLetter = letter == 'A' || letter == 'B';
  if (kind == DriveKind::Floppy && !floppyLetter) {
    *error = std::string(option) + ": a floppy drive is A: or B:, not " + letter + ":";
    return false;
  }
  if (kind != DriveKind::Floppy && floppyLetter) {
    *error = std::string(option) + ": A: and B: are floppy drives (--floppy)";
    return false;
  }
  if (!IsDirectory(dir)) {
    *error = option + " " + letter + ": \"" + dir + "\" is not a directory";
    return false;
  }
  *request = MountRequest{letter - 'A', kind, dir, writeProtected, option};
  return true;
}

// Looks through the DOS names of the listing, not for one host spelling. A directory that cannot
// be resolved or listed counts as not holding the file.
bool HoldsSetupCfg(const std::string& dir) {
  std::error_code ec;
  const auto real = std::filesystem::canonical(dir, ec);
  if (ec) return false;
  std::vector<HostEntry> entries;
  if (ListHostDirectory(real.string(), real.string(), &entries) != HostResult::Ok) return false;
  return std::any_of(entries.begin(), entries.end(), [](const HostEntry& e) {
    return e.dosName == "SETUP.CFG" && !e.isDirectory;
  });
}

// The root has an empty path: drive 3 gives "D:\" for it and "D:\GAMES" for the path "GAMES".
std::string DosText(const DosName& name) {
  return std::string(1, static_cast<char>('A' + name.drive)) + ":\\" + name.path;
}

}  // namespace

std::string DefaultDriveCFolder() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty value is ignored, as the XDG base directory specification asks.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // Without a usable HOME the user database is asked, and "/" is the last resort.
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

HostOptionsResult ApplyHostOptions(int argc, char** argv, std::string* error,
                                   TerminalOptions* terminal) {
  ResetDrives();
  std::vector<std::string> words;
  std::vector<MountRequest> mounts;
  std::string medium;
  words.push_back("");  // argument 0, known once the medium is mapped
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Words without the leading dashes go to the DOS program wherever they stand, so they may be
    // mixed with options.
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      words.push_back(arg);
      continue;
    }
    // The first "--" is dropped; a second one comes after the end of the options and is passed on.
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help") return HostOptionsResult::Help;
    if (arg == "--no-mouse") {
      if (terminal) terminal->mouse = false;
      continue;
    }
    const bool takesValue =
        arg == "--drive" || arg == "--cdrom" || arg == "--floppy" || arg == "--medium";
    if (!takesValue) {
      *error = "unknown option " + arg;
      return HostOptionsResult::Error;
    }
    if (i + 1 >= argc) {
      *error = arg + " wants a value";
      return HostOptionsResult::Error;
    }
    // The next argument is taken whatever it looks like: "--medium --help" names a directory
    // "--help".
    const std::string value = argv[++i];
    if (arg == "--medium") {
      if (!IsDirectory(value)) {
        *error = "--medium: \"" + value + "\" is not a directory";
        return HostOptionsResult::Error;
      }
      // The last --medium wins, whereas a drive given twice is an error.
      medium = value;
      continue;
    }
    const DriveKind kind = arg == "--drive"   ? DriveKind::HardDisk
                           : arg == "--cdrom" ? DriveKind::CdRom
                                              : DriveKind::Floppy;
    MountRequest request;
    if (!ParseMount(arg, value, kind, &request, error)) return HostOptionsResult::Error;
    // ParseMount has upper-cased the letters, so "c=/a" and "C=/b" collide here, also across
    // --drive and --cdrom.
    for (const auto& other : mounts) {
      if (other.drive == request.drive) {
        *error = std::string("drive ") + static_cast<char>('A' + request.drive) +
                 ": is given twice";
        return HostOptionsResult::Error;
      }
    }
    mounts.push_back(request);
  }

  for (const auto& m : mounts) MountDrive(m.drive, m.kind, m.dir, m.writeProtected);
  // Tested after the requested mounts, so a C: from the command line takes precedence over the
  // default folder.
  if (!DriveExists(2) && IsDirectory(DefaultDriveCFolder())) {
    MountDrive(2, DriveKind::HardDisk, DefaultDriveCFolder());
  }

  const std::string cwd = HostCwd();
  if (medium.empty()) medium = DefaultMediumDirectory(ProgramDirectory(), cwd);
  DosName mediumName;
  if (!DosNameOfHostDirectory(medium, &mediumName)) {
    // The search begins at D: and never turns back to A: to C:. With D: and E: taken it stops at
    // 5, which is F:.
    int letter = 3;
    while (letter < kDosDriveCount && DriveExists(letter)) ++letter;
    if (letter == kDosDriveCount) {
      *error = "no drive letter is free for the medium";
      return HostOptionsResult::Error;
    }
    MountDrive(letter, DriveKind::HardDisk, medium);
    mediumName = DosName{letter, ""};
  }
  // DosText ends in a backslash only for a root, so the separator is added for other paths:
  // "D:\SETUP.EXE", but "C:\GAMES\SETUP.EXE".
  words[0] = DosText(mediumName) + (mediumName.path.empty() ? "" : "\\") + "SETUP.EXE";
  std::vector<char*> pointers;
  // Pointers are taken only now that words is complete, because a later push_back could move the
  // strings and leave them dangling.
  for (auto& w : words) pointers.push_back(w.data());
  SetDosCommandLine(static_cast<int>(pointers.size()), pointers.data());

  DosName current;
  // The medium is mounted by now, so a current directory inside it is found as well.
  if (!cwd.empty() && DosNameOfHostDirectory(cwd, &current)) {
    SetCurrentDrive(current.drive);
    SetDriveCurrentDir(current.drive, current.path);
  } else {
    SetCurrentDrive(mediumName.drive);
    SetDriveCurrentDir(mediumName.drive, "");
  }
  return HostOptionsResult::Ok;
}

bool CreateDefaultDrives(std::string* error) {
  if (DriveExists(2)) return true;
  const std::string folder = DefaultDriveCFolder();
  std::error_code ec;
  // Missing parents are made too, and a folder that already exists is not an error.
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
         "\n"
         "Options (the DOS program does not see them):\n"
         "  --drive X=DIR        hard disk X: (C to Z) on the host directory DIR\n"
         "  --cdrom X=DIR        CD-ROM drive X: (C to Z) on DIR, read-only\n"
         "  --floppy X=DIR[,ro]  floppy drive A: or B: on DIR; \",ro\" write-protects it\n"
         "  --medium DIR         the distribution medium (SETUP.CFG, drivers, presets);\n"
         "                       default: the program's directory when it holds\n"
         "                       SETUP.CFG, else the current directory. It is drive D:\n"
         "                       unless it lies on a mapped drive.\n"
         "  --no-mouse           leave the mouse to the terminal (no clicks in menus)\n"
         "  --record FILE        also write every answer given to FILE\n"
         "  --answers FILE       no terminal: take the answers from FILE (- for\n"
         "                       standard input), print each step, write the files\n"
         "  --help               show this text\n"
         "\n"
         "Without --drive C=DIR, drive C: is $XDG_DATA_HOME/dos-setup/drive_c\n"
         "(~/.local/share/dos-setup/drive_c), made on first use.\n";
}
