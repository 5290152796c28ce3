#include "setup/host/host_plan.h"

#include <cctype>
#include <utility>

namespace {

// "X=DIR[,ro]" of an option; false with *error when it is not well formed.
bool ParseMount(const std::string& option, const std::string& value, DriveKind kind,
                DirectoryTest isDirectory, ImageFileTest isImageFile, HostMount* mount,
                std::string* error) {
  if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    *error = option + " wants LETTER=DIR, not \"" + value + "\"";
    return false;
  }
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  std::string dir = value.substr(2);
  bool writeProtected = false;
  if (kind == DriveKind::Floppy && dir.size() > 3 && dir.compare(dir.size() - 3, 3, ",ro") == 0) {
    dir.resize(dir.size() - 3);
    writeProtected = true;
  }
  const bool floppyLetter = letter == 'A' || letter == 'B';
  if (kind == DriveKind::Floppy && !floppyLetter) {
    *error = option + ": a floppy drive is A: or B:, not " + letter + ":";
    return false;
  }
  if (kind != DriveKind::Floppy && floppyLetter) {
    *error = option + ": A: and B: are floppy drives (--floppy)";
    return false;
  }
  const bool image =
      kind == DriveKind::CdRom && !isDirectory(dir) && isImageFile && isImageFile(dir);
  if (!image && !isDirectory(dir)) {
    *error = option + " " + letter + ": \"" + dir + "\" is not a directory" +
             (kind == DriveKind::CdRom && isImageFile ? " or a CD image" : "");
    return false;
  }
  *mount = HostMount{letter - 'A', kind, dir, writeProtected, image};
  return true;
}

HostPlan Refused(std::string error) {
  HostPlan plan;
  plan.result = HostOptionsResult::Error;
  plan.error = std::move(error);
  return plan;
}

HostPlan Answer(HostOptionsResult result) {
  HostPlan plan;
  plan.result = result;
  return plan;
}

}  // namespace

HostPlan ParseHostOptions(const std::vector<std::string>& words, DirectoryTest isDirectory,
                          ImageFileTest isImageFile) {
  HostPlan plan;
  bool optionsEnded = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& arg = words[i];
    if (!optionsEnded && arg == "-h") return Answer(HostOptionsResult::Help);
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      plan.programArgs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help") return Answer(HostOptionsResult::Help);
    if (arg == "--version") return Answer(HostOptionsResult::Version);
    if (arg == "--check") {
      plan.check = true;
      if (i + 1 < words.size() && !words[i + 1].starts_with("-")) plan.medium = words[++i];
      continue;
    }
    if (arg == "--no-mouse") {
      plan.terminal.mouse = false;
      continue;
    }
    if (arg == "--plain") {
      plan.terminal.plain = true;
      continue;
    }
    const bool answers = arg == "--record" || arg == "--answers";
    const bool takesValue = answers || arg == "--drive" || arg == "--cdrom" || arg == "--floppy" ||
                            arg == "--medium" || arg == "--profile";
    if (!takesValue) return Refused("unknown option " + arg);
    if (i + 1 >= words.size()) return Refused(arg + " wants a value");
    const std::string& value = words[++i];
    if (answers) {
      if (plan.answers.use != AnswersUse::None)
        return Refused("--record and --answers are given together or twice");
      if (value.empty() || (arg == "--record" && value == "-"))
        return Refused(arg + " wants a file name, not \"" + value + "\"");
      plan.answers = {arg == "--record" ? AnswersUse::Record : AnswersUse::Replay, value};
      continue;
    }
    if (arg == "--profile") {
      if (value.empty()) return Refused("--profile wants a file name");
      plan.profile = value;
      continue;
    }
    if (arg == "--medium") {
      if (!isDirectory(value) && !(isImageFile && isImageFile(value))) {
        return Refused("--medium: \"" + value + "\" is not a directory" +
                       (isImageFile ? " or a CD image" : ""));
      }
      plan.medium = value;
      continue;
    }
    const DriveKind kind = arg == "--drive"   ? DriveKind::HardDisk
                           : arg == "--cdrom" ? DriveKind::CdRom
                                              : DriveKind::Floppy;
    HostMount mount;
    std::string error;
    if (!ParseMount(arg, value, kind, isDirectory, isImageFile, &mount, &error))
      return Refused(error);
    for (const auto& other : plan.mounts) {
      if (other.drive == mount.drive) {
        return Refused(std::string("drive ") + static_cast<char>('A' + mount.drive) +
                       ": is given twice");
      }
    }
    plan.mounts.push_back(mount);
  }
  if (plan.terminal.plain && plan.answers.use == AnswersUse::Replay)
    return Refused("--plain and --answers are given together");
  if (plan.check) plan.result = HostOptionsResult::Check;
  return plan;
}
