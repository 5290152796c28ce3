// The whole install flow: the destination window and its field, a completed
// and an abandoned run, the exit after the space warning, and where the
// program's directory is taken from.
#include "setup/install/run_install.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "install_fixture.h"
#include "setup/base/ending_signal.h"
#include "setup/base/terminate.h"
#include "setup/host/work_dir_lock.h"
#include "setup/install/chosen_drivers.h"
#include "setup/install/destination_field.h"
#include "setup/install/source_dir.h"
#include "setup/ui/prompt_box.h"

namespace {

using installtest::BoxRow;
using installtest::CfgText;
using installtest::InstallTest;
using installtest::WindowText;
using testsupport::Row;
using testsupport::RowText;
using testsupport::Screen;
using testsupport::Trimmed;

// Takes the place of the exit question and returns at once, so a test can count how often Esc
// asked it while the field carries on.
int exitQuestions = 0;
void CountExitQuestion() { ++exitQuestions; }

std::string exitDirectory;
// An exit hook that notes the current directory at the moment the program ends. It must do so
// before the throw, which carries control out of RunInstall and back to the test.
void RecordExit(const char*) {
  char dir[80];
  GetCurrentDir(dir);
  exitDirectory = dir;
  throw ProgramExited{0};
}

// The field: row 14 from column 6.
std::string Field(const Screen& s) { return testsupport::TrimRight(RowText(s, 14).substr(6, 66)); }

class RunInstallTest : public InstallTest {
 protected:
  // The base SetUp comes first because it mounts the medium that is written to here. The section
  // has all four keys that setup type 1 requires, and both files named by AddFiles exist, so a
  // test that changes nothing gets a run without errors.
  void SetUp() override {
    InstallTest::SetUp();
    // The counter outlives a single test, so each one starts it at zero.
    exitQuestions = 0;
    NoticeEscapeRoutine = CountExitQuestion;
    medium.Write("SETUP.CFG", CfgText({"[SETUP]", "InFileRoot=DEMO", "Ver=1", "VolumeNames=DEMO",
                                       "DiskSpace=100", "AddFiles=README.TXT,DATA\\INTRO.DAT",
                                       "AddBatchs=DEMO"}));
    medium.Write("README.TXT", "read me");
    medium.Write("DATA/INTRO.DAT", "intro");
  }

  // The field on its own, in a blank window, with the keys given.
  std::string Edit(const char* initial, std::initializer_list<uint16_t> typed) {
    char buffer[kDestinationFieldMax + 2] = {};
    InstallContinue = 1;
    for (uint16_t k : typed) keys.Add(k);
    EditDestinationField(buffer, initial, {14, 6}, "Path:");
    // With no key left over, the field ended on the last key given and not on an earlier one.
    EXPECT_EQ(keys.Remaining(), 0u);
    return buffer;
  }
};

TEST_F(RunInstallTest, TheFieldsFirstKeyAndItsLimits) {
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> typed;
    const char* result;
  } cases[] = {
      {"Enter takes the default", {Key::Enter}, "C:\\DEMO"},
      {"Backspace clears it", {Key::Backspace, 'E', ':', Key::Enter}, "E:"},
      {"Delete clears it", {Key::Delete, Key::Enter}, ""},
      {"a letter replaces it", {'d', ':', '\\', 'x', Key::Enter}, "d:\\x"},
      {"ignored keys leave the default", {'.', ' ', '_', '-', Key::Left, Key::Enter}, "C:\\DEMO"},
      {"never accepted while typing",
       {'A', '.', '_', '-', ' ', 'B', Key::Delete, Key::Enter},
       "AB"},
      {"Backspace while typing",
       {'A', 'B', Key::Backspace, Key::Backspace, Key::Backspace, 'C', Key::Enter},
       "C"},
  };
  // The first key acts on the default as a whole: Backspace removes all of C:\DEMO, and E and :
  // then give "E:". Once typing has begun it removes one character, and the third Backspace after
  // "AB" finds the field empty and does nothing, so C is the whole result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Edit("C:\\DEMO", c.typed), c.result);
  }
}

TEST_F(RunInstallTest, TheFieldShowsTheDefaultHighlightedAndStopsAt65Characters) {
  keys.Add({'Q', Key::Enter});
  char buffer[kDestinationFieldMax + 2] = {};
  InstallContinue = 1;
  EditDestinationField(buffer, "C:\\DEMO", {14, 6}, "Path:");
  // A screen is kept for every key read: the first shows the field before Q, the second after it.
  const Screen& first = keys.seen[0];
  EXPECT_EQ(Field(first), "C:\\DEMO");
  EXPECT_EQ(first[14][6].attr, HighlightAttr);
  EXPECT_EQ(Field(keys.seen[1]), "Q") << "the default is gone with the first letter";
  // 0x3F is bright white on cyan, the colour of typed text as against the highlighted default.
  EXPECT_EQ(keys.seen[1][14][6].attr, 0x3F);
  EXPECT_EQ(keys.cursorRows[0], 26) << "the cursor is hidden while the default shows";
  EXPECT_EQ(keys.cursorRows[1], 14);

  // 70 letters typed: 65 are kept.
  keys.seen.clear();
  // The letters run through the alphabet, so a wrong cut would show in the text as well as in the
  // length.
  for (int i = 0; i < 70; ++i) keys.Add(static_cast<uint16_t>('A' + i % 26));
  keys.Add(Key::Enter);
  InstallContinue = 1;
  EditDestinationField(buffer, "C:\\DEMO", {14, 6}, "Path:");
  EXPECT_EQ(std::strlen(buffer), 65u);
  // 66 columns are compared for 65 characters: the blank at the end shows that nothing was drawn
  // past the limit.
  EXPECT_EQ(Row(14).substr(6, 66), std::string(buffer) + ' ');

  // A default longer than the field is shown and taken cut to its length.
  const std::string longDefault = "C:\\" + std::string(70, 'L');
  EXPECT_EQ(Edit(longDefault.c_str(), {Key::Enter}), longDefault.substr(0, 65));
  EXPECT_EQ(Row(14).substr(6, 66), longDefault.substr(0, 65) + ' ');
}

TEST_F(RunInstallTest, EscInTheFieldAsksTheExitQuestionAndTheFieldGoesOn) {
  // Esc does not count as the first key: the default is still there for Enter to take. In the
  // second call it comes between two letters, and the X typed before it is kept.
  EXPECT_EQ(Edit("C:\\DEMO", {Key::Esc, Key::Enter}), "C:\\DEMO");
  EXPECT_EQ(exitQuestions, 1);
  EXPECT_EQ(Edit("C:\\DEMO", {'X', Key::Esc, 'Y', Key::Enter}), "XY");
  EXPECT_EQ(exitQuestions, 2);
}

TEST_F(RunInstallTest, ACompletedFlowLeavesTheDestinationCurrent) {
  // The flow starts in a directory other than the destination, so that the change of directory at
  // the end can be seen.
  work.Dir("START");
  ASSERT_EQ(ChangeDir("C:\\START"), 0);
  // Enter takes the default path, Y agrees to create the missing directory, and the last Enter
  // answers the closing message.
  keys.Add({Key::Enter, 'Y', Key::Enter});
  ::testing::internal::CaptureStderr();
  EXPECT_NE(RunInstall(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(keys.seen.size(), 3u);

  // The destination window with the default.
  const Screen& ask = keys.seen[0];
  EXPECT_EQ(WindowText(ask, 10, 12, 6),
            "Orbilex requires the use of a hard disk to store temporary files and user "
            "configuration files.");
  EXPECT_EQ(Trimmed(RowText(ask, 13).substr(6, 66)),
            "Please enter the Destination Drive and Path below:");
  EXPECT_EQ(Field(ask), "C:\\DEMO");
  EXPECT_EQ(BoxRow(keys.seen[1], 20), "\"DEMO\" directory doesn't exist");
  EXPECT_EQ(WindowText(keys.seen[2], 10, 14, 10),
            "\"Demo Quest\" has been installed.  To run it, exit to DOS and then type \"DEMO\" "
            "from within the specified directory.  Do NOT run from the CD-ROM drive.  Press "
            "ENTER to continue...");

  EXPECT_EQ(CurrentDir(), "C:\\DEMO");
  // The flag is 0 after a completed run too, so it is the return value that tells success from
  // failure.
  EXPECT_EQ(InstallContinue, 0);
  // SETUP.BAT is written in every run that gets this far, DEMO.BAT because AddBatchs names it.
  // DEMO.LOC takes its name from the product's program and holds the root of the medium.
  EXPECT_EQ(work.Read("DEMO/SETUP.BAT"), "ECHO OFF\r\nCLS\r\nC:\r\ncd C:\\DEMO\r\nD:\\SETUP");
  EXPECT_EQ(work.Read("DEMO/DEMO.BAT"), "ECHO OFF\r\nCLS\r\nC:\r\ncd C:\\DEMO\r\nD:\\DEMO");
  EXPECT_EQ(work.Read("DEMO/DEMO.LOC"), "D:\\");
  EXPECT_EQ(work.Read("DEMO/README.TXT"), "read me");
  // The DATA directory of the AddFiles entry is made again below the destination.
  EXPECT_EQ(work.Read("DEMO/DATA/INTRO.DAT"), "intro");
}

// The drivers the pickers left in the start directory go along with a
// completed install (those there are), so the product started in the
// destination finds what CONFIG.DAT names; a copy that fails is reported on
// standard error and the flow goes on.
TEST_F(RunInstallTest, ACompletedFlowTakesTheChosenDriversAlong) {
  struct Case {
    const char* name;
    std::vector<std::string> inStart;  // driver files in C:\START
    const char* inTheWay;              // a directory in the destination, or null
    std::vector<std::string> copied;
    bool failure;  // a copy fails: said on standard error, and the flow does
                   // not complete, so the selections are saved beside their
                   // drivers in the start directory
  };
  const Case cases[] = {
      {"all three",
       {"DIGI.DRV", "MIDI.DRV", "PRESETS.DEF"},
       nullptr,
       {"DIGI.DRV", "MIDI.DRV", "PRESETS.DEF"},
       false},
      {"a sound card only", {"DIGI.DRV"}, nullptr, {"DIGI.DRV"}, false},
      {"none", {}, nullptr, {}, false},
      {"one cannot be written", {"DIGI.DRV", "MIDI.DRV"}, "DEMO/DIGI.DRV", {"MIDI.DRV"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    work.Clear();
    work.Dir("START");
    for (const auto& name : c.inStart) work.Write("START/" + name, "driver " + name);
    if (c.inTheWay) work.Dir(c.inTheWay);
    ASSERT_EQ(ChangeDir("C:\\START"), 0);
    keys.Add(Key::Enter);
    if (!c.inTheWay) keys.Add('Y');        // the destination is made
    if (!c.failure) keys.Add(Key::Enter);  // the installed message
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunInstall() != 0, !c.failure);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(error.empty(), !c.failure) << error;
    EXPECT_EQ(keys.Remaining(), 0u);
    EXPECT_EQ(CurrentDir(), c.failure ? "C:\\START" : "C:\\DEMO");
    for (const char* name : {"DIGI.DRV", "MIDI.DRV", "PRESETS.DEF"}) {
      const bool wanted = std::find(c.copied.begin(), c.copied.end(), name) != c.copied.end();
      const bool inStart = std::find(c.inStart.begin(), c.inStart.end(), name) != c.inStart.end();
      if (wanted) {
        EXPECT_EQ(work.Read(std::string("DEMO/") + name), std::string("driver ") + name);
      } else if (!(c.inTheWay && std::string(c.inTheWay) == std::string("DEMO/") + name)) {
        EXPECT_FALSE(work.Exists(std::string("DEMO/") + name)) << name;
      }
      EXPECT_EQ(work.Exists(std::string("START/") + name), inStart) << "left where it was";
    }
  }
  // Installed into the directory that holds them: nothing to copy, nothing lost.
  work.Clear();
  work.Write("DEMO/DIGI.DRV", "driver");
  ASSERT_EQ(ChangeDir("C:\\DEMO"), 0);
  keys.Add({Key::Enter, Key::Enter});
  ::testing::internal::CaptureStderr();
  EXPECT_NE(RunInstall(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(work.Read("DEMO/DIGI.DRV"), "driver");
  // Nor when another drive letter leads to the same folder.
  MountDrive(4, DriveKind::HardDisk, work.Path("DEMO"));
  ASSERT_EQ(ChangeDir("E:\\"), 0);
  work.Clear();
  work.Write("DEMO/DIGI.DRV", "driver");
  keys.Add({Key::Enter, Key::Enter});
  ::testing::internal::CaptureStderr();
  EXPECT_NE(RunInstall(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(work.Read("DEMO/DIGI.DRV"), "driver");
}

// A reinstall into a destination that holds a driver: its own DIGI.DRV,
// which its SETUP.DAT names, waits as DIGI.SAV until the program saves there.
// An end before that (a signal, a fatal error) puts it back, and so does a
// copy that fails; the save takes the .SAV away.
TEST_F(RunInstallTest, TheDestinationsOwnDriverWaitsUntilTheSave) {
  enum class Then { EndBeforeSaving, Save, ACopyFails };
  for (Then then : {Then::EndBeforeSaving, Then::Save, Then::ACopyFails}) {
    SCOPED_TRACE(static_cast<int>(then));
    work.Clear();
    work.Write("START/DIGI.DRV", "chosen");
    work.Write("START/MIDI.DRV", "chosen midi");
    work.Write("DEMO/DIGI.DRV", "installed");
    if (then == Then::ACopyFails) work.Dir("DEMO/MIDI.DRV");
    ASSERT_EQ(ChangeDir("C:\\START"), 0);
    keys.Add(Key::Enter);
    if (then != Then::ACopyFails) keys.Add(Key::Enter);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunInstall() != 0, then != Then::ACopyFails);
    ::testing::internal::GetCapturedStderr();
    if (then == Then::ACopyFails) {
      EXPECT_EQ(work.Read("DEMO/DIGI.DRV"), "installed");
      EXPECT_FALSE(work.Exists("DEMO/DIGI.SAV"));
      continue;
    }
    EXPECT_EQ(work.Read("DEMO/DIGI.DRV"), "chosen");
    EXPECT_EQ(work.Read("DEMO/DIGI.SAV"), "installed");
    if (then == Then::Save) {
      HoldTakenDrivers();
      ForgetTakenDrivers();
    }
    RunEndingSignalRoutines();
    EXPECT_EQ(work.Read("DEMO/DIGI.DRV"), then == Then::Save ? "chosen" : "installed");
    EXPECT_FALSE(work.Exists("DEMO/DIGI.SAV"));
    EXPECT_EQ(work.Read("START/DIGI.DRV"), "chosen");
  }
}

// A destination another setup holds (one started there, or installing into
// it) is refused with a notice and asked again; the one taken stays locked
// after the flow, until the program ends and has saved there.
TEST_F(RunInstallTest, ADestinationInUseIsAskedAgainAndTheOneTakenIsHeld) {
  work.Dir("START");
  work.Dir("DEMO");
  ASSERT_EQ(ChangeDir("C:\\START"), 0);
  const int other = open(work.Path("DEMO").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  keys.Add({Key::Enter, Key::Enter, Key::Delete});
  keys.AddText("C:\\OTHER\r");
  keys.Add({'Y', Key::Enter});
  ::testing::internal::CaptureStderr();
  EXPECT_NE(RunInstall(), 0);
  const std::string error = ::testing::internal::GetCapturedStderr();
  close(other);
  ASSERT_GE(keys.seen.size(), 2u);
  EXPECT_EQ(BoxRow(keys.seen[1], 20), "Another setup is running in this directory.");
  EXPECT_EQ(error, "setup: setup is already running in " + work.Path("DEMO") + "\n");
  EXPECT_EQ(CurrentDir(), "C:\\OTHER");
  EXPECT_FALSE(work.Exists("DEMO/SETUP.BAT"));
  EXPECT_TRUE(work.Exists("OTHER/SETUP.BAT"));
  const int probe = open(work.Path("OTHER").c_str(), O_RDONLY | O_DIRECTORY);
  EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0) << "held by the install";
  ReleaseDestinationLock();
  EXPECT_EQ(flock(probe, LOCK_EX | LOCK_NB), 0);
  close(probe);
}

TEST_F(RunInstallTest, AnAbandonedFlowPutsTheDriveAndDirectoryBack) {
  work.Dir("START");
  // The product's program in the default destination is what makes the second answer end in the
  // "already installed" message.
  work.Write("DEMO/DEMO.EXE", "MZ");
  ASSERT_EQ(ChangeDir("C:\\START"), 0);
  // N to the new directory asks again; the next answer finds the product.
  keys.Add(Key::Delete);
  // The \r at the end is the Enter that accepts the typed path.
  keys.AddText("C:\\NEW\\X\r");
  keys.Add({'N', Key::Enter, Key::Enter});
  EXPECT_EQ(RunInstall(), 0);
  // One screen for each key: Delete, eight characters of the path, its Enter and N make 11, so
  // index 11 is the window shown again and index 12 the message that the product is installed.
  ASSERT_EQ(keys.seen.size(), 13u);
  EXPECT_EQ(Field(keys.seen[11]), "C:\\DEMO") << "the window again, with the default";
  EXPECT_NE(WindowText(keys.seen[12], 10, 13, 8).find("is already installed"), std::string::npos);
  EXPECT_EQ(CurrentDir(), "C:\\START");
  // The directory was refused with N, so no part of the path may have been created.
  EXPECT_FALSE(work.Exists("NEW"));
  EXPECT_FALSE(work.Exists("DEMO/SETUP.BAT"));

  // A SETUP.CFG that is not there ends the flow before the window.
  medium.Clear();
  keys.seen.clear();
  keys.Add(Key::Enter);
  EXPECT_EQ(RunInstall(), 0);
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_EQ(BoxRow(keys.seen[0], 20), "ERROR:  Couldn't find SETUP.CFG.");
  EXPECT_EQ(CurrentDir(), "C:\\START");
}

TEST_F(RunInstallTest, AFailedBatchFileStillCopiesTheAddedFiles) {
  work.Dir("DEMO/DEMO.BAT");           // cannot be created as a file
  work.Write("DIGI.DRV", "driver");    // chosen before, in the start directory
  keys.Add({Key::Enter, Key::Enter});  // the default, then the batch-file error
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunInstall(), 0);
  ::testing::internal::GetCapturedStderr();
  // The batch-file error is the last screen; the message that the product has been installed does
  // not follow it.
  ASSERT_EQ(keys.seen.size(), 2u);
  EXPECT_EQ(BoxRow(keys.seen[1], 20), "Error:  Couldn't write batch file to destination drive.");
  EXPECT_EQ(work.Read("DEMO/README.TXT"), "read me");
  EXPECT_FALSE(work.Exists("DEMO/DIGI.DRV")) << "taken along by a completed install only";
  // The run began in the root of C:, and an install that fails goes back there instead of staying
  // in the destination.
  EXPECT_EQ(CurrentDir(), "C:\\");
}

TEST_F(RunInstallTest, TheSpaceWarningEndsTheProgramInTheStartDirectory) {
  // Replaces the file from SetUp. DiskSpace counts units of 1024 bytes: 4000000 * 1024 =
  // 4096000000, which is more than a signed 32-bit number can hold, so the message also shows that
  // the product did not overflow.
  medium.Write("SETUP.CFG", CfgText({"[SETUP]", "InFileRoot=DEMO", "Ver=1", "VolumeNames=DEMO",
                                     "DiskSpace=4000000"}));
  work.Dir("START");
  ASSERT_EQ(ChangeDir("C:\\START"), 0);
  ExitHook = RecordExit;
  exitDirectory.clear();
  keys.Add({Key::Enter, Key::Enter});
  // The exception leaves RunInstall from the middle, so the start directory must be current again
  // before the exit hook runs.
  EXPECT_THROW(RunInstall(), ProgramExited);
  EXPECT_EQ(exitDirectory, "C:\\START");
  // The warning comes straight after the path is accepted, before any question about creating the
  // directory.
  ASSERT_EQ(keys.seen.size(), 2u);
  EXPECT_NE(
      WindowText(keys.seen[1], 10, 13, 8).find("You will need at least 4096000000 bytes free."),
      std::string::npos);
}

TEST_F(RunInstallTest, TheProgramsDirectoryFromArgumentZero) {
  work.Dir("WORK");
  medium.Dir("SUB");
  struct Case {
    const char* argument0;
    const char* directory;
  } cases[] = {
      {"D:\\SETUP.EXE", "D:\\"},
      {"D:\\PRODUCT\\SETUP.EXE", "D:\\PRODUCT\\"},
      {"D:\\PRODUCT\\INSTALL.EXE", "D:\\PRODUCT\\"},  // another name: its directory
      {"D:\\MYSETUP.EXE", "D:\\"},
      {"SETUP.EXE", "C:\\WORK\\"},   // no path: the current directory
      {"D:SETUP.EXE", "D:\\SUB\\"},  // the current directory of D:
  };
  // Each drive keeps its own current directory. D: is set first and C: last, so that C: is the
  // current drive for the argument without a drive, while D:SETUP.EXE still finds SUB.
  ASSERT_EQ(ChangeDir("D:\\SUB"), 0);
  ASSERT_EQ(ChangeDir("C:\\WORK"), 0);
  for (const auto& c : cases) {
    installtest::SetCommandLine({c.argument0});
    EXPECT_EQ(SetSourceDir(), 1) << c.argument0;
    // The directory ends in a backslash in every case, so a file name can be put straight after
    // it.
    EXPECT_STREQ(SourceDir, c.directory) << c.argument0;
  }
  // Longer than SourceDir can hold: the flow says so and ends.
  const std::string deep = "D:\\" + std::string(8, 'A') + "\\" + std::string(8, 'B') + "\\" +
                           std::string(8, 'C') + "\\" + std::string(8, 'D') + "\\" +
                           std::string(8, 'E') + "\\" + std::string(8, 'F') + "\\" +
                           std::string(8, 'G') + "\\SETUP.EXE";
  medium.Write("AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/SETUP.CFG",
               CfgText({"[SETUP]", "InFileRoot=DEMO", "Ver=1", "VolumeNames=DEMO", "DiskSpace=1"}));
  installtest::SetCommandLine({deep.c_str()});
  EXPECT_EQ(SetSourceDir(), 0);
  keys.Add(Key::Enter);
  EXPECT_EQ(RunInstall(), 0);
  // The notice is the only screen: the destination window was not reached.
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_EQ(BoxRow(keys.seen[0], 20), "ERROR:  The program's directory path is too long.");
}

}  // namespace
