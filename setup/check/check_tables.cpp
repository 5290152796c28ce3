/*
 * Reads each driver table in two ways: line by line, so that an entry keeps the line it stands on
 * for the reports, and as a whole, to learn how many entries fit. CheckTable is the common path:
 * header, entries, capacity, then each entry. A MIDI entry of the card-list kind leads back into
 * CheckTable for the section it names, one level deep, as entries there are not taken for card
 * lists. One TableCheck serves both main tables, so what was already looked up and the driver
 * names gathered carry over.
 */
#include "setup/check/check_tables.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "setup/base/heap.h"
#include "setup/check/check_driver_file.h"
#include "setup/files/cfg_file.h"
#include "setup/files/cfg_text.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_install.h"
#include "setup/sound/driver_table.h"
#include "setup/sound/midi_card.h"

namespace {

// Tested only in the MIDI table; a DIGITAL entry with this code is checked as a driver file.
constexpr int16_t kCardListKind = -1;
constexpr int16_t kSpeakerKind = -2;
constexpr int16_t kNoSoundKind = -3;
constexpr const char* kNoCardList =
    "ERROR:  There is no midi card list in SETUP.CFG.  Fix this bug.";

enum class TableKind { Digital, Midi, Cards };

// One entry line as the table reader takes it in.
struct Entry {
  long line;
  std::string name;
  int16_t kind;
  std::string description;
  int descriptions;  // menu lines its description makes: 1, or 0 and 2+ for faults
  int16_t preset;
};

// The line read alone by ReadDriverTable, so its columns are the program's.
Entry ReadEntry(const std::string& line, long index, int16_t deviceKind) {
  // The one-line file points into this string, so it has to live until ReadDriverTable is done.
  // The added CR ends the line but is not counted in the length.
  std::string text = line + "\r";
  CfgFile one{};
  one.text = text.data();
  one.length = static_cast<uint16_t>(line.size());
  DriverTable table{};
  // The reader takes the device kind from this global, not from an argument, so it is set for the
  // call and put back afterwards for the rest of the program.
  const int16_t saved = ActiveDeviceKind;
  ActiveDeviceKind = deviceKind;
  ReadDriverTable(&one, &table);
  ActiveDeviceKind = saved;
  char item[kDollarItemMax + 1] = "";
  Entry entry{index,
              "",
              table.kindCodes[1],
              "",
              DollarListCount(table.descriptions),
              table.presetNumbers[1]};
  DollarListItem(item, 1, table.fileNames);
  entry.name = item;
  // Cleared so that the file name cannot stay behind as the description when the list has no item.
  item[0] = '\0';
  DollarListItem(item, 1, table.descriptions);
  entry.description = item;
  // Only now may the table's texts go: both names have been copied out of them into the entry.
  FreeDriverTableTexts(&table);
  return entry;
}

struct TableCheck {
  const CheckContext& context;
  std::set<std::string> checkedFiles;
  std::set<std::string> checkedCards;
  std::map<std::string, bool> presetsThere;  // looked up once each
  std::set<std::string> drivers;             // every driver file an entry names, upper case

  // Folding makes two spellings of one file, such as dsnd8.drv and DSND8.DRV, a single member of
  // the set.
  void NameDriver(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    drivers.insert(upper);
  }

  // The entry lines of the section whose header is at index header, as
  // ReadDriverTable walks them, and the faults of where the table ends.
  std::vector<Entry> Entries(long header, const std::string& section, TableKind kind) {
    const CfgLines& lines = *context.lines;
    const char letter = kind == TableKind::Digital ? 'D' : 'M';
    const int16_t deviceKind = kind == TableKind::Digital ? kDeviceKindSound : kDeviceKindMusic;
    std::vector<Entry> entries;
    const long count = static_cast<long>(lines.text.size());
    long i = header + 1;
    // Only this first line may be something else without ending the table. Card lists use the
    // letter M too, as they are read with the music device kind.
    if (i < count && lines.text[i][0] == letter)
      entries.push_back(ReadEntry(lines.text[i], i, deviceKind));
    else if (i < count)
      CheckSkippedFirstLine(i, section, letter);
    for (++i; i < count; ++i) {
      const std::string& line = lines.text[i];
      // An empty line gives NUL for line[0], which is neither the letter nor a semicolon, so a
      // blank line stops the walk. The index it stops at is what CheckTableEnd judges.
      if (line[0] == letter)
        entries.push_back(ReadEntry(line, i, deviceKind));
      else if (line[0] != ';')
        break;
    }
    CheckTableEnd(i, section, letter);
    return entries;
  }

  // The first line after the header is skipped when it is no entry: a
  // heading is allowed there, but a line with a quoted description was meant
  // to be an entry.
  void CheckSkippedFirstLine(long index, const std::string& section, char letter) {
    const std::string& line = context.lines->text[index];
    if (line.empty() || line[0] == ';' || line[0] == '[' || line.find('"') == std::string::npos)
      return;
    context.AtLine(index, "the first line of the " + section +
                              " table is skipped, as it is no entry: entries of " + section +
                              " must begin with " + letter);
  }

  void CheckTableEnd(long end, const std::string& section, char letter) {
    const CfgLines& lines = *context.lines;
    const long count = static_cast<long>(lines.text.size());
    // Running into the end of the file or the next header is the normal end and needs no report.
    if (end >= count || lines.text[end][0] == '[') return;
    const std::string& line = lines.text[end];
    if (!line.empty()) {
      context.AtLine(end, "the " + section +
                              " table ends here, at a line that is no entry: "
                              "entries of " +
                              section + " must begin with " + letter + " (and comments with ;)");
      return;
    }
    for (long i = end + 1; i < count && lines.text[i][0] != '['; ++i) {
      if (lines.text[i][0] == letter) {
        context.AtLine(end, "the " + section +
                                " table ends at this blank line: the entry on line " +
                                std::to_string(i + 1) + " and those after it are not read");
        return;
      }
    }
  }

  // The whole table read as start-up reads it: entries beyond its capacity.
  void CheckCapacity(const std::vector<Entry>& entries, const std::string& section,
                     int16_t deviceKind) {
    // The result is dropped: the call sets cfg on this section, since ReadDriverTable is given no
    // section name and reads on from where cfg stands.
    SectionHeaderLine(context.cfg, *context.lines, section.c_str());
    DriverTable table{};
    const int16_t saved = ActiveDeviceKind;
    ActiveDeviceKind = deviceKind;
    ReadDriverTable(context.cfg, &table);
    ActiveDeviceKind = saved;
    const auto taken = static_cast<std::size_t>(table.entryCount);
    FreeDriverTableTexts(&table);
    // Past this test, taken is a valid index and points at the first entry left out: with 51 entry
    // lines and 49 taken, entries[49] is the fiftieth.
    if (taken >= entries.size()) return;
    context.AtLine(entries[taken].line,
                   "the " + section +
                       " table is full here (49 entries, 699 characters of file "
                       "names, 3,299 of descriptions): this entry and those after "
                       "it are left out");
  }

  void CheckEntry(const Entry& e, TableKind kind) {
    // The count of menu lines is checked for entries of any kind, before the kinds part ways. A
    // description such as "Left$Right" counts as 2.
    if (e.descriptions == 0) {
      context.AtLine(e.line, "the description of " + e.name +
                                 " is empty or not in double quotes: it makes no menu line, and "
                                 "every later description moves up one place");
    } else if (e.descriptions > 1) {
      context.AtLine(e.line, "the description of " + e.name +
                                 " holds a $, which splits it into two menu lines");
    }
    // Comes before the speaker and no-sound test, so those codes excuse nothing in a card list.
    // There only kind 0 skips the file check, and its name is still gathered.
    if (kind == TableKind::Cards) {
      NameDriver(e.name);
      if (e.kind != 0) CheckDriverFile(context, e.line, e.name, e.description, &checkedFiles);
      return;
    }
    if (e.kind == kSpeakerKind || e.kind == kNoSoundKind) return;
    // The name of such an entry is a section, not a file, so it stays out of drivers; its preset
    // number is checked below all the same.
    if (kind == TableKind::Midi && e.kind == kCardListKind) {
      CheckCardList(e);
    } else {
      NameDriver(e.name);
      CheckDriverFile(context, e.line, e.name, e.description, &checkedFiles);
    }
    if (kind == TableKind::Midi) CheckPreset(e);
  }

  void CheckPreset(const Entry& e) {
    if (e.preset == 0) {
      context.AtLine(e.line, e.name +
                                 " has preset number 0: the music selection is saved as 0, "
                                 "which the main menu shows as Standard PC Internal Speaker");
      return;
    }
    // Preset number 3 asks for PRESET3.DEF. The medium is asked once for each name, but each entry
    // that uses a missing preset gets its own report.
    const std::string preset = "PRESET" + std::to_string(e.preset) + ".DEF";
    const auto known = presetsThere.find(preset);
    const bool there = known != presetsThere.end()
                           ? known->second
                           : (presetsThere[preset] = FileExists(context.OnMedium(preset).c_str()));
    if (!there) {
      context.AtLine(e.line, preset + " is not on the medium: choosing " + Quoted(e.description) +
                                 " deletes PRESETS.DEF instead");
    }
  }

  void CheckCardList(const Entry& e) {
    if (e.name.size() > static_cast<std::size_t>(kCardSectionMax)) {
      context.AtLine(e.line, "the card list's section name " + e.name +
                                 " has more than 13 characters: choosing " + Quoted(e.description) +
                                 " ends setup with " + Quoted(kNoCardList));
      return;
    }
    // Marked before the lookup, so a section named by several entries is checked, or reported as
    // absent, only at the first. A name that is too long returns earlier and is reported for each
    // entry.
    if (!checkedCards.insert(e.name).second) return;
    const long header = SectionHeaderLine(context.cfg, *context.lines, e.name.c_str());
    if (header < 0) {
      context.AtLine(e.line, "there is no card list section [" + e.name + "]: choosing " +
                                 Quoted(e.description) + " ends setup with " + Quoted(kNoCardList));
      return;
    }
    CheckTable(header, e.name, TableKind::Cards);
  }

  // Needs a header index that was found, not -1. Capacity is compared before the entries are
  // checked, as a card list among them moves cfg to another section.
  void CheckTable(long header, const std::string& section, TableKind kind) {
    CheckHeaderName(header, section);
    const std::vector<Entry> entries = Entries(header, section, kind);
    CheckCapacity(entries, section,
                  kind == TableKind::Digital ? kDeviceKindSound : kDeviceKindMusic);
    for (const Entry& e : entries) CheckEntry(e, kind);
  }

  // A longer name that begins with the one asked for answers to it.
  void CheckHeaderName(long header, const std::string& section) {
    const std::string& line = context.lines->text[header];
    // The 1 added is for the opening bracket. Asked for MIDI, the line [MIDI2] has 2 at index 5
    // and is reported, while [MIDI] has the closing bracket there; a line too short to have that
    // character counts as closed.
    const char next = line.size() > section.size() + 1 ? line[section.size() + 1] : ']';
    const bool longer = (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') ||
                        (next >= '0' && next <= '9');
    if (!longer) return;
    context.AtLine(header, line + " is read as the section " + section +
                               ": section names are compared over the length of the name asked "
                               "for, so a [" +
                               section + "] section has to come before it");
  }
};

}  // namespace

void CheckDriverTables(const CheckContext& context, std::set<std::string>* drivers) {
  TableCheck check{context, {}, {}, {}, {}};
  const struct {
    const char* section;
    TableKind kind;
  } tables[] = {{"DIGITAL", TableKind::Digital}, {"MIDI", TableKind::Midi}};
  for (const auto& t : tables) {
    const long header = SectionHeaderLine(context.cfg, *context.lines, t.section);
    if (header >= 0) check.CheckTable(header, t.section, t.kind);
  }
  // Replaces what the caller's set held, and does so after both tables, so the names of DIGITAL,
  // MIDI and the card lists arrive together.
  if (drivers) *drivers = check.drivers;
}
