#include "setup/host/emulator_profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "setup/base/write_all.h"

namespace {
constexpr const char kFirstLine[] = "# setup: profile 1";
constexpr const char kSetupMark[] = "# setup: ";

// How a drive kind is named in the setup lines and mounted by the emulator.
// A CD-ROM drive on a CD image has a word of its own (kImageWord) and is
// mounted by imgmount.
struct KindWord {
  DriveKind kind;
  const char* word;
};
constexpr KindWord kKindWords[] = {
    {DriveKind::HardDisk, "hdd"},
    {DriveKind::CdRom, "cdrom"},
    {DriveKind::Floppy, "floppy"},
};

// A CD-ROM drive on a CD image.
constexpr const char kImageWord[] = "cdimage";

const char* WordOfKind(const ProfileDrive& drive) {
  if (drive.image) return kImageWord;
  for (const auto& k : kKindWords) {
    if (k.kind == drive.kind) return k.word;
  }
  return "";
}

bool KindOfWord(const std::string& word, ProfileDrive* drive) {
  if (word == kImageWord) {
    drive->kind = DriveKind::CdRom;
    drive->image = true;
    return true;
  }
  for (const auto& k : kKindWords) {
    if (word == k.word) {
      drive->kind = k.kind;
      return true;
    }
  }
  return false;
}

// The emulator's shell reads its autoexec as a batch file: % takes a
// variable, < > | redirect, a quote ends the folder's name and a control
// character (a line end) starts another command.
bool SafeForShell(const std::string& text) {
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || std::strchr("\"%<>|", c)) return false;
  }
  return true;
}

bool WriteWhole(int fd, const std::string& text) {
  return WriteAllBytes(fd, text.data(), text.size());
}

std::string Letter(int drive) { return std::string(1, static_cast<char>('A' + drive)); }

// "C:\TIDEPOOL" into its drive and the path from the root ("\TIDEPOOL").
bool SplitDosPath(const std::string& dos, int* drive, std::string* path) {
  if (dos.size() < 3 || dos[1] != ':' || dos[2] != '\\') return false;
  const int letter = std::toupper(static_cast<unsigned char>(dos[0])) - 'A';
  if (letter < 0 || letter >= kDosDriveCount) return false;
  *drive = letter;
  *path = dos.substr(2);
  return true;
}

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* pw = getpwuid(getuid());
  return pw ? pw->pw_dir : "/";
}

std::string XdgDir(const char* variable, const char* fallback) {
  const char* xdg = std::getenv(variable);
  if (xdg && xdg[0] == '/') return xdg;
  return HomeDir() + "/" + fallback;
}

// "DOSPATH HOSTDIR" of a medium or destination line.
bool ReadPlace(const std::string& rest, ProfilePlace* place) {
  const auto blank = rest.find(' ');
  if (blank == std::string::npos || blank + 1 >= rest.size()) return false;
  place->dos = rest.substr(0, blank);
  place->host = rest.substr(blank + 1);
  int drive = 0;
  std::string path;
  return SplitDosPath(place->dos, &drive, &path) && place->host[0] == '/';
}

// The next word of text from *at on, blanks before it passed over; *at is
// left on the blank after it.
std::string NextWord(const std::string& text, std::size_t* at) {
  std::size_t start = text.find_first_not_of(" \t", *at);
  if (start == std::string::npos) start = text.size();
  std::size_t end = text.find_first_of(" \t", start);
  if (end == std::string::npos) end = text.size();
  *at = end;
  return text.substr(start, end - start);
}

// "X KIND ro|rw HOSTDIR" of a drive line.
bool ReadDrive(const std::string& rest, ProfileDrive* drive) {
  std::size_t at = 0;
  const std::string letter = NextWord(rest, &at);
  const std::string kind = NextWord(rest, &at);
  const std::string protect = NextWord(rest, &at);
  if (letter.size() != 1 || kind.empty() || protect.empty()) return false;
  const int number = std::toupper(static_cast<unsigned char>(letter[0])) - 'A';
  if (number < 0 || number >= kDosDriveCount || !KindOfWord(kind, drive)) return false;
  if (protect != "ro" && protect != "rw") return false;
  drive->drive = number;
  drive->writeProtected = protect == "ro";
  const std::string dir = rest.substr(at);
  if (dir.size() < 2 || dir[0] != ' ' || dir[1] != '/') return false;
  drive->dir = dir.substr(1);
  return true;
}

bool ReadSetupLine(const std::string& line, ProfilePlan* plan, bool* sawMedium,
                   bool* sawDestination) {
  const std::string body = line.substr(std::strlen(kSetupMark));
  const auto blank = body.find(' ');
  const std::string word = body.substr(0, blank);
  const std::string rest = blank == std::string::npos ? "" : body.substr(blank + 1);
  if (word == "drive") {
    ProfileDrive drive;
    if (!ReadDrive(rest, &drive)) return false;
    for (const auto& other : plan->drives) {
      if (other.drive == drive.drive) return false;
    }
    plan->drives.push_back(drive);
    return true;
  }
  if (word == "medium") return *sawMedium = true, ReadPlace(rest, &plan->medium);
  if (word == "destination") return *sawDestination = true, ReadPlace(rest, &plan->destination);
  // Lines of a later setup it does not know are left to it.
  return true;
}

// The emulator's line that maps one drive (mount, with the kind's -t; a CD
// image by imgmount).
std::string MountLine(const ProfileDrive& drive) {
  // The emulator reads an ISO 9660 image and a CUE sheet alike as "iso".
  if (drive.image) return "imgmount " + Letter(drive.drive) + " \"" + drive.dir + "\" -t iso";
  std::string line = "mount " + Letter(drive.drive) + " \"" + drive.dir + "\"";
  switch (drive.kind) {
    case DriveKind::CdRom:
      line += " -t cdrom";
      break;
    case DriveKind::Floppy:
      line += " -t floppy";
      break;
    case DriveKind::HardDisk:
    case DriveKind::None:
      break;
  }
  return line;
}

}  // namespace

bool ProfileText(const EmulatorProfile& profile, std::string* text, std::string* error) {
  const ProfilePlan& plan = profile.plan;
  for (const auto& drive : plan.drives) {
    if (!SafeForShell(drive.dir)) {
      *error = "the folder of drive " + Letter(drive.drive) + ": (" + drive.dir +
               ") holds a character the emulator's shell reads as its own (a quote, %, <, >, | "
               "or a control character)";
      return false;
    }
  }
  int destinationDrive = 0;
  std::string destinationPath;
  if (!SplitDosPath(plan.destination.dos, &destinationDrive, &destinationPath) ||
      !SafeForShell(plan.destination.dos) || !SafeForShell(profile.launch)) {
    *error = "the destination " + plan.destination.dos + " cannot be named to the emulator";
    return false;
  }
  std::string out;
  const auto put = [&out](const std::string& line) { out += line + "\n"; };
  put(kFirstLine);
  put("# The DOS emulator's settings for " + profile.productName + ", written by setup.");
  put("# Start it with: dosbox -conf THIS-FILE. setup reads back only the \"# setup:\" lines;");
  put("# the next install or save of the product writes this file again.");
  for (const auto& drive : plan.drives) {
    put(std::string(kSetupMark) + "drive " + Letter(drive.drive) + " " + WordOfKind(drive) +
        (drive.writeProtected ? " ro " : " rw ") + drive.dir);
  }
  put(std::string(kSetupMark) + "medium " + plan.medium.dos + " " + plan.medium.host);
  put(std::string(kSetupMark) + "destination " + plan.destination.dos + " " +
      plan.destination.host);
  put("");
  for (const auto& line : profile.cardLines) put(line);
  put("");
  put("[autoexec]");
  for (const auto& drive : plan.drives) {
    if (drive.kind == DriveKind::Floppy && drive.writeProtected) {
      put("# Drive " + Letter(drive.drive) +
          ": is write-protected in setup; the emulator's floppy cannot be write-protected.");
    }
    put(MountLine(drive));
  }
  put(Letter(destinationDrive) + ":");
  put("cd " + destinationPath);
  put(profile.launch);
  put("exit");
  *text = out;
  return true;
}

namespace {
// The next line of in without its line end; false at the end of the file.
bool ReadLine(std::FILE* in, std::string* line) {
  line->clear();
  int c = 0;
  while ((c = std::fgetc(in)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
  return c != EOF || !line->empty();
}
}  // namespace

ProfileRead ReadProfile(const std::string& path, ProfilePlan* plan, std::string* error) {
  struct stat st;
  const bool found = stat(path.c_str(), &st) == 0;
  if (!found && (errno == ENOENT || errno == ENOTDIR)) return ProfileRead::Missing;
  // Read with stdio: the C++ streams would bring their locale machinery into
  // the program for this one file.
  std::FILE* in = found && !S_ISDIR(st.st_mode) ? std::fopen(path.c_str(), "r") : nullptr;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closing(in, std::fclose);
  std::string line;
  if (!in || !ReadLine(in, &line)) {
    *error = "cannot be read as a profile";
    return ProfileRead::NotAProfile;
  }
  if (line != kFirstLine) {
    *error =
        "is not a profile setup wrote (its first line is not \"" + std::string(kFirstLine) + "\")";
    return ProfileRead::NotAProfile;
  }
  *plan = ProfilePlan{};
  bool sawMedium = false, sawDestination = false;
  int number = 1;
  while (ReadLine(in, &line)) {
    ++number;
    if (!line.starts_with(kSetupMark)) continue;
    if (!ReadSetupLine(line, plan, &sawMedium, &sawDestination)) {
      *error =
          "line " + std::to_string(number) + " is not a setup line it can read: \"" + line + "\"";
      return ProfileRead::NotAProfile;
    }
  }
  if (!sawMedium || !sawDestination) {
    *error = "names no medium or no destination";
    return ProfileRead::NotAProfile;
  }
  return ProfileRead::Read;
}

bool WriteProfileFile(const std::string& path, const std::string& text, std::string* error) {
  const std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) {
    *error = "cannot make " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = "cannot create a file beside " + path + ": " + std::strerror(errno);
    return false;
  }
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 && WriteWhole(fd, text) && fsync(fd) == 0;
  const int saved = errno;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
  *error = "cannot write " + path + ": " + std::strerror(ok ? errno : saved);
  unlink(temp.c_str());
  return false;
}

namespace {

// A host file name made from the product's ExeName: its letters, digits, "-"
// and "_", anything else as "_"; "product" when it is empty.
std::string ProductFileStem(const std::string& exeName) {
  std::string stem;
  for (const char c : exeName) {
    const unsigned char u = static_cast<unsigned char>(c);
    stem += std::isalnum(u) || c == '-' || c == '_' ? c : '_';
  }
  return stem.empty() ? "product" : stem;
}

}  // namespace

std::string DefaultProfilePath(const std::string& exeName) {
  return XdgDir("XDG_CONFIG_HOME", ".config") + "/dos-setup/" + ProductFileStem(exeName) + ".conf";
}

std::string DefaultProductDriveC(const std::string& exeName) {
  return XdgDir("XDG_DATA_HOME", ".local/share") + "/dos-setup/" + ProductFileStem(exeName);
}

std::string ShellWord(const std::string& word) {
  bool plain = !word.empty();
  for (const char c : word) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && !std::strchr("/._-+,:@=", c)) plain = false;
  }
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
