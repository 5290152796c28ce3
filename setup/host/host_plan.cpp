/*
 * Reads the command line's words into a HostPlan without mounting or opening anything itself; what
 * it must know of the host it asks through the two test functions it is given. ParseHostOptions
 * walks the words once: kHostOptions tells ReadOptionValue how an option takes its value and names
 * the step that stores it in the shared PlanReader. Other words go to the DOS program in their
 * order. The first fault, or a request for help or the version, ends the reading with a fresh
 * plan, and rules that span several options are checked after the last word.
 */
#include "setup/host/host_plan.h"

#include <cctype>
#include <utility>

namespace {

// "X=DIR[,ro]" of an option; false with *error when it is not well formed.
bool ParseMount(const std::string& option, const std::string& value, DriveKind kind,
                DirectoryTest isDirectory, ImageFileTest isImageFile, HostMount* mount,
                std::string* error) {
  // The size test comes first because it guards value[1], and it demands at least one character of
  // DIR: "C=" is refused. The cast is needed because isalpha is undefined for negative char
  // values.
  if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    *error = option + " wants LETTER=DIR, not \"" + value + "\"";
    return false;
  }
  // Upper case makes c=DIR and C=DIR the same drive, which the test for a letter given twice
  // relies on. The drive number is the distance from 'A', so C gives 2.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  std::string dir = value.substr(2);
  bool writeProtected = false;
  // "A=/disks/a,ro" leaves "/disks/a", write-protected. More than three characters are required so
  // that a folder name remains. For the other kinds ",ro" stays part of the folder's name.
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
  // A directory is tried first and an image just for a CD-ROM. Without an image test no image is
  // accepted, and the message below then does not mention one.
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

// Starts from an empty plan, so nothing read before the fault reaches the caller.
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

// The plan as far as it is read, and what the host is asked.
struct PlanReader {
  HostPlan plan;
  // Called without a null test by ParseMount and TakeMedium, so it must be set; isImageFile may be
  // null.
  DirectoryTest isDirectory = nullptr;
  ImageFileTest isImageFile = nullptr;
  // Tells "--check=" from a bare "--check": the value is empty in both cases.
  bool valueGiven = false;  // the option in hand has a value, empty or not
};

// One option's step: "" when it is taken, else why it is refused. Help and
// Version end the reading through the plan's result.
using OptionStep = std::string (*)(const std::string& option, const std::string& value,
                                   PlanReader* reader);

// Optional: the value follows "=", else it is the next word when that is no
// option.
enum class OptionValue { None, Required, Optional };

struct HostOption {
  const char* name;
  OptionValue value;
  // Gets the name from the table, not the word as typed, so "--record=FILE" arrives as "--record"
  // and TakeAnswers can compare it.
  OptionStep step;
};

std::string TakeHelp(const std::string&, const std::string&, PlanReader* reader) {
  reader->plan.result = HostOptionsResult::Help;
  return "";
}

std::string TakeVersion(const std::string&, const std::string&, PlanReader* reader) {
  reader->plan.result = HostOptionsResult::Version;
  return "";
}

std::string TakeCheck(const std::string&, const std::string& value, PlanReader* reader) {
  // Sets a flag rather than the result, because a result other than Ok would stop ParseHostOptions
  // at this word and leave later options unread.
  reader->plan.check = true;
  // A bare --check keeps a medium that --medium has named. When both name one, the later on the
  // command line wins.
  if (reader->valueGiven) reader->plan.medium = value;
  return "";
}

std::string TakeNoMouse(const std::string&, const std::string&, PlanReader* reader) {
  reader->plan.terminal.mouse = false;
  return "";
}

std::string TakePlain(const std::string&, const std::string&, PlanReader* reader) {
  reader->plan.terminal.plain = true;
  return "";
}

// --record FILE and --answers FILE, one of them once.
std::string TakeAnswers(const std::string& option, const std::string& value, PlanReader* reader) {
  // Both options fill the same field, so a second one of either kind finds it in use.
  if (reader->plan.answers.use != AnswersUse::None)
    return "--record and --answers are given together or twice";
  const bool record = option == "--record";
  // "-" is standard input for --answers and has no meaning for --record.
  if (value.empty() || (record && value == "-"))
    return option + " wants a file name, not \"" + value + "\"";
  reader->plan.answers = {record ? AnswersUse::Record : AnswersUse::Replay, value};
  return "";
}

std::string TakeProfile(const std::string&, const std::string& value, PlanReader* reader) {
  if (value.empty()) return "--profile wants a file name";
  // The file is not looked at here: one that does not exist yet is a valid place for the new
  // profile.
  reader->plan.profile = value;
  return "";
}

std::string TakeMedium(const std::string&, const std::string& value, PlanReader* reader) {
  const ImageFileTest isImageFile = reader->isImageFile;
  if (!reader->isDirectory(value) && !(isImageFile && isImageFile(value)))
    return "--medium: \"" + value + "\" is not a directory" + (isImageFile ? " or a CD image" : "");
  reader->plan.medium = value;
  return "";
}

// A drive of the given kind, its letter given once.
std::string TakeMount(DriveKind kind, const std::string& option, const std::string& value,
                      PlanReader* reader) {
  HostMount mount;
  std::string error;
  if (!ParseMount(option, value, kind, reader->isDirectory, reader->isImageFile, &mount, &error))
    return error;
  // Letters are compared across kinds, so "--drive D=/a --cdrom D=/b" is refused at the second
  // option.
  for (const auto& other : reader->plan.mounts) {
    if (other.drive == mount.drive)
      return std::string("drive ") + static_cast<char>('A' + mount.drive) + ": is given twice";
  }
  reader->plan.mounts.push_back(mount);
  return "";
}

// An OptionStep has no parameter for the drive kind, so this and the two functions below supply
// it.
std::string TakeDrive(const std::string& option, const std::string& value, PlanReader* reader) {
  return TakeMount(DriveKind::HardDisk, option, value, reader);
}

std::string TakeCdRom(const std::string& option, const std::string& value, PlanReader* reader) {
  return TakeMount(DriveKind::CdRom, option, value, reader);
}

std::string TakeFloppy(const std::string& option, const std::string& value, PlanReader* reader) {
  return TakeMount(DriveKind::Floppy, option, value, reader);
}

// Every option by its exact name: a shortened one is unknown.
constexpr HostOption kHostOptions[] = {
    {"-h", OptionValue::None, TakeHelp},
    {"--help", OptionValue::None, TakeHelp},
    {"--version", OptionValue::None, TakeVersion},
    {"--check", OptionValue::Optional, TakeCheck},
    {"--no-mouse", OptionValue::None, TakeNoMouse},
    {"--plain", OptionValue::None, TakePlain},
    {"--record", OptionValue::Required, TakeAnswers},
    {"--answers", OptionValue::Required, TakeAnswers},
    {"--profile", OptionValue::Required, TakeProfile},
    {"--medium", OptionValue::Required, TakeMedium},
    {"--drive", OptionValue::Required, TakeDrive},
    {"--cdrom", OptionValue::Required, TakeCdRom},
    {"--floppy", OptionValue::Required, TakeFloppy},
};

const HostOption* FindHostOption(const std::string& name) {
  for (const auto& option : kHostOptions) {
    // The pointer leads into the constant table and stays valid for the whole run.
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Whether the word is one for the options rather than the program's.
bool IsOptionWord(const std::string& word) { return word == "-h" || word.starts_with("--"); }

// The value of the option in words[*i], "--opt=value" or "--opt value" (the
// next word, *i moved past it); *given says whether there is one. False with
// *error when it is missing or not wanted.
bool ReadOptionValue(const HostOption& option, const std::vector<std::string>& words, size_t* i,
                     std::string* value, bool* given, std::string* error) {
  const std::string& word = words[*i];
  // Splits at the first "=", so "--drive=C=/games" has the value "C=/games".
  const size_t equals = word.find('=');
  const bool hasNext = *i + 1 < words.size();
  *given = equals != std::string::npos;
  switch (option.value) {
    case OptionValue::None:
      if (equals == std::string::npos) return true;
      *error = std::string(option.name) + " takes no value";
      return false;
    // The next word is taken even when it starts with a dash, which is what makes "--answers -"
    // work. Moving *i keeps the caller's loop from reading that word again.
    case OptionValue::Required:
      if (equals != std::string::npos) {
        *value = word.substr(equals + 1);
      } else if (hasNext) {
        *value = words[++*i];
        *given = true;
      } else {
        *error = std::string(option.name) + " wants a value";
        return false;
      }
      return true;
    // "--check /cd" takes the folder, while "--check --plain" leaves --plain to be read as the
    // next option. Having no value is no fault here.
    case OptionValue::Optional:
      if (equals != std::string::npos) {
        *value = word.substr(equals + 1);
      } else if (hasNext && !words[*i + 1].starts_with("-")) {
        *value = words[++*i];
        *given = true;
      }
      return true;
  }
  return true;
}

}  // namespace

HostPlan ParseHostOptions(const std::vector<std::string>& words, DirectoryTest isDirectory,
                          ImageFileTest isImageFile) {
  PlanReader reader{HostPlan{}, isDirectory, isImageFile};
  // Refers into reader, so what the steps store through the reader is seen here.
  HostPlan& plan = reader.plan;
  bool optionsEnded = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // After "--" everything goes to the DOS program, even words that look like options.
    if (optionsEnded || !IsOptionWord(word)) {
      plan.programArgs.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // Without "=" find gives npos, and substr then returns the whole word.
    const HostOption* option = FindHostOption(word.substr(0, word.find('=')));
    if (!option) return Refused("unknown option " + word);
    // Made anew for each option, so a bare --check cannot inherit the value of the option before
    // it.
    std::string value;
    std::string error;
    if (!ReadOptionValue(*option, words, &i, &value, &reader.valueGiven, &error))
      return Refused(error);
    error = option->step(option->name, value, &reader);
    if (!error.empty()) return Refused(error);
    // Help and Version win over the words after them, which are not read; a fault in an earlier
    // word has already been returned.
    if (plan.result != HostOptionsResult::Ok) return Answer(plan.result);
  }
  // Tested after the loop so that the two are refused in either order. --record goes together with
  // --plain.
  if (plan.terminal.plain && plan.answers.use == AnswersUse::Replay)
    return Refused("--plain and --answers are given together");
  if (plan.check) plan.result = HostOptionsResult::Check;
  return plan;
}
