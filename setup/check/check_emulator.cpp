/*
 * Runs each line of the [Emulator] section through ReadEmulatorLine and reports a bad form, an
 * unknown card kind or a driver that nothing else names. A driver passes when it is in the
 * caller's set or begins a line elsewhere in the file.
 */
#include "setup/check/check_emulator.h"

#include "setup/files/emulator_section.h"

#include <cctype>

namespace {
const char kKinds[] = "sb1, sb2, sbpro1, sbpro2, sb16, gb, gus, adlib, mpu401 or none";

std::string Upper(std::string text) {
  // toupper takes only EOF and unsigned char values, so a byte from 128 up must not reach it as a
  // negative char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The first column of every line outside the section, as a table entry
// begins: a table that a fault ends early is told on its own line, and the
// drivers it still lists are no second fault here.
std::set<std::string> FirstColumns(const CfgLines& lines, std::size_t header, std::size_t end) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < lines.text.size(); ++i) {
    // The section's own lines stay out, or an entry such as "X.DRV =gb" would count as listing its
    // own driver.
    if (i >= header && i < end) continue;
    const std::string& text = lines.text[i];
    // "sb16.drv, Text" gives SB16.DRV; a line without a comma, blank or tab goes in whole, as stop
    // is then npos.
    const auto stop = text.find_first_of(", \t");
    names.insert(Upper(text.substr(0, stop)));
  }
  return names;
}
}  // namespace

void CheckEmulatorSection(const CheckContext& context, const std::set<std::string>& drivers) {
  const long header = SectionHeaderLine(context.cfg, *context.lines, "Emulator");
  if (header < 0) return;
  const CfgLines& lines = *context.lines;
  const std::size_t end = SectionEnd(lines, static_cast<std::size_t>(header));
  const std::set<std::string> listed = FirstColumns(lines, static_cast<std::size_t>(header), end);
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i) {
    const long index = static_cast<long>(i);
    const std::string& text = lines.text[i];
    EmulatorLine line;
    switch (ReadEmulatorLine(text, &line)) {
      case EmulatorLineRead::Skipped:
        break;
      case EmulatorLineRead::NotOfTheForm:
        context.AtLine(index, Quoted(text) +
                                  " is no line of the form NAME.DRV=KIND: the emulator profile "
                                  "leaves it out");
        break;
      case EmulatorLineRead::UnknownKind:
        context.AtLine(index, Quoted(text.substr(text.find('=') + 1)) +
                                  " is no card the emulator profile knows: the kinds are " +
                                  kKinds);
        break;
      case EmulatorLineRead::Line:
        // Both look-ups are exact, and the names in listed are upper case, so the driver's name
        // must be in upper case to match there.
        if (!drivers.count(line.driver) && !listed.count(line.driver)) {
          context.AtLine(index, line.driver +
                                    " is a driver no DIGITAL or MIDI table and no card list "
                                    "names");
        }
        break;
    }
  }
}
