// The driver path prompt: its line editor's keys, the drive check with its
// notices, and the preset copy that shares the program and work directories.
#include "setup/sound/driver_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "setup/pc/keyboard.h"
#include "setup/sound/preset.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace soundtest;

class DriverPathTest : public SoundFixture {
 protected:
  // Edits start in a field of width cells on a blank screen, with the keys and then Enter.
  void EditFrom(const char* start, const std::vector<uint16_t>& typed, int width,
                char (&buffer)[kDriverPathSize]) {
    VideoReset();
    ResetScreenState();
    PickerGoOn = 1;
    std::strcpy(buffer, start);
    for (uint16_t k : typed) keys.Add(k);
    keys.Add(Key::Enter);
    keys.cursorColumns.clear();
    EditPathField(10, 11, width, buffer, kDriverPathSize, "Path:");
  }
};

TEST_F(DriverPathTest, LineEditorKeys) {
  struct Case {
    const char* name;
    const char* start;
    std::vector<uint16_t> keys;  // Enter follows
    const char* text;
  };
  const std::string full(64, 'A');
  const Case cases[] = {
      {"letters, digits, backslash and colon are added", "", {'a', ':', '\\', 'Z', '9'}, "a:\\Z9"},
      {"anything else is ignored",
       "C:\\",
       {'.', '_', ' ', '*', Key::F1, Key::Right, Key::Tab, 0xE9},
       "C:\\"},
      {"Backspace empties the field at once", "C:\\GAMES", {Key::Backspace}, ""},
      {"so does Del", "C:\\GAMES", {Key::Delete, 'B'}, "B"},
      {"Left drops the last character", "C:\\GAMES", {Key::Left, Key::Left, Key::Left}, "C:\\GA"},
      {"Left on an empty field does nothing", "", {Key::Left, 'X'}, "X"},
      {"no more than 64 characters", full.c_str(), {'B'}, full.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[kDriverPathSize];
    EditFrom(c.start, c.keys, 69, buffer);
    EXPECT_STREQ(buffer, c.text);
    // The field shows what the buffer holds, and nothing after it.
    const std::string shown = testsupport::Row(11, 10, 79);
    EXPECT_EQ(testsupport::TrimRight(shown), std::string(c.text).substr(0, 70));
    EXPECT_EQ(PickerGoOn, 1);
  }
  char buffer[kDriverPathSize] = "C:\\";
  keys.Add({'X', Key::Esc});
  EditPathField(10, 11, 69, buffer, kDriverPathSize, "Path:");
  EXPECT_EQ(PickerGoOn, 0);
}

// A text longer than its field shows its end, with the cursor in the last
// cell, and stays whole in the buffer; the cells beside the field are never
// written.
TEST_F(DriverPathTest, ALongTextScrollsWithinTheField) {
  struct Case {
    const char* name;
    const char* start;
    std::vector<uint16_t> keys;
    const char* text;   // the buffer afterwards
    const char* shown;  // the field's 8 cells
    int cursor;         // column after the last key
  };
  const Case cases[] = {
      {"a start longer than the field",
       "C:\\GAMES\\SOUND",
       {},
       "C:\\GAMES\\SOUND",
       "S\\SOUND ",
       17},
      {"typing on scrolls", "C:\\GAMES", {'\\', 'A', 'B'}, "C:\\GAMES\\AB", "AMES\\AB ", 17},
      {"fits with a cell to spare", "C:\\GAME", {}, "C:\\GAME", "C:\\GAME ", 17},
      {"Left scrolls back",
       "C:\\GAMES\\AB",
       {Key::Left, Key::Left, Key::Left},
       "C:\\GAMES",
       ":\\GAMES ",
       17},
      {"shorter again",
       "C:\\GAMES\\AB",
       {Key::Left, Key::Left, Key::Left, Key::Left},
       "C:\\GAME",
       "C:\\GAME ",
       17},
      {"Backspace empties the field", "C:\\GAMES\\AB", {Key::Backspace}, "", "        ", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[kDriverPathSize];
    EditFrom(c.start, c.keys, 8, buffer);
    ASSERT_FALSE(keys.cursorColumns.empty());
    const int column = keys.cursorColumns.back();  // at the Enter
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(testsupport::Row(11, 10, 17), c.shown);
    EXPECT_EQ(testsupport::TrimRight(testsupport::Row(11, 0, 9)), "");
    EXPECT_EQ(testsupport::TrimRight(testsupport::Row(11, 18, 79)), "");
    EXPECT_EQ(column, c.cursor);
  }
}

TEST_F(DriverPathTest, ThePromptStartsFromTheWorkDirectory) {
  std::strcpy(WorkDir, ("C:\\" + std::string(63, 'W')).c_str());  // as long as it gets
  PickerGoOn = 1;
  char path[kDriverPathSize];
  keys.Add(Key::Enter);
  PromptDriverPath(path, "the digital drivers");
  EXPECT_EQ(std::string(path), std::string(WorkDir).substr(0, 64));
  const std::string prompt =
      testsupport::Trimmed(testsupport::RowText(keys.seen.at(0), 10, 10, 67));
  EXPECT_EQ(prompt, "Enter the path of the digital drivers below:");
  // The field under the prompt and inside the frame shows the path's end.
  const int column = static_cast<int>(testsupport::RowText(keys.seen.at(0), 10).find("Enter"));
  const std::string field = testsupport::RowText(keys.seen.at(0), 11, column, 67);
  EXPECT_EQ(field, std::string(path).substr(64 - field.size() + 1) + " ");
  EXPECT_EQ(testsupport::RowText(keys.seen.at(0), 11, 68, 68), "\xBA");

  CardListMode = 1;
  keys.Add(Key::Enter);
  PromptDriverPath(path, "MSER.DRV");
  EXPECT_NE(
      testsupport::RowText(keys.seen.at(1), 10).find("Enter the path of the file MSER.DRV below: "),
      std::string::npos);
}

// The other-drivers flow notes the entry installed last of the running
// picker's kind only: the main menu compares it to tell a stale line.
TEST_F(DriverPathTest, TheOtherDriversFlowNotesItsOwnKindsEntry) {
  struct Case {
    const char* name;
    int16_t kind;
    int16_t prevDigital, prevMusic;
  };
  const Case cases[] = {
      {"the sound picker", kDeviceKindSound, 3, 0},
      {"the music picker", kDeviceKindMusic, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDeviceState();
    std::strcpy(WorkDir, "C:\\");
    ActiveDeviceKind = c.kind;
    DigitalDriverIndex = 3;
    MusicDriverIndex = 5;
    PickerGoOn = 1;
    keys.Add(Key::Esc);  // leaves the path prompt
    EXPECT_EQ(SelectOtherDriver("the drivers"), 0);
    EXPECT_EQ(PickerGoOn, 0);
    EXPECT_EQ(PrevDigitalDriverIndex, c.prevDigital);
    EXPECT_EQ(PrevMusicDriverIndex, c.prevMusic);
  }
}

TEST_F(DriverPathTest, DriveCheck) {
  TempDir floppy{"sound-floppy-"};
  MountDrive(0, DriveKind::Floppy, floppy.Path());
  std::strcpy(WorkDir, "C:\\");
  struct Case {
    const char* path;
    PathDrive drive;
    char current;
  };
  const Case cases[] = {{"a:\\", PathDrive::Floppy, 'A'},
                        {"a", PathDrive::Floppy, 'A'},
                        {"D:\\DRIVERS", PathDrive::Fixed, 'D'},
                        {"c", PathDrive::Fixed, 'C'}};
  for (const auto& c : cases) {
    ChangeDir(WorkDir);
    EXPECT_EQ(CheckPathDrive(c.path), c.drive) << c.path;
    EXPECT_EQ(GetCurrentDrive(), c.current) << c.path;
  }
  EXPECT_EQ(keys.seen.size(), 0u);  // no notice for a valid drive

  // Not a drive: the notice, then Enter asks again and Esc cancels.
  for (const char* path : {"", "b", "Q:\\", "1", "\\GAMES"}) {
    RetryPath = 0;
    PickerGoOn = 1;
    keys.Add(Key::Enter);
    EXPECT_EQ(CheckPathDrive(path), PathDrive::Invalid) << path;
    EXPECT_EQ(RetryPath, 1);
    EXPECT_EQ(GetCurrentDrive(), 'C');
  }
  EXPECT_NE(
      testsupport::RowText(keys.seen.back(), 10).find("The path you have entered is invalid."),
      std::string::npos);
  EXPECT_EQ(keys.seen.back()[10][20].attr, 0x4F);
  RetryPath = 0;
  keys.Add({'x', Key::Esc});  // only Enter and Esc close it
  EXPECT_EQ(CheckPathDrive("q"), PathDrive::Invalid);
  EXPECT_EQ(RetryPath, 0);
  EXPECT_EQ(PickerGoOn, 0);
}

TEST_F(DriverPathTest, APresetIsCopiedOrTheOldOneDeletedInTheWorkDirectoryOnly) {
  // setup runs from C:\PROG\SETUP; the work directory is C:\WORK.
  work.Write("PROG/SETUP/PRESET41.DEF", "forty-one");
  work.Write("PROG/PRESETS.DEF", "not ours");
  work.Write("WORK/PRESETS.DEF", "stale");
  std::strcpy(ProgramDir, "C:\\PROG\\SETUP");
  std::strcpy(WorkDir, "C:\\WORK");
  ChangeDir(WorkDir);
  ApplyPreset(41);
  EXPECT_EQ(work.Read("WORK/PRESETS.DEF"), "forty-one");
  ApplyPreset(12);
  EXPECT_FALSE(work.Exists("WORK/PRESETS.DEF"));
  EXPECT_EQ(work.Read("PROG/PRESETS.DEF"), "not ours");
  char dir[kDirTextSize];
  GetCurrentDir(dir);
  EXPECT_STREQ(dir, "C:\\WORK");
}

}  // namespace
