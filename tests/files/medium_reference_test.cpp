// docs/medium.md is the reference an author writes a medium from: it has to
// name every SETUP.CFG key and section the program asks for, and no key the
// program does not know.
//
// There is no single table of the keys in the code; the names are collected
// from the sources under setup/, where the code asks the SETUP.CFG reader for
// them. A call of CfgGetValue, CfgFindKey or CfgFindSection gives its key or
// section name as a literal, or passes on a parameter of the function it
// stands in (a helper such as one that reads a required key): the calls of
// that helper are then followed the same way. A name that comes from
// anywhere else fails the test until this collector is taught about it, so a
// new way of asking for a key cannot slip past the reference unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo/medium_data.h"
#include "setup/check/key_names.h"
#include "setup/files/cfg_file.h"
#include "setup/sound/driver_table.h"
#include "setup/sound/midi_card.h"
#include "setup/sound/port_list.h"

namespace {

namespace fs = std::filesystem;

enum class NameKind { Key, Section };

// Where a reader call's name arguments stand (argument 0 is the CfgFile).
struct NameArgument {
  int index;
  NameKind kind;
};

const std::map<std::string, std::vector<NameArgument>>& ReaderCalls() {
  static const std::map<std::string, std::vector<NameArgument>> calls = {
      {"CfgGetValue", {{1, NameKind::Section}, {2, NameKind::Key}}},
      {"CfgFindKey", {{1, NameKind::Key}}},
      {"CfgFindSection", {{1, NameKind::Section}}},
  };
  return calls;
}

// Names that come from the medium itself and cannot be collected: the card
// list section is named by column 1 of a MIDI table entry (read by the card
// picker, and by the emulator profile looking for a card driver).
struct DataName {
  const char* file;
  const char* identifier;
};
constexpr DataName kDataNames[] = {{"setup/sound/midi_card.cpp", "section"},
                                   {"setup/startup/product_profile.cpp", "section"}};

struct Source {
  std::string path;  // relative to the source directory
  std::string text;  // comments blanked out
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Comments become blanks (line ends kept); string and character literals stay.
std::string WithoutComments(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == '"' || c == '\'') {
      for (++i; i < out.size() && out[i] != c; ++i) {
        if (out[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      for (; i + 1 < out.size() && !(out[i] == '*' && out[i + 1] == '/'); ++i) {
        if (out[i] != '\n') out[i] = ' ';
      }
      if (i + 1 < out.size()) out[i] = out[i + 1] = ' ';
    }
  }
  return out;
}

std::vector<Source> ProgramSources() {
  std::vector<Source> sources;
  const fs::path root = SOURCE_DIR;
  for (const auto& entry : fs::recursive_directory_iterator(root / "setup")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    // The medium check asks for the keys of its own list, which is held
    // against what the rest of the code asks for (TheCheckKnowsEveryKey).
    if (fs::relative(entry.path(), root).generic_string().starts_with("setup/check/")) continue;
    sources.push_back({fs::relative(entry.path(), root).generic_string(),
                       WithoutComments(ReadAll(entry.path()))});
  }
  std::sort(sources.begin(), sources.end(),
            [](const Source& a, const Source& b) { return a.path < b.path; });
  return sources;
}

std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  const auto end = s.find_last_not_of(" \t\r\n");
  return s.substr(begin, end - begin + 1);
}

// The arguments of the call whose "(" is at open, split at the commas of
// its own level; false when the parentheses do not close.
bool CallArguments(const std::string& text, std::size_t open, std::vector<std::string>* args,
                   std::size_t* close) {
  args->clear();
  int depth = 0;
  std::string current;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const std::size_t start = i;
      for (++i; i < text.size() && text[i] != c; ++i) {
        if (text[i] == '\\') ++i;
      }
      current += text.substr(start, i - start + 1);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      if (depth++ == 0) continue;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) {
        args->push_back(Trim(current));
        *close = i;
        return true;
      }
    } else if (c == ',' && depth == 1) {
      args->push_back(Trim(current));
      current.clear();
      continue;
    }
    current += c;
  }
  return false;
}

bool IsIdentifier(const std::string& s) {
  static const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
  return std::regex_match(s, identifier);
}

// "const char* key" and the like: a parameter of a declaration or
// definition of the function, not a call.
bool IsParameterDeclaration(const std::string& s) {
  static const std::regex declaration(
      "(const\\s+)?[A-Za-z_][A-Za-z0-9_:]*\\s*[*&]+\\s*(const\\s+)?[A-Za-z_][A-Za-z0-9_]*"
      "(\\s*=.*)?");
  return std::regex_match(s, declaration);
}

bool IsStringLiteral(const std::string& s) {
  return s.size() >= 2 && s.front() == '"' && s.back() == '"' && s.find('"', 1) == s.size() - 1;
}

// The parameter names of the function whose definition encloses offset at,
// with its name; empty when no definition lies before it.
struct Enclosing {
  std::string name;
  std::vector<std::string> parameters;
};

Enclosing EnclosingFunction(const std::string& text, std::size_t at) {
  static const std::regex definition(
      "([A-Za-z_][A-Za-z0-9_]*)\\s*\\(([^()]*)\\)\\s*(const\\s*)?\\{");
  static const std::set<std::string> statements = {"if", "for", "while", "switch", "catch"};
  Enclosing found;
  const std::string before = text.substr(0, at);
  for (auto it = std::sregex_iterator(before.begin(), before.end(), definition);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str();
    if (statements.count(name)) continue;
    found.name = name;
    found.parameters.clear();
    std::stringstream list((*it)[2].str());
    std::string parameter;
    while (std::getline(list, parameter, ',')) {
      parameter = Trim(parameter.substr(0, parameter.find('=')));
      static const std::regex last("([A-Za-z_][A-Za-z0-9_]*)\\s*(\\[[^\\]]*\\])?$");
      std::smatch m;
      found.parameters.push_back(std::regex_search(parameter, m, last) ? m[1].str() : "");
    }
  }
  return found;
}

struct Collected {
  std::set<std::string> keys;
  std::set<std::string> sections;
  std::vector<std::string> unresolved;  // "file: argument" of names from elsewhere
};

bool IsDataName(const std::string& file, const std::string& identifier) {
  return std::any_of(std::begin(kDataNames), std::end(kDataNames), [&](const DataName& d) {
    return file == d.file && identifier == d.identifier;
  });
}

Collected CollectCfgNames(const std::vector<Source>& sources) {
  Collected result;
  // Functions whose calls give names: the reader's own, then every helper
  // that passes one of its parameters on to them.
  std::map<std::string, std::vector<NameArgument>> callees = ReaderCalls();
  std::vector<std::string> pending;
  for (const auto& [name, where] : callees) pending.push_back(name);
  std::set<std::string> done;

  while (!pending.empty()) {
    const std::string function = pending.back();
    pending.pop_back();
    if (!done.insert(function).second) continue;
    const std::regex call("\\b" + function + "\\s*\\(");
    for (const Source& source : sources) {
      const std::string& text = source.text;
      for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
           it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
        std::vector<std::string> args;
        std::size_t close = 0;
        if (!CallArguments(text, open, &args, &close)) continue;
        for (const NameArgument& where : callees[function]) {
          if (where.index >= static_cast<int>(args.size())) continue;
          const std::string& arg = args[where.index];
          if (IsStringLiteral(arg)) {
            const std::string name = arg.substr(1, arg.size() - 2);
            (where.kind == NameKind::Key ? result.keys : result.sections).insert(name);
            continue;
          }
          if (IsParameterDeclaration(arg)) continue;  // the function's own declaration
          if (IsIdentifier(arg)) {
            const Enclosing enclosing =
                EnclosingFunction(text, static_cast<std::size_t>(it->position()));
            const auto p = std::find(enclosing.parameters.begin(), enclosing.parameters.end(), arg);
            if (p != enclosing.parameters.end()) {
              const int index = static_cast<int>(p - enclosing.parameters.begin());
              auto& helper = callees[enclosing.name];
              const bool known =
                  std::any_of(helper.begin(), helper.end(),
                              [&](const NameArgument& n) { return n.index == index; });
              if (!known) {
                helper.push_back({index, where.kind});
                done.erase(enclosing.name);
                pending.push_back(enclosing.name);
              }
              continue;
            }
            if (IsDataName(source.path, arg)) continue;
          }
          result.unresolved.push_back(source.path + ": " + function + "(... " + arg + " ...)");
        }
      }
    }
  }
  return result;
}

std::string Reference() {
  const fs::path path = fs::path(SOURCE_DIR) / "docs" / "medium.md";
  EXPECT_TRUE(fs::exists(path)) << path;
  return ReadAll(path);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines of the part of the reference under heading, up to the next
// heading of the same level.
std::vector<std::string> Part(const std::string& doc, const std::string& heading) {
  std::vector<std::string> part;
  bool inside = false;
  for (const std::string& line : Lines(doc)) {
    if (line.rfind("## ", 0) == 0) {
      if (inside) break;
      inside = line == heading;
      continue;
    }
    if (inside) part.push_back(line);
  }
  return part;
}

// The keys of the table of the SETUP section: rows that begin "| `Name` |".
std::set<std::string> DocumentedKeys(const std::string& doc) {
  std::set<std::string> keys;
  static const std::regex row("^\\| `([A-Za-z]+)` \\|.*");
  for (const std::string& line : Part(doc, "## The SETUP section")) {
    std::smatch m;
    if (std::regex_match(line, m, row)) keys.insert(m[1].str());
  }
  return keys;
}

// The row of the capacities table that begins with "| what |".
std::string CapacityRow(const std::string& doc, const std::string& what) {
  for (const std::string& line : Part(doc, "## Capacities")) {
    if (line.rfind("| " + what + " |", 0) == 0) return line;
  }
  return "";
}

std::string WithThousands(long n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

class MediumReferenceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { collected = new Collected(CollectCfgNames(ProgramSources())); }
  static void TearDownTestSuite() {
    delete collected;
    collected = nullptr;
  }
  static Collected* collected;
  std::string doc = Reference();
};

Collected* MediumReferenceTest::collected = nullptr;

// The collector itself, on sources made up for the purpose and read as the
// program's sources are.
Source MadeUp(const char* path, const char* text) { return {path, WithoutComments(text)}; }

TEST(CfgNameCollectorTest, FollowsAHelperThatPassesItsNameOn) {
  const std::vector<Source> sources = {
      MadeUp("setup/a.cpp",
             "char* Need(CfgFile* cfg, const char* name, int flag = 0) {\n"
             "  if (flag) { return nullptr; }\n"
             "  return CfgGetValue(cfg, \"SETUP\", name, buffer);\n"
             "}\n"
             "const char* Table(CfgFile* cfg, const char* title) { return CfgFindSection(cfg, "
             "title); }\n"),
      MadeUp("setup/b.cpp",
             "void Start() {\n"
             "  Need(&cfg, \"Colour\");\n"
             "  Need(&cfg, \"Shade\", 1);\n"
             "  Table(&cfg, \"PALETTE\");\n"
             "  // CfgGetValue(&cfg, \"SETUP\", \"Commented\", out);\n"
             "}\n"),
  };
  const Collected c = CollectCfgNames(sources);
  EXPECT_EQ(c.keys, (std::set<std::string>{"Colour", "Shade"}));
  EXPECT_EQ(c.sections, (std::set<std::string>{"SETUP", "PALETTE"}));
  EXPECT_TRUE(c.unresolved.empty()) << ::testing::PrintToString(c.unresolved);
}

TEST(CfgNameCollectorTest, RefusesANameItCannotFollow) {
  const std::vector<Source> sources = {
      MadeUp("setup/c.cpp",
             "void Each(CfgFile* cfg) {\n"
             "  for (int i = 0; i < 3; ++i) { CfgGetValue(cfg, \"SETUP\", names[i], out); }\n"
             "  char local[16] = \"X\";\n"
             "  CfgFindKey(cfg, local, out);\n"
             "}\n"),
  };
  const Collected c = CollectCfgNames(sources);
  EXPECT_TRUE(c.keys.empty());
  EXPECT_EQ(c.unresolved.size(), 2u) << ::testing::PrintToString(c.unresolved);
}

TEST_F(MediumReferenceTest, EveryNameTheCodeAsksForIsCollected) {
  EXPECT_TRUE(collected->unresolved.empty())
      << "SETUP.CFG names the collector cannot follow; teach it where they come from:\n"
      << ::testing::PrintToString(collected->unresolved);
  // The collector finds what the demo medium writes, so it does find the
  // code's calls: every key of the demo's SETUP section is one the code reads.
  for (const auto& key : demo::kSetupKeys) EXPECT_TRUE(collected->keys.count(key.key)) << key.key;
  for (const char* section : {"SETUP", "DIGITAL", "MIDI"})
    EXPECT_TRUE(collected->sections.count(section)) << section;
}

TEST_F(MediumReferenceTest, TheCheckKnowsEveryKeyTheCodeReads) {
  const std::set<std::string> known(std::begin(kSetupKeys), std::end(kSetupKeys));
  EXPECT_EQ(known, collected->keys);
}

TEST_F(MediumReferenceTest, NamesEveryKeyTheCodeReads) {
  const std::set<std::string> documented = DocumentedKeys(doc);
  ASSERT_FALSE(collected->keys.empty());
  for (const std::string& key : collected->keys) {
    EXPECT_TRUE(documented.count(key)) << "docs/medium.md has no row for the SETUP key " << key
                                       << " in the table of \"## The SETUP section\"";
  }
}

TEST_F(MediumReferenceTest, DocumentsNoKeyTheCodeDoesNotRead) {
  for (const std::string& key : DocumentedKeys(doc)) {
    EXPECT_TRUE(collected->keys.count(key))
        << "docs/medium.md describes a SETUP key " << key << " that the program never reads";
  }
}

TEST_F(MediumReferenceTest, NamesEverySectionTheCodeReads) {
  for (const std::string& section : collected->sections) {
    EXPECT_NE(doc.find("[" + section + "]"), std::string::npos)
        << "docs/medium.md never shows the section header [" << section << "]";
  }
}

TEST_F(MediumReferenceTest, CapacitiesAreTheCodes) {
  const struct {
    const char* row;
    std::string value;
  } rows[] = {
      {"SETUP.CFG", WithThousands(kCfgMaxLength) + " bytes"},
      {"a line of SETUP.CFG", std::to_string(kCfgMaxLine) + " characters"},
      {"DIGITAL, MIDI table and each card list", std::to_string(kDriverTableCapacity) + " entries"},
      {"driver file names of one table", std::to_string(kDriverFileNamesSize - 1) + " characters"},
      {"descriptions of one table", WithThousands(kDriverDescriptionsSize - 1) + " characters"},
      {"one driver file name or description", std::to_string(kDollarItemMax) + " characters"},
      {"a card list's section name", std::to_string(kCardSectionMax) + " characters"},
      {"a card driver's path on the maker's disk", std::to_string(kCardSourceMax) + " characters"},
      {"ports one driver offers",
       std::to_string(kPortListMax) + " (and " + std::to_string(kItemListSize - 1) + " characters"},
  };
  for (const auto& r : rows) {
    const std::string line = CapacityRow(doc, r.row);
    ASSERT_FALSE(line.empty()) << "no capacity row \"" << r.row << "\"";
    EXPECT_NE(line.find("| " + r.value), std::string::npos) << line << "\nexpected: " << r.value;
  }
}

}  // namespace
