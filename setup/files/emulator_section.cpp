/*
 * Turns the section's lines into pairs of driver name and card, and looks drivers up among them.
 * ReadEmulatorSection finds the header through the cfg reader and passes each following line to
 * ReadEmulatorLine, which trims it, splits it and checks both halves. Names are stored in upper
 * case and EmulatedCardOfDriver folds its argument the same way, so a plain comparison is enough
 * there.
 */
#include "setup/files/emulator_section.h"

#include <cctype>
#include <cstring>

#include "setup/files/cfg_file.h"

namespace {
struct CardWord {
  EmulatedCard card;
  const char* word;
};
// Used in both directions, card to word and word to card. The words must be lower case, because
// EmulatedCardOf lowers its input before comparing.
constexpr CardWord kCardWords[] = {
    {EmulatedCard::Sb1, "sb1"},       {EmulatedCard::Sb2, "sb2"},
    {EmulatedCard::SbPro1, "sbpro1"}, {EmulatedCard::SbPro2, "sbpro2"},
    {EmulatedCard::Sb16, "sb16"},     {EmulatedCard::Gb, "gb"},
    {EmulatedCard::Gus, "gus"},       {EmulatedCard::Adlib, "adlib"},
    {EmulatedCard::Mpu401, "mpu401"}, {EmulatedCard::None, "none"},
};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // A text of blanks alone must stop here, as substr throws when given npos as its start.
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A DOS file name NAME.DRV: 1 to 8 characters DOS allows in a name, then .DRV.
bool IsDriverName(const std::string& name) {
  // The first dot's index is also the length of the name, hence the range 1 to 8. "A.B.DRV" fails,
  // since everything from that dot on must be the extension.
  const auto dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 8) return false;
  if (Upper(name.substr(dot)) != ".DRV") return false;
  for (size_t i = 0; i < dot; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && !std::strchr("_-$~!#%&'@^`{}()", c)) return false;
  }
  return true;
}
}  // namespace

const char* EmulatedCardName(EmulatedCard card) {
  for (const auto& w : kCardWords) {
    if (w.card == card) return w.word;
  }
  return "none";
}

namespace {

// The card a word names, A-Z folded; false for a word that names none.
bool EmulatedCardOf(const std::string& word, EmulatedCard* card) {
  std::string folded = word;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& w : kCardWords) {
    if (folded == w.word) {
      *card = w.card;
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsSoundBlaster(EmulatedCard card) {
  switch (card) {
    case EmulatedCard::Sb1:
    case EmulatedCard::Sb2:
    case EmulatedCard::SbPro1:
    case EmulatedCard::SbPro2:
    case EmulatedCard::Sb16:
    case EmulatedCard::Gb:
      return true;
    default:
      return false;
  }
}

EmulatorLineRead ReadEmulatorLine(const std::string& text, EmulatorLine* line) {
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty() || trimmed[0] == ';') return EmulatorLineRead::Skipped;
  // Only the first "=" splits the line: "SB.DRV=sb16=x" has the kind "sb16=x" and ends as
  // UnknownKind.
  const auto equals = trimmed.find('=');
  if (equals == std::string::npos) return EmulatorLineRead::NotOfTheForm;
  const std::string name = Trimmed(trimmed.substr(0, equals));
  const std::string kind = Trimmed(trimmed.substr(equals + 1));
  if (!IsDriverName(name) || kind.empty()) return EmulatorLineRead::NotOfTheForm;
  EmulatedCard card;
  if (!EmulatedCardOf(kind, &card)) return EmulatorLineRead::UnknownKind;
  *line = EmulatorLine{Upper(name), card};
  return EmulatorLineRead::Line;
}

std::vector<EmulatorLine> ReadEmulatorSection(CfgFile* cfg) {
  std::vector<EmulatorLine> lines;
  // A successful search leaves the position just after the header, where the loop below starts
  // reading.
  if (!CfgFindSection(cfg, "Emulator")) return lines;
  char buffer[kCfgMaxLine + 1];
  // Tested on the untrimmed line, so a "[" after blanks does not end the section; such a line goes
  // through ReadEmulatorLine like the others.
  while (CfgReadLine(cfg, buffer) != nullptr && buffer[0] != '[') {
    EmulatorLine line;
    if (ReadEmulatorLine(buffer, &line) == EmulatorLineRead::Line) lines.push_back(line);
  }
  return lines;
}

bool EmulatedCardOfDriver(const std::vector<EmulatorLine>& lines, const std::string& driver,
                          EmulatedCard* card) {
  const std::string name = Upper(driver);
  // The first line naming a driver wins: SB.DRV=sb16 followed by SB.DRV=gus gives Sb16. Without a
  // match, card is left as it was.
  for (const auto& line : lines) {
    if (line.driver == name) {
      *card = line.card;
      return true;
    }
  }
  return false;
}
