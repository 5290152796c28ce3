/*
 * Checks how a driver table is parsed from a section of SETUP.CFG. The fixture's Read writes the
 * text to a temporary drive, positions a CfgFile at the section and lets ReadDriverTable fill the
 * shared table, whose texts and number arrays each test then compares. The two texts are lists
 * with "$" after each item, while the numbers of entry n sit in slot n. Slot 0 is kept for a
 * count: entries plus one in kindCodes and, in a music table, entries in presetNumbers. The last
 * tests use the list functions and ClearDriverTable directly, without a file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "setup/files/cfg_file.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_table.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/temp_drive.h"

namespace {

// Item numbers start at 1. The split relies on the list functions themselves, so an empty item
// never shows up in the result.
std::vector<std::string> Items(const char* list) {
  std::vector<std::string> items;
  char out[kCfgMaxLine + 1];
  for (int n = 1; n <= DollarListCount(list); ++n) {
    DollarListItem(out, n, list);
    items.push_back(out);
  }
  return items;
}

class DriverTableTest : public testsupport::FreshModules {
 protected:
  // A test may end before any table was read, so a null fileNames marks that there is nothing to
  // release.
  void TearDown() override {
    if (table.fileNames != nullptr) FreeDriverTableTexts(&table);
    FreshModules::TearDown();
  }

  // Reads section of text as ProgramInit does, with ActiveDeviceKind = kind.
  void Read(const std::string& text, const char* section, int kind) {
    drive.Write("SETUP.CFG", text);
    CfgFile cfg{};
    std::strcpy(cfg.path, "SETUP.CFG");
    // A failed ASSERT here leaves only this helper: the calling test goes on with the table as it
    // was.
    ASSERT_EQ(CfgOpen(&cfg), 1);
    ASSERT_NE(CfgFindSection(&cfg, section), nullptr);
    // A test may read several times into the same table, so the texts of the previous read are
    // released before new ones replace them.
    if (table.fileNames != nullptr) FreeDriverTableTexts(&table);
    // The kind decides which entry letter and which columns are read, so it has to be set before
    // ReadDriverTable runs.
    ActiveDeviceKind = static_cast<int16_t>(kind);
    ReadDriverTable(&cfg, &table);
    ActiveDeviceKind = kDeviceKindNone;
    CfgClose(&cfg);
  }

  TempDrive drive;
  // Zeroed, so that fileNames is null until the first read.
  DriverTable table{};
};

TEST_F(DriverTableTest, ReadsASoundTable) {
  Read(
      "[SETUP]\r\nA=1\r\n[DIGITAL]\r\n"
      "DSB.DRV, 1, \"Sound Blaster\"\r\n"
      "DSPK.DRV,-2,\"PC Speaker\",77\r\n"
      "DNONE.DRV , -3 ,\"No Sound\"\r\n"
      "\r\n"
      "DLATE.DRV,1,\"After the blank line\"\r\n",
      "DIGITAL", kDeviceKindSound);
  // The blank line ends the table, so DLATE.DRV is not counted.
  EXPECT_EQ(table.entryCount, 3);
  EXPECT_EQ(table.listCount, 3);
  // The blank before the comma stays part of the name.
  EXPECT_STREQ(table.fileNames, "DSB.DRV$DSPK.DRV$DNONE.DRV $");
  EXPECT_STREQ(table.descriptions, "Sound Blaster$PC Speaker$No Sound$");
  EXPECT_EQ(std::vector<int>(table.kindCodes, table.kindCodes + 4),
            (std::vector<int>{4, 1, -2, -3}));
  // A sound table reads three columns and leaves the preset numbers alone.
  EXPECT_EQ(table.presetNumbers[0], 0);
}

TEST_F(DriverTableTest, ReadsAMusicTable) {
  Read(
      "[MIDI]\r\n"
      "\r\n"  // one non-entry line right after the header is skipped
      "MMT32.DRV,1,\"MT-32 Sound Module\",40\r\n"
      "; a comment between entries\r\n"
      "MGM.DRV,,2,,\"General MIDI, any\",,41\r\n"
      "MPAS.DRV,3,12abc\r\n"                      // unquoted: no description, the text is column 4
      "MCARD,-1,\"Through an interface card\r\n"  // no closing quote
      "MLAST.DRV,5,\"Last\",7",                   // no line end
      "MIDI", kDeviceKindMusic);
  EXPECT_EQ(table.entryCount, 5);
  // The comment line neither counts nor ends the table, unlike other lines that are no entry.
  EXPECT_EQ(Items(table.fileNames),
            (std::vector<std::string>{"MMT32.DRV", "MGM.DRV", "MPAS.DRV", "MCARD", "MLAST.DRV"}));
  // The empty description vanishes: later ones move up against the file names.
  EXPECT_EQ(Items(table.descriptions),
            (std::vector<std::string>{"MT-32 Sound Module", "General MIDI, any",
                                      "Through an interface card", "Last"}));
  // Empty columns are passed over: in "MGM.DRV,,2" the 2 is still the kind code.
  EXPECT_EQ(std::vector<int>(table.kindCodes, table.kindCodes + 6),
            (std::vector<int>{6, 1, 2, 3, -1, 5}));
  // MCARD gets 0 because its unclosed quote takes the rest of the line, leaving no fourth column.
  EXPECT_EQ(std::vector<int>(table.presetNumbers, table.presetNumbers + 6),
            (std::vector<int>{5, 40, 41, 12, 0, 7}));
}

TEST_F(DriverTableTest, TableEndsAtTheFirstOtherLine) {
  struct Case {
    const char* text;
    int entries;
  };
  // The last case shows that a lone LF and a lone CR each end a line, as CR LF does.
  const Case cases[] = {
      {"[MIDI]\r\n\r\n\r\nM1.DRV,1,\"A\",1\r\n", 0},  // two blank lines
      // The first line is skipped whatever it holds, even a header.
      {"[MIDI]\r\n[SETUP]\r\nM1.DRV,1,\"A\",1\r\n", 1},
      {"[MIDI]\r\nanything at all\r\nM1.DRV,1,\"A\",1\r\nM2.DRV,1,\"B\",1\r\n", 2},
      {"[MIDI]\r\nM1.DRV,1,\"A\",1\r\nX\r\nM2.DRV,1,\"B\",1\r\n", 1},
      {"[MIDI]\r\nM1.DRV,1,\"A\",1\r\n[NEXT]\r\nM2.DRV,1,\"B\",1\r\n", 1},
      {"[MIDI]\r\nM1.DRV,1,\"A\",1\r\n D2.DRV,1,\"B\",1\r\n", 1},
      {"[MIDI]", 0},
      {"[MIDI]\r\nM1.DRV,1,\"A\",1\nM2.DRV,1,\"B\",1\rM3.DRV,1,\"C\",1", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Read(c.text, "MIDI", kDeviceKindMusic);
    EXPECT_EQ(table.entryCount, c.entries);
    // Holds for an empty table too: slot 0 is then 1 here and 0 in presetNumbers.
    EXPECT_EQ(table.kindCodes[0], c.entries + 1);
    EXPECT_EQ(table.presetNumbers[0], c.entries);
  }
}

TEST_F(DriverTableTest, EntryLettersBelongToTheTable) {
  // A sound table takes "D" lines only: an "M" line ends it, and the other way round.
  Read("[DIGITAL]\r\nD1.DRV,1,\"A\"\r\nM1.DRV,1,\"B\"\r\nD2.DRV,1,\"C\"\r\n", "DIGITAL",
       kDeviceKindSound);
  EXPECT_EQ(table.entryCount, 1);
  Read("[MIDI]\r\nd1.DRV,1,\"A\",1\r\nM1.DRV,1,\"B\",1\r\nD2.DRV,1,\"C\",1\r\n", "MIDI",
       kDeviceKindMusic);
  // The small "d1.DRV" is no entry, but as the first line it is skipped; M1.DRV counts, and D2.DRV
  // ends the table.
  EXPECT_EQ(table.entryCount, 1);
  EXPECT_STREQ(table.fileNames, "M1.DRV$");
}

TEST_F(DriverTableTest, StopsAtTheCapacities) {
  std::string text = "[DIGITAL]\r\n";
  for (int i = 1; i <= 60; ++i)
    text += "D" + std::to_string(i) + ".DRV," + std::to_string(i) + ",\"Device " +
            std::to_string(i) + "\"\r\n";
  Read(text, "DIGITAL", kDeviceKindSound);
  EXPECT_EQ(table.entryCount, kDriverTableCapacity);
  // 49 entries plus one; the last entry uses slot 49.
  EXPECT_EQ(table.kindCodes[0], 50);
  EXPECT_EQ(table.kindCodes[49], 49);
  EXPECT_EQ(Items(table.descriptions).back(), "Device 49");

  // 20-character names: the 700-byte name buffer holds 33 of them with "$".
  text = "[DIGITAL]\r\n";
  for (int i = 1; i <= 40; ++i) {
    std::string name = "D" + std::to_string(100 + i);
    name += std::string(20 - name.size(), 'X');
    text += name + "," + std::to_string(i) + ",\"Item " + std::to_string(i) + "\"\r\n";
  }
  Read(text, "DIGITAL", kDeviceKindSound);
  EXPECT_EQ(table.entryCount, 33);
  // Each name takes 20 characters and its "$": 33 * 21 = 693 fits in 700, while a 34th would need
  // 714.
  EXPECT_EQ(std::strlen(table.fileNames), 33u * 21);
  // An entry whose name no longer fits adds no description either, so both lists stay in step.
  EXPECT_EQ(Items(table.descriptions).size(), 33u);
  EXPECT_EQ(table.kindCodes[0], 34);

  // Items are cut to 63 characters; a line of 600 characters is read safely.
  std::string longText(100, 'L');
  Read("[MIDI]\r\nM" + std::string(80, 'N') + ",1,\"" + longText + "\"," + std::string(600, '9') +
           "\r\nM2.DRV,2,\"Two\",2\r\n",
       "MIDI", kDeviceKindMusic);
  // The overlong line must be consumed whole, or its remaining digits would be taken for a line of
  // their own and end the table before M2.DRV.
  ASSERT_EQ(table.entryCount, 2);
  EXPECT_EQ(Items(table.fileNames)[0], "M" + std::string(62, 'N'));
  EXPECT_EQ(Items(table.descriptions)[0], std::string(63, 'L'));
  EXPECT_EQ(Items(table.descriptions)[1], "Two");
}

TEST_F(DriverTableTest, NumbersReadAsTheCLibraryDoes) {
  Read("[MIDI]\r\nM1,  -7x,\"A\",+12\r\nM2,abc,\"B\",\t5\r\nM3,70000,\"C\",-\r\n", "MIDI",
       kDeviceKindMusic);
  ASSERT_EQ(table.entryCount, 3);
  // Leading blanks and a sign are accepted and reading stops at the first other character, so "
  // -7x" gives -7; text without digits, such as "abc" or "-", gives 0.
  EXPECT_EQ(table.kindCodes[1], -7);
  EXPECT_EQ(table.presetNumbers[1], 12);
  EXPECT_EQ(table.kindCodes[2], 0);
  EXPECT_EQ(table.presetNumbers[2], 5);
  // 70000 - 65536 = 4464.
  EXPECT_EQ(table.kindCodes[3], static_cast<int16_t>(70000 - 65536));  // a 16-bit int wraps
  EXPECT_EQ(table.presetNumbers[3], 0);
}

TEST(DollarListTest, ItemsSkipEmptyOnes) {
  struct Case {
    const char* list;
    int n;
    const char* item;
  };
  const Case cases[] = {
      {"A$B$C$", 1, "A"},
      {"A$B$C$", 3, "C"},
      {"$A$$B$", 1, "A"},
      {"$A$$B$", 2, "B"},
      {"A$B$", 3, ""},
      {"", 1, ""},
      {"Two words$", 1, "Two words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " #" + std::to_string(c.n));
    // The old text shows that a number past the last item writes an empty text, whereas item 0
    // below leaves the buffer untouched.
    char out[64] = "old";
    DollarListItem(out, c.n, c.list);
    EXPECT_STREQ(out, c.item);
  }
  char out[64] = "old";
  DollarListItem(out, 0, "A$B$");
  EXPECT_STREQ(out, "old");
  EXPECT_EQ(DollarListCount("$A$$B$C$"), 3);
  EXPECT_EQ(DollarListCount(""), 0);
  EXPECT_EQ(DollarListCount(nullptr), 0);
}

TEST(DriverTableClearTest, ClearGivesEmptyTexts) {
  DriverTable table;
  // The fill turns the text pointers into garbage, so ClearDriverTable has to set them without
  // using or releasing the old values.
  std::memset(&table, 0x55, sizeof table);
  ClearDriverTable(&table);
  EXPECT_STREQ(table.fileNames, "");
  EXPECT_STREQ(table.descriptions, "");
  EXPECT_EQ(table.entryCount, 0);
  EXPECT_EQ(table.kindCodes[0], 0);
  EXPECT_EQ(table.listCount, 0);
  EXPECT_EQ(table.presetNumbers[0], 0);
  FreeDriverTableTexts(&table);
  // The fixture depends on this null to avoid releasing the same texts twice.
  EXPECT_EQ(table.fileNames, nullptr);
}

}  // namespace
