/*
 * Parses the device entries of a configuration section into a DriverTable and reads single items
 * back out of its DollarLists. ReadDriverTable allocates the texts through ClearDriverTable, feeds
 * each entry line to a TableReader and fills in the counts at the end. ActiveDeviceKind must be
 * set beforehand, as it decides which lines are entries and how many columns they have. The text
 * buffers belong to the table until FreeDriverTableTexts releases them.
 */
#include "setup/sound/driver_table.h"

#include <cstring>

#include "setup/base/heap.h"
#include "setup/files/cfg_file.h"
#include "setup/files/cfg_text.h"
#include "setup/sound/device_state.h"

namespace {

// As large as a whole line with its NUL, so the column readers can copy without a bounds check.
constexpr int kColumnSize = kCfgMaxLine + 1;

// Takes a whole run of separators, so ",," does not make an empty column: in "A,,5" column 2 is
// "5".
const char* SkipSeparators(const char* p) {
  while (*p == ',' || *p == ' ') ++p;
  return p;
}

// Columns 1, 2 and 4: up to the next "," or the end of the line.
const char* TakeColumn(const char* p, char* column) {
  int n = 0;
  while (*p != '\0' && *p != ',') column[n++] = *p++;
  column[n] = '\0';
  return p;
}

// Column 3 is read only when it starts with a double quote; otherwise it is
// empty and the text there is left for column 4.
const char* TakeQuoted(const char* p, char* column) {
  int n = 0;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') column[n++] = *p++;
    // Steps over the closing quote; without one the column runs to the end of the line and p stays
    // on the NUL.
    if (*p == '"') ++p;
  }
  column[n] = '\0';
  return p;
}

// Keeps items within the kDollarItemMax + 1 bytes that readers such as SelectMidiCard reserve for
// one.
void CutItem(char* column) {
  if (std::strlen(column) > kDollarItemMax) column[kDollarItemMax] = '\0';
}

// Does not check for room; TakeIn must have done so for both lists.
void AppendItem(char* list, const char* item) {
  std::strcat(list, item);
  std::strcat(list, "$");
}

struct TableReader {
  DriverTable* table;
  int fields;
  int count = 0;
  bool full = false;

  void TakeIn(const char* line) {
    char column1[kColumnSize], column2[kColumnSize], column3[kColumnSize], column4[kColumnSize];
    const char* p = TakeColumn(SkipSeparators(line), column1);
    p = TakeColumn(SkipSeparators(p), column2);
    p = TakeQuoted(SkipSeparators(p), column3);
    column4[0] = '\0';
    if (fields == 4) TakeColumn(SkipSeparators(p), column4);
    CutItem(column1);
    CutItem(column3);

    if (full) return;
    size_t namesUsed = std::strlen(table->fileNames);
    size_t descriptionsUsed = std::strlen(table->descriptions);
    // Both texts are checked before either list is touched, so an entry goes in whole or not at
    // all. The + 1 is the "$" and the - 1 the NUL: with 690 characters of names used, a name of 8
    // still fits (699) and one of 9 does not.
    if (count == kDriverTableCapacity ||
        namesUsed + std::strlen(column1) + 1 > kDriverFileNamesSize - 1 ||
        descriptionsUsed + std::strlen(column3) + 1 > kDriverDescriptionsSize - 1) {
      full = true;
      return;
    }
    // Counted first because element 0 is reserved: the first entry goes to index 1 and the 49th to
    // index 49, the last of the arrays.
    ++count;
    AppendItem(table->fileNames, column1);
    table->kindCodes[count] = DecimalValue(column2);
    AppendItem(table->descriptions, column3);
    if (fields == 4) table->presetNumbers[count] = DecimalValue(column4);
  }
};

}  // namespace

// Overwrites the text pointers without freeing them, so a table in use must go through
// FreeDriverTableTexts first. Array elements from 1 up are not cleared.
void ClearDriverTable(DriverTable* table) {
  table->fileNames = static_cast<char*>(NearAlloc(kDriverFileNamesSize));
  table->descriptions = static_cast<char*>(NearAlloc(kDriverDescriptionsSize));
  table->fileNames[0] = '\0';
  table->descriptions[0] = '\0';
  table->entryCount = 0;
  table->kindCodes[0] = 0;
  table->listCount = 0;
  table->presetNumbers[0] = 0;
}

void ReadDriverTable(CfgFile* cfg, DriverTable* table) {
  ClearDriverTable(table);
  const bool music = ActiveDeviceKind != kDeviceKindSound;
  const char letter = music ? 'M' : 'D';
  // A kind that is neither sound nor music still reads "M" lines, but without the fourth column.
  TableReader reader{table, ActiveDeviceKind == kDeviceKindMusic ? 4 : 3};

  char line[kColumnSize];
  // The first line after the header is skipped when it is no entry (a blank
  // line there is allowed); after that anything but an entry or a comment
  // ends the table.
  if (CfgReadLine(cfg, line) != nullptr) {
    if (line[0] == letter) reader.TakeIn(line);
    while (CfgReadLine(cfg, line) != nullptr) {
      if (line[0] == letter) {
        reader.TakeIn(line);
      } else if (line[0] != ';') {
        break;
      }
    }
  }

  const auto n = static_cast<int16_t>(reader.count);
  table->entryCount = n;
  table->kindCodes[0] = static_cast<int16_t>(n + 1);
  table->listCount = n;
  if (reader.fields == 4) table->presetNumbers[0] = n;
}

void FreeDriverTableTexts(DriverTable* table) {
  NearFree(table->fileNames);
  NearFree(table->descriptions);
  // DollarListItem and DollarListCount take a null list as empty.
  table->fileNames = nullptr;
  table->descriptions = nullptr;
}

// Numbers only non-empty items: in "A$$B$" item 2 is "B".
void DollarListItem(char* out, int n, const char* list) {
  if (n < 1) return;
  int counter = 1;
  const char* p = list;
  while (p != nullptr && *p != '\0') {
    if (*p == '$') {
      ++p;
      continue;
    }
    const char* end = std::strchr(p, '$');
    // A last item without its "$" still counts and runs to the NUL.
    if (end == nullptr) end = p + std::strlen(p);
    if (counter == n) {
      std::memcpy(out, p, static_cast<size_t>(end - p));
      out[end - p] = '\0';
      return;
    }
    ++counter;
    p = end;
  }
  out[0] = '\0';
}

int DollarListCount(const char* list) {
  int count = 0;
  for (const char* p = list; p != nullptr && *p != '\0'; ++p) {
    // Counts the last character of each item, so "A$$B$" gives 2, in step with the numbering of
    // DollarListItem.
    if (*p != '$' && (p[1] == '$' || p[1] == '\0')) ++count;
  }
  return count;
}
