/*
 * Saves a SetupState through WriteConfiguration and checks the two files it leaves, CONFIG.DAT and
 * SETUP.DAT, byte for byte. The fixture maps a temporary folder as the current drive C: and routes
 * program exits to a hook that records the message and throws, so a failed save comes back to the
 * test as a true result. Expected contents are built with the same little-endian words and
 * zero-ended texts that the files hold. The later tests put obstacles in the way, such as
 * floppies, read-only files, short writes and occupied working names, and check which files change
 * and what is left behind.
 */
#include "setup/files/configuration.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "setup/base/terminate.h"
#include "setup/dos/dos_drives.h"
#include "setup/files/program_state.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temp_drive.h"
#include "tests/support/throwing_terminator.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadHost(const std::string& path) {
  const std::string bytes = ReadHostFile(path);
  return Bytes(bytes.begin(), bytes.end());
}

void WriteHost(const std::string& path, const Bytes& bytes) {
  WriteHostFile(path, std::string(bytes.begin(), bytes.end()));
}

// Low byte first, and negative values in two's complement: 0x220 becomes 20 02 and -2 becomes FE
// FF.
void AppendWord(Bytes& out, int value) {
  out.push_back(static_cast<unsigned char>(value & 0xFF));
  out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void AppendText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// A StringList in a buffer the test owns.
std::string StringListOf(const std::vector<std::string>& names) {
  // The count comes first as a little-endian word, then each name with its ending zero. Alpha and
  // Beta give 02 00, then 6 and 5 bytes, 13 in all.
  std::string list;
  list.push_back(static_cast<char>(names.size() & 0xFF));
  list.push_back(static_cast<char>(names.size() >> 8));
  for (const auto& n : names) {
    list += n;
    list.push_back('\0');
  }
  return list;
}

// The hook is a plain function without a pointer to the fixture, so what it records has to live in
// globals. SetUp clears them, and tests that loop over several saves reset what they check again.
const char* lastExitMessage = nullptr;
bool exited = false;
void RecordingExit(const char* message) {
  exited = true;
  lastExitMessage = message;
  // Throwing keeps the code that asked for the exit from running on, as it would if the hook
  // simply returned.
  throw ProgramExited{0};
}

// The create error is expected where a file cannot be made or replaced, the write error where the
// bytes do not all go out.
constexpr const char* kCreateError = "Error creating an output file.";
constexpr const char* kWriteError = "ERROR: Couldn't write configuration file.";

// Graphics, input and memory hold values whose CONFIG.DAT codes differ from them (5, 2, 2 become
// 4, 1, 1), so a missing translation shows. The spare word appears in SETUP.DAT alone.
SetupState SampleState() {
  SetupState s{};
  s.graphicsMode = 5;
  s.inputDevice = 2;
  s.memoryMode = 2;
  s.soundDevice = 3;
  s.musicDevice = 7;
  s.printer = kNotSelected;
  s.secondPrinter = kNotSelected;
  s.soundPort = 0x220;
  s.soundIrq = 7;
  s.soundDma = 1;
  s.musicPort = 0x330;
  s.musicIrq = 2;
  s.musicDma = -1;
  s.printerPort = 1;
  s.secondPrinterPort = 4;
  s.spare = 0x1234;
  return s;
}

// No critical-error routine is set: a critical error fails the call.
class ConfigurationTest : public testsupport::FreshModules {
 protected:
  void SetUp() override {
    productInfo.setupType = 1;
    ExitHook = RecordingExit;
    exited = false;
    lastExitMessage = nullptr;
  }

  void UsePrinters(const std::vector<std::string>& names) {
    // printerNames points into names_, so the string must be a member that outlives the save. Each
    // call replaces the list and switches printers on, so a case that wants them off must clear
    // printersEnabled afterwards.
    names_ = StringListOf(names);
    printerNames = names_.data();
    printersEnabled = 1;
  }

  // Runs WriteConfiguration; true when it ended the program.
  bool Save(SetupState* state) {
    try {
      WriteConfiguration(state);
    } catch (const ProgramExited&) {
      return true;
    }
    return false;
  }

  // The fixture's drives again, C: alone and current, after a case mapped its
  // own.
  void RestoreDrives() {
    ResetDrives();
    // Drives count from 0 for A:, so 2 is C:.
    MountDrive(2, DriveKind::HardDisk, dir_.Path());
    SetCurrentDrive(2);
  }

  Bytes ConfigDat() const { return ReadHost(dir_.Path("CONFIG.DAT")); }
  Bytes SetupDat() const { return ReadHost(dir_.Path("SETUP.DAT")); }
  bool Exists(const std::string& name) const { return dir_.Exists(name); }

  TempDrive dir_{"config-"};  // C:, the current drive
  std::string names_;
};

TEST(CodeTables, VideoCodesCoverEveryValue) {
  // Modes 4 and 5 share code 4, and 6 and 7 share code 5; code 7 is never given. -2, not selected,
  // passes through unchanged, while other values outside 1 to 9 give -1, up to the limits of 16
  // bits.
  const struct {
    int16_t mode, code;
  } cases[] = {{-2, -2}, {0, -1}, {1, 1}, {2, 2},   {3, 3},   {4, 4},   {5, 4},      {6, 5},
               {7, 5},   {8, 6},  {9, 8}, {10, -1}, {-1, -1}, {-3, -1}, {32767, -1}, {-32768, -1}};
  for (const auto& c : cases) EXPECT_EQ(VideoCodeOf(c.mode), c.code) << "mode " << c.mode;
}

TEST(CodeTables, InputCodesCoverEveryValue) {
  // Devices 1 to 4 give one less than their number. Unlike the video table, -2 has no code of its
  // own here and becomes -1 like the rest.
  const struct {
    int16_t device, code;
  } cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, -1}, {-1, -1}, {-2, -1}};
  for (const auto& c : cases) EXPECT_EQ(InputCodeOf(c.device), c.code) << "device " << c.device;
}

TEST_F(ConfigurationTest, HeadTranslatesThreeWordsAndSetupDatIsTheImage) {
  UsePrinters({"Alpha"});
  SetupState state = SampleState();
  ASSERT_FALSE(Save(&state));

  Bytes head;
  // Fifteen words, 30 bytes. Only the first three differ from the state: 5, 2, 2 are written as 4,
  // 1, 1. The printer block starts right after, at offset 30.
  for (int w : {4, 1, 1, 3, 7, -2, -2, 0x220, 7, 1, 0x330, 2, -1, 1, 4}) AppendWord(head, w);
  const Bytes config = ConfigDat();
  ASSERT_GE(config.size(), 30u);
  EXPECT_EQ(Bytes(config.begin(), config.begin() + 30), head);

  Bytes image;
  // SETUP.DAT holds the untranslated state, all sixteen words with the spare one last, 32 bytes.
  for (int w : {5, 2, 2, 3, 7, -2, -2, 0x220, 7, 1, 0x330, 2, -1, 1, 4, 0x1234})
    AppendWord(image, w);
  EXPECT_EQ(SetupDat(), image);
  EXPECT_FALSE(Exists("CONFIG.$$$"));
  EXPECT_FALSE(Exists("SETUP.$$$"));
}

TEST_F(ConfigurationTest, PrinterBlocks) {
  // With printers on, the block is the byte 4, a zero word after each of the two printer places,
  // and a closing zero: 6 bytes when both are -2. A listed choice puts its zero-ended name before
  // its word, so Alpha alone makes 12 bytes. Any other number without a name still adds two zero
  // bytes, giving 8 bytes for one such choice and 10 for two. With printers off, a zero word is
  // the whole block.
  const struct {
    const char* what;
    bool enabled;
    int16_t printer, secondPrinter;
    Bytes block;
  } cases[] = {
      {"neither chosen", true, -2, -2, {4, 0, 0, 0, 0, 0}},
      {"printers off", false, -2, -2, {0, 0}},
      {"printers off ignores choices", false, 1, 2, {0, 0}},
      {"both chosen",
       true,
       2,
       1,
       {4, 'B', 'e', 't', 'a', 0, 0, 0, 'A', 'l', 'p', 'h', 'a', 0, 0, 0, 0}},
      {"primary only", true, 1, -2, {4, 'A', 'l', 'p', 'h', 'a', 0, 0, 0, 0, 0, 0}},
      {"secondary only", true, -2, 2, {4, 0, 0, 'B', 'e', 't', 'a', 0, 0, 0, 0}},
      {"zero and beyond the list are not merged", true, 0, 3, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"negative other than -2", true, -1, -2, {4, 0, 0, 0, 0, 0, 0, 0}},
      {"edited SETUP.DAT extremes", true, 32767, -32768, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UsePrinters({"Alpha", "Beta"});
    // Must follow UsePrinters, which turns printers on.
    printersEnabled = c.enabled ? 1 : 0;
    SetupState state = SampleState();
    state.printer = c.printer;
    state.secondPrinter = c.secondPrinter;
    ASSERT_FALSE(Save(&state));
    const Bytes config = ConfigDat();
    ASSERT_GE(config.size(), 30u);
    EXPECT_EQ(Bytes(config.begin() + 30, config.end()), c.block);
  }
}

TEST_F(ConfigurationTest, NotSelectedGraphicsAndNoLists) {
  printersEnabled = 0;
  SetupState state{};
  state.graphicsMode = kNotSelected;
  state.printerPort = state.secondPrinterPort = 1;
  ASSERT_FALSE(Save(&state));
  Bytes expected;
  // Zero is no valid input or memory choice, so both become -1, while the unselected graphics mode
  // stays -2.
  for (int w : {-2, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0}) AppendWord(expected, w);
  EXPECT_EQ(ConfigDat(), expected);  // 32 bytes: the head and a zero word
}

TEST_F(ConfigurationTest, LongPrinterNamesAreCutToTheBlock) {
  const std::string first(150, 'F'), second(150, 'S');
  UsePrinters({first, second, std::string(250, 'L')});
  SetupState state = SampleState();
  state.printer = 1;
  state.secondPrinter = 2;
  ASSERT_FALSE(Save(&state));
  Bytes block{4};
  AppendText(block, first);
  AppendWord(block, 0);
  // The two names share 192 characters: the first takes 150, which leaves 42 for the second. With
  // the byte 4, two ending zeros, two zero words and the closing zero that makes 200 bytes.
  AppendText(block, second.substr(0, 42));  // 192 characters in all
  AppendWord(block, 0);
  block.push_back(0);
  ASSERT_EQ(block.size(), 200u);
  Bytes config = ConfigDat();
  EXPECT_EQ(Bytes(config.begin() + 30, config.end()), block);

  // One long name alone keeps room for the three entries after it.
  state.printer = 3;
  state.secondPrinter = kNotSelected;
  ASSERT_FALSE(Save(&state));
  block = {4};
  // A name alone is cut at 191 characters, not 192, and the block comes to 1 + 192 + 2 + 2 + 1 =
  // 198 bytes.
  AppendText(block, std::string(191, 'L'));
  AppendWord(block, 0);
  AppendWord(block, 0);
  block.push_back(0);
  config = ConfigDat();
  EXPECT_EQ(Bytes(config.begin() + 30, config.end()), block);
}

TEST_F(ConfigurationTest, FloppyDriveSavesOnlyForFloppyBasedProducts) {
  TempDir floppy;
  // Drives 0 and 1 are floppies and are written only for setup type 3; the hard disks 2 and 3 are
  // written whatever the type.
  const struct {
    int drive;
    int16_t setupType;
    bool written;
  } cases[] = {{0, 1, false}, {1, 2, false}, {0, 3, true},
               {1, 3, true},  {2, 1, true},  {3, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "drive " << c.drive << " type " << c.setupType);
    // The cases share one folder, so files from an earlier save would make a skipped one look
    // written.
    std::filesystem::remove(floppy.Path("CONFIG.DAT"));
    std::filesystem::remove(floppy.Path("SETUP.DAT"));
    MountDrive(c.drive, c.drive < 2 ? DriveKind::Floppy : DriveKind::HardDisk, floppy.Path());
    SetCurrentDrive(c.drive);
    productInfo.setupType = c.setupType;
    SetupState state = SampleState();
    // A skipped save returns normally; it does not end the program.
    ASSERT_FALSE(Save(&state));
    EXPECT_EQ(std::filesystem::exists(floppy.Path("CONFIG.DAT")), c.written);
    EXPECT_EQ(std::filesystem::exists(floppy.Path("SETUP.DAT")), c.written);
    RestoreDrives();
  }
}

TEST_F(ConfigurationTest, WritesIntoTheCurrentDirectory) {
  std::filesystem::create_directory(dir_.Path("GAME"));
  SetDriveCurrentDir(2, "GAME");
  SetupState state = SampleState();
  ASSERT_FALSE(Save(&state));
  EXPECT_EQ(ReadHost(dir_.Path("GAME/SETUP.DAT")).size(), 32u);
  EXPECT_EQ(ReadHost(dir_.Path("GAME/CONFIG.DAT")).size(), 32u);
  EXPECT_FALSE(Exists("SETUP.DAT"));
}

TEST_F(ConfigurationTest, UnwritableMediaKeepTheOldFiles) {
  const Bytes oldConfig{'o', 'l', 'd', 'c'}, oldSetup{'o', 'l', 'd', 's'};
  const struct {
    const char* what;
    int drive;
    DriveKind kind;
    bool writeProtected;
  } cases[] = {{"CD-ROM", 3, DriveKind::CdRom, false},
               {"write-protected floppy", 0, DriveKind::Floppy, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir medium;
    WriteHost(medium.Path("CONFIG.DAT"), oldConfig);
    WriteHost(medium.Path("SETUP.DAT"), oldSetup);
    MountDrive(c.drive, c.kind, medium.Path(), c.writeProtected);
    SetCurrentDrive(c.drive);
    // Type 3 lets a save to a floppy go ahead; with another type it would be skipped and never
    // meet the write protection.
    productInfo.setupType = 3;
    exited = false;
    SetupState state = SampleState();
    EXPECT_TRUE(Save(&state));
    ASSERT_TRUE(exited);
    EXPECT_STREQ(lastExitMessage, kCreateError);
    EXPECT_EQ(ReadHost(medium.Path("CONFIG.DAT")), oldConfig);
    EXPECT_EQ(ReadHost(medium.Path("SETUP.DAT")), oldSetup);
    RestoreDrives();
  }
}

// A read-only CONFIG.DAT or SETUP.DAT (a host file without write permission)
// cannot be replaced, as in DOS: the save ends with the create error, the
// read-only file stays as it was and no temporary file is left. CONFIG.DAT
// is written first, so a read-only SETUP.DAT alone lets it be replaced. Run
// as an ordinary user: root would write through the permissions.
TEST_F(ConfigurationTest, ReadOnlyFilesAreKept) {
  const Bytes oldConfig{'o', 'l', 'd', 'c'}, oldSetup{'o', 'l', 'd', 's'};
  const struct {
    const char* readOnly;
    bool configReplaced;
  } cases[] = {{"CONFIG.DAT", false}, {"SETUP.DAT", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readOnly);
    // Removes the read-only file of the previous case, which the setup writes below could not be
    // sure to overwrite.
    dir_.Clear();
    WriteHost(dir_.Path("CONFIG.DAT"), oldConfig);
    WriteHost(dir_.Path("SETUP.DAT"), oldSetup);
    std::filesystem::permissions(dir_.Path(c.readOnly), std::filesystem::perms(0444));
    const std::string report = testsupport::RunAsOrdinaryUser(dir_.Path(), [&] {
      SetupState state = SampleState();
      const bool ended = Save(&state);
      return std::string(ended ? "ended: " : "saved: ") + (lastExitMessage ? lastExitMessage : "");
    });
    EXPECT_EQ(report, std::string("ended: ") + kCreateError);
    // The old SETUP.DAT stays in both cases: either it is the read-only file, or the save ended at
    // CONFIG.DAT before reaching it.
    EXPECT_EQ(SetupDat(), oldSetup);
    if (c.configReplaced) {
      EXPECT_EQ(ConfigDat().size(), 32u);
    } else {
      EXPECT_EQ(ConfigDat(), oldConfig);
    }
    EXPECT_FALSE(Exists("CONFIG.$$$"));
    EXPECT_FALSE(Exists("SETUP.$$$"));
  }
}

// A full disk: DOS writes fewer bytes than asked and reports no error. A
// file-size limit makes the host write come up short the same way, in the
// head or in the printer block after it.
TEST_F(ConfigurationTest, AShortWriteKeepsThePreviousFiles) {
  const Bytes oldConfig{'o', 'l', 'd', 'c'}, oldSetup{'o', 'l', 'd', 's'};
  // 20 bytes end inside the 30-byte head; 31 let the head through and one byte of the two-byte
  // printer block.
  for (const long limit : {20L, 31L}) {
    SCOPED_TRACE(limit);
    WriteHost(dir_.Path("CONFIG.DAT"), oldConfig);
    WriteHost(dir_.Path("SETUP.DAT"), oldSetup);
    lastExitMessage = nullptr;
    testsupport::FileSizeLimit fullDisk(limit);
    ASSERT_TRUE(fullDisk.Applied());
    SetupState state = SampleState();
    const bool ended = Save(&state);
    // Lifted before the checks, so that the limit bears on the save alone.
    fullDisk.Lift();

    EXPECT_TRUE(ended);
    EXPECT_STREQ(lastExitMessage, kWriteError);
    EXPECT_EQ(ConfigDat(), oldConfig);
    EXPECT_EQ(SetupDat(), oldSetup);
    EXPECT_FALSE(Exists("CONFIG.$$$"));
  }
}

// Something at a working name that is not a file of ours (a folder, a link
// leading nowhere, a FIFO) is left alone, never followed or waited on: the
// save goes on under the next name. A plain file there, left by a run killed
// outright, goes.
TEST_F(ConfigurationTest, SomethingAtAWorkingNameNeitherBlocksNorIsFollowed) {
  const struct {
    const char* name;
    const char* at;
    // A lambda without captures converts to this plain pointer, and its void result is what
    // ASSERT_EQ needs in the FIFO case.
    void (*make)(const std::string& path);
    bool stays;
  } cases[] = {
      {"a folder", "CONFIG.$$$", [](const std::string& p) { std::filesystem::create_directory(p); },
       true},
      {"a link to nothing", "SETUP.$$$",
       [](const std::string& p) { std::filesystem::create_symlink("/nonexistent/x", p); }, true},
      {"a FIFO", "CONFIG.$$$", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       true},
      {"a run's leftover", "SETUP.$$$", [](const std::string& p) { WriteHostFile(p, "torn"); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHost(dir_.Path("CONFIG.DAT"), {'o', 'l', 'd', 'c'});
    WriteHost(dir_.Path("SETUP.DAT"), {'o', 'l', 'd', 's'});
    c.make(dir_.Path(c.at));
    exited = false;
    SetupState state = SampleState();
    EXPECT_FALSE(Save(&state));
    EXPECT_FALSE(exited);
    EXPECT_EQ(ConfigDat().size(), 32u);
    EXPECT_EQ(SetupDat().size(), 32u);
    // For the dangling link this has to see the link itself, since its target does not exist.
    EXPECT_EQ(HostFileExists(dir_.Path(c.at)), c.stays);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
      names.push_back(e.path().filename().string());
    // CONFIG.DAT and SETUP.DAT, plus the obstacle where it stays.
    EXPECT_EQ(names.size(), c.stays ? 3u : 2u) << "no working file is left";
    std::filesystem::remove(dir_.Path(c.at));
  }
}

// A saved file with a second name elsewhere (a hard link) is replaced, not
// written through, and the new file keeps the old one's mode.
TEST_F(ConfigurationTest, AHardLinkIsReplacedAndTheModeKept) {
  TempDir outside;
  WriteHostFile(outside.Path("MINE.DAT"), "mine");
  std::filesystem::create_hard_link(outside.Path("MINE.DAT"), dir_.Path("SETUP.DAT"));
  WriteHost(dir_.Path("CONFIG.DAT"), {'o', 'l', 'd'});
  // 0640 differs from the 0644 a new file gets under the common umask 022, so a mode that was not
  // carried over would show.
  chmod(dir_.Path("CONFIG.DAT").c_str(), 0640);
  SetupState state = SampleState();
  EXPECT_FALSE(Save(&state));
  // Both names lead to the same file on the host, so writing in place would have changed this one
  // too.
  EXPECT_EQ(ReadHostFile(outside.Path("MINE.DAT")), "mine");
  EXPECT_EQ(SetupDat().size(), 32u);
  struct stat st {};
  ASSERT_EQ(stat(dir_.Path("CONFIG.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ConfigurationTest, WritePrinterBlockEndsTheProgramOnABadHandle) {
  UsePrinters({"Alpha"});
  SetupState state = SampleState();
  // Called directly with a handle that the test never opened, so the failure arises in the printer
  // block itself and not while a file is being created.
  EXPECT_THROW(WritePrinterBlock(0xFFF0, &state), ProgramExited);
  EXPECT_STREQ(lastExitMessage, kWriteError);
}

}  // namespace
