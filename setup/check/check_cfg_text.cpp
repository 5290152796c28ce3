#include "setup/check/check_cfg_text.h"

#include <cctype>
#include <map>
#include <string>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// An editor that saves UTF-8 "with signature" puts EF BB BF before the first
// line: setup reads those bytes as part of it, so a [SETUP] there is no
// header and the whole section is missing.
void CheckByteOrderMark(const CheckContext& context) {
  const CfgLines& lines = *context.lines;
  if (lines.text.empty() || lines.text[0].rfind(kByteOrderMark, 0) != 0) return;
  const std::string rest = lines.text[0].substr(3);
  std::string effect = "setup reads them as the first characters of this line";
  if (!rest.empty() && rest[0] == '[') effect += ", so " + rest + " is no section header";
  context.AtLine(0, "a UTF-8 byte order mark (the bytes EF BB BF) begins the file: " + effect +
                        "; save SETUP.CFG without it");
}

// The name of a header line ("[Digital]" gives DIGITAL), or "" for a line
// that is no header.
std::string HeaderName(const std::string& line) {
  if (line.empty() || line[0] != '[') return "";
  std::string name;
  for (std::size_t i = 1; i < line.size() && line[i] != ']'; ++i)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
  return name;
}

// Every reader looks for a section from the top of the file and stops at the
// first header of that name: a second one is never read.
void CheckRepeatedSections(const CheckContext& context) {
  std::map<std::string, std::size_t> first;
  const CfgLines& lines = *context.lines;
  for (std::size_t i = 0; i < lines.text.size(); ++i) {
    const std::string name = HeaderName(lines.text[i]);
    if (name.empty()) continue;
    const auto [at, added] = first.emplace(name, i);
    if (added) continue;
    context.AtLine(static_cast<long>(i),
                   "a second [" + name + "] section: setup reads only the first, on line " +
                       std::to_string(at->second + 1) + ", and ignores this one");
  }
}

}  // namespace

void CheckCfgText(const CheckContext& context) {
  CheckByteOrderMark(context);
  CheckRepeatedSections(context);
}
