#include "setup/check/check_install_keys.h"

#include <cstring>
#include <string>

#include "setup/base/string_list.h"
#include "setup/files/cfg_file.h"
#include "setup/files/cfg_text.h"
#include "setup/install/add_files.h"
#include "setup/install/launch_files.h"
#include "setup/sound/driver_install.h"

namespace {

// The items of a list value, split as the install flow splits them.
template <typename Each>
void ForEachItem(const std::string& value, Each each) {
  // The text starts two bytes in, leaving room ahead of it for the list's count word; with the NUL
  // that makes kCfgMaxLine + 3. The value must be no longer than kCfgMaxLine, which SetupValue's
  // own buffer ensures.
  char buffer[kCfgMaxLine + 3];
  std::memcpy(buffer + 2, value.c_str(), value.size() + 1);
  const char* items = StringListSplit(buffer);
  const int count = StringListCount(items);
  for (int i = 1; i <= count; ++i) each(std::string(StringListItem(items, i)));
}

void CheckDiskSpace(const CheckContext& context, long line, const std::string& value) {
  // One digit after optional blanks and a sign is enough: " +500" and "12abc" pass, while an empty
  // value, blanks alone or "-" are reported. For blanks alone at is npos, which the at <
  // value.size() test catches.
  std::size_t at = value.find_first_not_of(" \t");
  if (at != std::string::npos && (value[at] == '+' || value[at] == '-')) ++at;
  if (at < value.size() && value[at] >= '0' && value[at] <= '9') return;
  context.AtLine(line, "DiskSpace " + Quoted(value) +
                           " is not a number: the install flow reads it as 0 kilobytes");
}

void CheckAddFiles(const CheckContext& context, long line, const std::string& value) {
  ForEachItem(value, [&](const std::string& entry) {
    // The name is judged before the medium is searched, so a refused entry is not looked up and
    // gets one message.
    if (!AddFileEntryAllowed(entry.c_str())) {
      context.AtLine(line, "AddFiles entry " + Quoted(entry) +
                               " is refused: it names a drive, a root or \"..\", and the "
                               "install copies only files below the program directory");
    } else if (!FileExists(context.OnMedium(entry).c_str())) {
      context.AtLine(line, "AddFiles entry " + Quoted(entry) +
                               " is not on the medium: the install cannot copy it");
    }
  });
}

// What a launch batch file of stem starts from the program directory, as
// DOS looks for a command: stem.COM, stem.EXE, then stem.BAT.
bool ProgramOnMedium(const CheckContext& context, const std::string& stem) {
  for (const char* extension : {".COM", ".EXE", ".BAT"}) {
    if (FileExists(context.OnMedium(stem + extension).c_str())) return true;
  }
  return false;
}

void CheckAddBatchs(const CheckContext& context, long line, const std::string& value) {
  ForEachItem(value, [&](const std::string& stem) {
    if (IsDosDeviceName(stem.c_str())) {
      context.AtLine(line, "AddBatchs entry " + Quoted(stem) +
                               " is refused: it is the name of a DOS device, not a file");
    } else if (!IsPlainDosStem(stem.c_str())) {
      context.AtLine(line, "AddBatchs entry " + Quoted(stem) +
                               " is refused: not a DOS name of 1 to 8 characters without an "
                               "extension");
    } else if (!ProgramOnMedium(context, stem)) {
      context.AtLine(line, "AddBatchs entry " + Quoted(stem) + ": no " + stem + ".COM, " + stem +
                               ".EXE or " + stem +
                               ".BAT on the medium for its batch file to start");
    }
  });
}

// ExeName names the location file: a value the key reader keeps blanks in
// (ExeName=ORBITAL followed by blanks), or one that is no DOS name, makes a
// file name DOS refuses, so the install writes no location file.
bool CheckExeNameIsDosName(const CheckContext& context, long line, const std::string& exeName) {
  if (IsPlainDosStem(exeName.c_str())) return true;
  const std::size_t kept = exeName.find_last_not_of(' ');
  const std::size_t blanks = kept == std::string::npos ? exeName.size() : exeName.size() - kept - 1;
  const std::string why =
      blanks > 0 ? " ends in " + std::to_string(blanks) + (blanks == 1 ? " blank" : " blanks") +
                       ", which setup keeps as part of the value"
                 : " is not a DOS name of 1 to 8 characters without an extension";
  context.AtLine(
      line, "ExeName " + Quoted(exeName) + why + ": the install cannot write " + exeName +
                ".LOC, the location file, and the final message says to type " + Quoted(exeName));
  return false;
}

// The final message of the install says to type ExeName: only an AddBatchs
// entry makes the batch file that answers it.
void CheckExeNameBatch(const CheckContext& context, const KeyLines& keys) {
  std::string exeName;
  if (!keys.count("ExeName") || !SetupValue(context, "ExeName", &exeName)) return;
  if (!CheckExeNameIsDosName(context, keys.at("ExeName"), exeName)) return;
  std::string stems;
  bool listed = false;
  if (keys.count("AddBatchs") && SetupValue(context, "AddBatchs", &stems)) {
    ForEachItem(stems, [&](const std::string& stem) {
      listed = listed ||
               (stem.size() == exeName.size() && BeginsWithFolded(stem.c_str(), exeName.c_str()));
    });
  }
  if (listed) return;
  context.AtLine(keys.at("ExeName"),
                 "ExeName " + Quoted(exeName) +
                     " is not in AddBatchs: the install's final message says to type it, but "
                     "no " +
                     exeName + ".BAT is written");
}

// Every install writes SETUP.BAT, which starts SETUP from the medium's
// folder: in DOS that has to be a program or a batch file of the medium.
void CheckSetupProgram(const CheckContext& context, const KeyLines& keys) {
  std::string menu;
  if (!keys.count("MainMenuItemList") || !SetupValue(context, "MainMenuItemList", &menu)) return;
  bool install = false;
  ForEachItem(menu, [&](const std::string& item) {
    const int code = DecimalValue(item.c_str());
    install = install || code == 8 || code == 9;
  });
  if (!install || ProgramOnMedium(context, "SETUP")) return;
  context.InFile("SETUP.CFG",
                 "no SETUP.COM, SETUP.EXE or SETUP.BAT on the medium: every install "
                 "writes SETUP.BAT, which starts " +
                     context.OnMedium("SETUP") +
                     ", and DOS finds no such program there (the emulator says "
                     "\"Illegal command\")");
}
}  // namespace

void CheckInstallKeys(const CheckContext& context, const KeyLines& keys) {
  struct KeyCheck {
    const char* key;
    void (*check)(const CheckContext&, long, const std::string&);
  };
  constexpr KeyCheck kChecks[] = {
      {"DiskSpace", CheckDiskSpace},
      {"AddFiles", CheckAddFiles},
      {"AddBatchs", CheckAddBatchs},
  };
  for (const KeyCheck& k : kChecks) {
    const auto at = keys.find(k.key);
    std::string value;
    if (at != keys.end() && SetupValue(context, k.key, &value)) k.check(context, at->second, value);
  }
  CheckExeNameBatch(context, keys);
  CheckSetupProgram(context, keys);
}
