// The medium stays as it is: started from inside it (cd MEDIUM && setup),
// setup refuses before anything is drawn or written, unless the Install
// switch makes the destination current first; a medium inside a drive mapped
// writable takes the files as any folder of that drive does.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/demo_medium.h"
#include "tests/e2e/piped_run.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWait = 15000;

// A sound card chosen (its driver copied as DIGI.DRV) and Y on leaving.
const char kSoundAndLeave[] =
    "choose Specify Hardware Configuration -> Sound (Digital) Device\n"
    "choose Select Sound (Digital) Device -> 8-bit Sound Card\n"
    "choose Select the sound (digital) port -> 220h\n"
    "choose Select the sound (digital) IRQ -> IRQ 5\n"
    "press Specify Hardware Configuration -> Esc\n"
    "press A graphics mode has not been selected -> Y\n";

const char kInstallAndLeave[] =
    "type Please enter the Destination Drive and Path below: -> C:\\TIDEPOOL\n"
    "press \"TIDEPOOL\" directory doesn't exist -> Y\n"
    "press \"Tidepool Explorer\" has been installed. -> Enter\n"
    "press Specify Hardware Configuration -> Esc\n"
    "press A graphics mode has not been selected -> Y\n";

class ReadOnlyMedium : public DemoMediumTest {
 protected:
  PipedRun RunInMedium(const std::vector<std::string>& words, const std::string& answers) {
    std::vector<std::string> args = {"--answers", "-", "--drive", "C=" + work_.Path()};
    args.insert(args.end(), words.begin(), words.end());
    return RunPiped(SETUP_BIN, args, medium_.Path(), answers);
  }
};

TEST_F(ReadOnlyMedium, StartedInsideTheMediumItRefusesAndWritesNothing) {
  const auto before = HostFileTree(medium_.Path());
  // Found as the current directory, named by --medium, or mounted as a CD-ROM.
  const std::vector<std::vector<std::string>> ways = {
      {"NOINIT"},
      {"--medium", medium_.Path(), "NOINIT"},
      {"--cdrom", "D=" + medium_.Path(), "NOINIT"},
  };
  for (const auto& words : ways) {
    SCOPED_TRACE(::testing::PrintToString(words));
    const PipedRun run = RunInMedium(words, kSoundAndLeave);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, 2) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("setup: the current directory D:\\ (" + medium_.Path() +
                           ") is on a read-only drive"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("start it from a folder it may write to"), std::string::npos);
    EXPECT_EQ(HostFileTree(medium_.Path()), before);
  }
}

TEST_F(ReadOnlyMedium, InATerminalNothingIsDrawn) {
  PtyOptions options{SETUP_BIN, {"--drive", "C=" + work_.Path()}, medium_.Path()};
  PtySession session(options);
  const auto end = session.WaitExit(kWait);
  ASSERT_TRUE(end.has_value()) << session.ScreenText();
  EXPECT_EQ(end->code, 2);
  EXPECT_FALSE(session.AltScreen());
  // The rows run on into each other where the terminal wrapped the lines.
  std::string screen;
  for (int row = 0; row < session.Rows(); ++row) screen += session.RowText(row);
  EXPECT_NE(screen.find("is on a read-only drive"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Specify Hardware Configuration"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Setup Version"), std::string::npos) << screen;
}

TEST_F(ReadOnlyMedium, TheInstallSwitchInstallsAndSavesInTheDestination) {
  const auto before = HostFileTree(medium_.Path());
  const PipedRun run = RunInMedium({"Install", "NOINIT"}, kInstallAndLeave);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(work_.Exists("TIDEPOOL/SETUP.DAT")) << run.out;
  EXPECT_TRUE(work_.Exists("TIDEPOOL/CONFIG.DAT"));
  EXPECT_TRUE(work_.Exists("TIDEPOOL/TIDEPOOL.BAT"));
  EXPECT_EQ(HostFileTree(medium_.Path()), before);
}

TEST_F(ReadOnlyMedium, AnInstallNotCompletedHasNowhereToSave) {
  const auto before = HostFileTree(medium_.Path());
  const struct {
    const char* name;
    const char* answers;
  } cases[] = {
      // Leaving from inside the flow would save in the current directory.
      {"Esc and Y in the destination field",
       "press Please enter the Destination Drive and Path below: -> Esc\n"
       "press A graphics mode has not been selected -> Y\n"},
      // The flow given up: the main menu would follow, with nowhere to save.
      {"a destination that holds an installation",
       "type Please enter the Destination Drive and Path below: -> C:\\TIDEPOOL\n"
       "press \"Tidepool Explorer\" is already installed. -> Enter\n"},
  };
  work_.Write("TIDEPOOL/TIDEPOOL.EXE", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PipedRun run = RunInMedium({"Install", "NOINIT"}, c.answers);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, 2) << run.out << run.err;
    const std::string last = "ERROR:  The selections cannot be saved on a read-only drive.\n";
    ASSERT_GE(run.out.size(), last.size()) << run.out << run.err;
    EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last) << run.out;
    EXPECT_EQ(HostFileTree(medium_.Path()), before);
    EXPECT_FALSE(work_.Exists("TIDEPOOL/SETUP.DAT"));
  }
}

TEST_F(ReadOnlyMedium, AMediumInsideAWritableDriveTakesTheFiles) {
  TempDir disk("e2e-disk-");
  std::filesystem::copy(medium_.Path(), disk.Dir("PRODUCT"),
                        std::filesystem::copy_options::recursive);
  const PipedRun run =
      RunPiped(SETUP_BIN, {"--answers", "-", "--drive", "C=" + disk.Path(), "NOINIT"},
               disk.Path("PRODUCT"), kSoundAndLeave);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(disk.Read("PRODUCT/DIGI.DRV"), disk.Read("PRODUCT/DSND8.DRV"));
  EXPECT_TRUE(disk.Exists("PRODUCT/SETUP.DAT"));
}

}  // namespace
