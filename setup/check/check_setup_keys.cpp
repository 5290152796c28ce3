/*
 * Walks the lines of the SETUP section, decides which known key a line is read as, and reports
 * lines setup would misread or pass over. CheckSetupKeys sends a line with a key to CheckKeyLine,
 * which fills the KeyLines map, and the rest to CheckOtherLine. The required keys are looked for
 * after the walk, because the map is complete only then. SetupValue is the separate way to a key's
 * value for the checks that receive the map.
 */
#include "setup/check/check_setup_keys.h"

#include "setup/check/key_names.h"
#include "setup/files/cfg_file.h"
#include "setup/files/cfg_text.h"
#include "setup/startup/program_init.h"

namespace {

struct Required {
  const char* key;
  const char* message;  // what setup ends with
};

constexpr Required kStartKeys[] = {
    {"ProductName", "ERROR:  Invalid ProdName field in SETUP.CFG."},
    {"ExeName", "ERROR:  ExeName field missing in SETUP.CFG"},
    {"DestPath", "ERROR:  DestPath field missing in SETUP.CFG"},
    {"MainMenuItemList", "ERROR: Couldn't find MainMenuItemField in SETUP.CFG."},
};

constexpr Required kInstallKeys[] = {
    {"InFileRoot", "ERROR:  InFileRoot field missing in SETUP.CFG"},
    {"Ver", "ERROR:  Ver field missing in SETUP.CFG"},
    {"VolumeNames", "ERROR:  VolumeNames field missing in SETUP.CFG"},
    {"DiskSpace", "ERROR:  DiskSpace field missing in SETUP.CFG"},
};

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

bool SameFolded(const std::string& a, const char* b) {
  return a.size() == std::char_traits<char>::length(b) && BeginsWithFolded(a.c_str(), b);
}

// The key a line is read as, or null: the first known key it begins with.
const char* KeyOfLine(const std::string& line) {
  // Matching on the beginning alone means "Version=2" is taken as Ver; CheckKeyLine then reports
  // the mismatch.
  for (const char* key : kSetupKeys) {
    if (BeginsWithFolded(line.c_str(), key)) return key;
  }
  return nullptr;
}

void CheckKeyLine(const CheckContext& context, long index, const char* key, KeyLines* keys) {
  const std::string& line = context.lines->text[index];
  const auto known = keys->find(key);
  // The first line of a key keeps its place in the map. Indexes count from 0 and messages from 1,
  // so an earlier line at index 4 is shown as 5.
  if (known != keys->end()) {
    context.AtLine(index, std::string(key) + " is given again: setup reads only line " +
                              std::to_string(known->second + 1));
    return;
  }
  (*keys)[key] = index;
  const auto equals = line.find('=');
  // The key is already in the map by now, so a line without "=" is not reported a second time as a
  // missing required key.
  if (equals == std::string::npos) {
    context.AtLine(index, std::string(key) + " has no \"=\": setup takes the key as missing");
    return;
  }
  const std::string name = TrimRight(line.substr(0, equals));
  // Blanks before the "=" and letter case do not matter: "ver = 2" passes.
  if (!SameFolded(name, key)) {
    context.AtLine(index, "the line of " + name + " is read as " + key +
                              "'s: a key line only has to begin with the key's name");
  }
}

// A line of no known key: a comment, unless it looks like a key line.
void CheckOtherLine(const CheckContext& context, long index) {
  const std::string& line = context.lines->text[index];
  const auto equals = line.find('=');
  if (line.empty() || equals == std::string::npos) return;
  const char first = line[0];
  if (first == ' ' || first == '\t') {
    // The search cannot fail, since the line is known to hold a "=".
    const std::string trimmed = line.substr(line.find_first_not_of(" \t"));
    if (const char* key = KeyOfLine(trimmed)) {
      context.AtLine(index, std::string("a blank before ") + key +
                                ": setup does not read this line (a key line begins in column 1)");
    }
    return;
  }
  const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
  // Lines that begin with a digit, a ; or another sign are taken as comments even with a "=".
  if (!letter) return;
  const std::string name = TrimRight(line.substr(0, equals));
  context.AtLine(index, "unknown key " + name +
                            " in [SETUP]: setup does not read it (did you mean " +
                            NearestSetupKey(name) + "?)");
}

}  // namespace

bool SetupValue(const CheckContext& context, const char* key, std::string* value) {
  char buffer[kCfgMaxLine + 1];
  if (!CfgGetValue(context.cfg, "SETUP", key, buffer)) return false;
  *value = buffer;
  return true;
}

KeyLines CheckSetupKeys(const CheckContext& context) {
  KeyLines keys;
  const long header = SectionHeaderLine(context.cfg, *context.lines, "SETUP");
  if (header < 0) {
    context.AtLine(-1,
                   "no [SETUP] section: setup ends with \"ERROR:  Invalid ProdName field in "
                   "SETUP.CFG.\"");
    // With the map empty, the checks that look keys up in it find nothing to do, so the one fault
    // is not repeated key by key.
    return keys;
  }
  const auto end = static_cast<long>(SectionEnd(*context.lines, static_cast<std::size_t>(header)));
  for (long i = header + 1; i < end; ++i) {
    const std::string& line = context.lines->text[i];
    if (const char* key = KeyOfLine(line))
      CheckKeyLine(context, i, key, &keys);
    else
      CheckOtherLine(context, i);
  }

  auto missing = [&](const Required& r, const std::string& when) {
    if (keys.count(r.key)) return;
    context.AtLine(-1, std::string("no ") + r.key + " in [SETUP]: " + when + Quoted(r.message));
  };
  for (const Required& r : kStartKeys) missing(r, "setup ends with ");
  // Only type 1, the standard setup, needs the install keys; the start keys above are required
  // whatever the type.
  if (ReadSetupType(context.cfg) == 1) {
    for (const Required& r : kInstallKeys)
      missing(r,
              "for a standard setup (SetupType neither CDROM nor FLOPPYBASED) the install "
              "flow ends with ");
  }
  return keys;
}
