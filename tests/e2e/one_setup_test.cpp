// One setup per work directory: a second one, with a terminal or replaying
// answers, says so and ends with status 2 without touching a file; a run
// killed outright leaves no lock behind.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/demo_medium.h"
#include "tests/e2e/piped_run.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWait = 15000;
constexpr const char* kMainTitle = " Specify Hardware Configuration ";
// Esc asks to leave, and with no graphics mode chosen the warning comes with the question; Y then
// saves and ends.
const char kLeave[] =
    "press Specify Hardware Configuration -> Esc\n"
    "press A graphics mode has not been selected -> Y\n";

// Every entry under dir, directories too, with the bytes of the files.
std::map<std::string, std::string> Tree(const std::string& dir) {
  // A map sorts by name, so two trees compare equal whatever order the directory iterator gives.
  std::map<std::string, std::string> entries;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = std::filesystem::relative(e.path(), dir).string();
    // The marker lets an empty directory that appears or vanishes change the result too.
    entries[name] = e.is_regular_file() ? ReadHostFile(e.path().string()) : "(directory)";
  }
  return entries;
}

class OneSetup : public DemoMediumTest {
 protected:
  PipedRun Second(const std::string& input) {
    const PtyOptions o = SetupOptions({"--answers", "-"});
    return RunPiped(o.program, o.args, o.cwd, input, kWait);
  }
  void ExpectRefused(const PipedRun& run) {
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.signaled);
    EXPECT_EQ(run.code, 2);
    // The message names the directory with symbolic links resolved, so the expected path is made
    // canonical as well.
    const std::string dir = std::filesystem::canonical(work_.Path()).string();
    EXPECT_EQ(run.err, "setup: setup is already running in " + dir + "\n");
    EXPECT_EQ(run.out, "");
  }
};

TEST_F(OneSetup, ASecondSetupInTheDirectoryIsRefusedUntouched) {
  PtySession first(SetupOptions());
  ASSERT_TRUE(first.WaitForText(kMainTitle, kWait)) << first.ScreenText();
  // Taken once the first menu is up, so that what the first setup writes while starting does not
  // count as a change.
  const auto before = Tree(work_.Path());

  ExpectRefused(Second(kLeave));

  // No key is sent: the second setup must end by itself, before it switches to the alternate
  // screen.
  PtySession terminal(SetupOptions());
  const auto exit = terminal.WaitExit(kWait);
  ASSERT_TRUE(exit.has_value());
  EXPECT_FALSE(exit->signaled);
  EXPECT_EQ(exit->code, 2);
  EXPECT_FALSE(terminal.AltScreen()) << "nothing drawn";
  EXPECT_NE(terminal.ScreenText().find("setup is already running in"), std::string::npos);

  EXPECT_EQ(Tree(work_.Path()), before);
  EXPECT_TRUE(first.Running());
}

TEST_F(OneSetup, AKilledRunLeavesNoLock) {
  {
    PtySession first(SetupOptions());
    ASSERT_TRUE(first.WaitForText(kMainTitle, kWait)) << first.ScreenText();
    // SIGKILL cannot be caught, so setup gets no chance to tidy up; the checks below make sure
    // that the signal, not an ordinary exit, ended it.
    first.Signal(SIGKILL);
    const auto exit = first.WaitExit(kWait);
    ASSERT_TRUE(exit.has_value());
    ASSERT_TRUE(exit->signaled);
  }
  // Code 0 here, where a held directory would give 2, shows that the lock went with the killed
  // process.
  const PipedRun after = Second(kLeave);
  ASSERT_TRUE(after.finished);
  EXPECT_EQ(after.code, 0) << after.err;
  EXPECT_TRUE(work_.Exists("SETUP.DAT"));
}

TEST_F(OneSetup, SetupsInOtherDirectoriesRunSideBySide) {
  PtySession first(SetupOptions());
  ASSERT_TRUE(first.WaitForText(kMainTitle, kWait)) << first.ScreenText();
  TempDir other{"e2e-other-"};
  // Without the list setup opens with a notice about the missing file, for which kLeave has no
  // answer.
  std::filesystem::copy_file(DemoMedium() / "PRINTER.LST", other.Path("PRINTER.LST"));
  PtyOptions o = SetupOptions({"--answers", "-"});
  // Points drive C: at the other directory. The index relies on the order in which SetupOptions
  // lists its arguments, so a change there must be followed here.
  o.args[5] = "C=" + other.Path();
  const PipedRun run = RunPiped(o.program, o.args, other.Path(), kLeave, kWait);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(other.Exists("SETUP.DAT"));
}

// Two runs started in two folders of one drive cannot install into one
// destination: the destination a setup holds (here one started in it) is
// refused to the other, which is asked again and installs elsewhere, leaving
// the held folder as it was.
TEST_F(OneSetup, ADestinationAnotherSetupHoldsIsAskedAgain) {
  std::filesystem::create_directory(work_.Path("TIDEPOOL"));
  std::filesystem::copy_file(DemoMedium() / "PRINTER.LST", work_.Path("TIDEPOOL/PRINTER.LST"));
  PtyOptions inDestination = SetupOptions();
  // The first setup holds TIDEPOOL, not the work directory above it, so the second can start there
  // and meets the lock only when it installs.
  inDestination.cwd = work_.Path("TIDEPOOL");
  PtySession first(inDestination);
  ASSERT_TRUE(first.WaitForText(kMainTitle, kWait)) << first.ScreenText();
  const auto before = Tree(work_.Path("TIDEPOOL"));

  const PipedRun second = Second(
      "choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk\n"
      "type Please enter the Destination Drive and Path below: -> C:\\TIDEPOOL\n"
      "press Another setup is running in this directory. -> Enter\n"
      "type Please enter the Destination Drive and Path below: -> C:\\OTHER\n"
      "press \"OTHER\" directory doesn't exist -> Y\n"
      "press \"Tidepool Explorer\" has been installed. -> Enter\n" +
      std::string(kLeave));
  ASSERT_TRUE(second.finished);
  EXPECT_EQ(second.code, 0) << second.err;
  const std::string held = std::filesystem::canonical(work_.Path("TIDEPOOL")).string();
  // Searched for, not compared whole: this run goes on after the refusal and may write more to
  // standard error.
  EXPECT_NE(second.err.find("setup: setup is already running in " + held + "\n"), std::string::npos)
      << second.err;
  EXPECT_EQ(Tree(work_.Path("TIDEPOOL")), before);
  EXPECT_TRUE(work_.Exists("OTHER/SETUP.DAT"));
  EXPECT_TRUE(work_.Exists("OTHER/TIDEPOOL.BAT"));
  EXPECT_TRUE(first.Running());
}

}  // namespace
