// The installed sound driver through faults, on the demo medium: a signal
// that ends setup in a picker, in a terminal and in a replay; a backup left
// by a run killed outright; a file-size limit in a replay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "demo/medium_data.h"
#include "tests/e2e/demo_medium.h"
#include "tests/e2e/piped_run.h"
#include "tests/e2e/typed_keys.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

constexpr int kWait = 15000;
constexpr int kLineWidth = 70;

// SETUP.DAT of a run that chose the 8-bit card at 220h, IRQ 5, DMA 1.
std::string SetupDatWithEightBitCard() {
  const int words[16] = {
      -2, demo::kInputItems[0], demo::kMemItems[0], 1, 0, -2, -2, 0x220, 5, 1, 0, 0, 0, 1, 1, 0};
  std::string bytes;
  for (int w : words) {
    bytes += static_cast<char>(w & 0xFF);
    bytes += static_cast<char>((w >> 8) & 0xFF);
  }
  return bytes;
}

std::string MenuLine(const std::string& label, const std::string& selection) {
  std::string line = label + std::string(kLineWidth - label.size(), ' ');
  line.replace(kLineWidth - selection.size(), selection.size(), selection);
  return line;
}

class DriverFaults : public DemoMediumTest {
 protected:
  void SetUp() override {
    DemoMediumTest::SetUp();
    eightBit_ = medium_.Read("DSND8.DRV");
    sixteenBit_ = medium_.Read("DSND16.DRV");
    work_.Write("DIGI.DRV", eightBit_);
    work_.Write("SETUP.DAT", SetupDatWithEightBitCard());
  }
  // The 8-bit card's driver in place, as the saved selections name it, and
  // nothing left beside it.
  void ExpectEightBitCardKept() {
    EXPECT_EQ(work_.Read("DIGI.DRV"), eightBit_);
    EXPECT_EQ(work_.Read("SETUP.DAT"), SetupDatWithEightBitCard());
    for (const char* left : {"DIGI.OLD", "DIGI.SAV", "DIGI.DR$", "DIGI.OL$"})
      EXPECT_FALSE(work_.Exists(left)) << left;
  }

  // In a terminal run, the port menu of the 16-bit card chosen over the
  // 8-bit one: the new driver in place, the old one backed up.
  void OpenNewCardsPortMenu(PtySession& s) {
    ASSERT_TRUE(s.WaitForText(MenuLine("Sound (Digital) Device", "8-bit Sound Card"), kWait))
        << s.ScreenText();
    s.SendKeys(kHome);
    for (int i = 1; i < 4; ++i) s.SendKeys(kDown);
    s.SendKeys(kEnter);
    ASSERT_TRUE(s.WaitForText(" Select Sound (Digital) Device ", kWait)) << s.ScreenText();
    s.SendKeys(kDown);
    s.SendKeys(kEnter);
    ASSERT_TRUE(s.WaitForText(" Select the sound (digital) port ", kWait)) << s.ScreenText();
    ASSERT_EQ(work_.Read("DIGI.DRV"), sixteenBit_);
  }

  std::string eightBit_;
  std::string sixteenBit_;
};

TEST_F(DriverFaults, AnEndingSignalInAPickerPutsTheOldDriverBack) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    PtySession s(SetupOptions());
    OpenNewCardsPortMenu(s);
    s.Signal(sig);
    const auto exit = s.WaitExit(kWait);
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->signaled);
    EXPECT_EQ(exit->signal, sig);
    ExpectEightBitCardKept();
  }
}

TEST_F(DriverFaults, LeavingWithoutSavingInAPickerPutsTheOldDriverBack) {
  // Esc in the notice of a terminal grown too small ends setup unsaved.
  PtySession s(SetupOptions());
  OpenNewCardsPortMenu(s);
  s.Resize(20, 60);
  ASSERT_TRUE(s.WaitForText("Please enlarge the terminal", kWait)) << s.ScreenText();
  s.SendKeys(kEsc);
  const auto exit = s.WaitExit(kWait);
  ASSERT_TRUE(exit.has_value());
  EXPECT_FALSE(exit->signaled);
  EXPECT_EQ(exit->code, 130);
  ExpectEightBitCardKept();
}

TEST_F(DriverFaults, APickNotSavedIsUndoneByASignalAndKeptByLeaving) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "leaving" : "SIGHUP");
    work_.Write("DIGI.DRV", eightBit_);
    work_.Write("SETUP.DAT", SetupDatWithEightBitCard());
    PtySession s(SetupOptions());
    OpenNewCardsPortMenu(s);
    s.SendKeys(kDown);  // 240h, then IRQ 5 and DMA 1 as saved
    s.SendKeys(kEnter);
    s.SendKeys(kEnter);
    s.SendKeys(kEnter);
    ASSERT_TRUE(
        s.WaitForText(MenuLine("Sound (Digital) Device", "16-bit Stereo Sound Card"), kWait))
        << s.ScreenText();
    if (leave) {
      s.SendKeys(kEsc);
      ASSERT_TRUE(s.WaitForText("(Y or N)", kWait)) << s.ScreenText();
      s.SendKeys("y");
    } else {
      s.Signal(SIGHUP);
    }
    const auto exit = s.WaitExit(kWait);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->signaled, !leave);
    if (leave) {
      EXPECT_EQ(work_.Read("DIGI.DRV"), sixteenBit_);
      EXPECT_NE(work_.Read("SETUP.DAT"), SetupDatWithEightBitCard());
      for (const char* left : {"DIGI.OLD", "DIGI.SAV"}) EXPECT_FALSE(work_.Exists(left)) << left;
    } else {
      ExpectEightBitCardKept();
    }
  }
}

TEST_F(DriverFaults, ABackupLeftByARunKilledOutrightIsTheDriverAgain) {
  // Killed in the port menu of the 16-bit card: its driver in place, the
  // 8-bit card's as the backup, the selections still naming the 8-bit card.
  work_.Write("DIGI.DRV", sixteenBit_);
  work_.Write("DIGI.OLD", eightBit_);
  PtySession s(SetupOptions());
  EXPECT_TRUE(s.WaitForText(MenuLine("Sound (Digital) Device", "8-bit Sound Card"), kWait))
      << s.ScreenText();
  ExpectEightBitCardKept();
}

// setup replaying answers, its output thrown away, until ended.
class Spawned {
 public:
  explicit Spawned(const std::vector<std::string>& args, const std::string& cwd) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Spawned() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  Spawned(const Spawned&) = delete;
  Spawned& operator=(const Spawned&) = delete;
  bool Started() const { return pid_ > 0; }
  void Signal(int sig) const { kill(pid_, sig); }
  int Wait() {
    if (status_ < 0) waitpid(pid_, &status_, 0);
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

TEST_F(DriverFaults, AnEndingSignalInAReplayedPickerPutsTheOldDriverBack) {
  // A driver large enough that its copy is still being written when the
  // signal comes (most of it a hole, so the medium costs no disk).
  const std::string big = medium_.Path("DSND16.DRV");
  std::filesystem::resize_file(big, 256u << 20);
  work_.Write("answers.txt",
              "choose Specify Hardware Configuration -> Sound (Digital) Device\n"
              "choose Select Sound (Digital) Device -> 16-bit Stereo Sound Card\n"
              "choose Select the sound (digital) port -> 240h\n");
  PtyOptions o = SetupOptions({"--answers", "answers.txt"});
  std::vector<std::string> args = {o.program};
  args.insert(args.end(), o.args.begin(), o.args.end());
  Spawned setup(args, o.cwd);
  ASSERT_TRUE(setup.Started());
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
  while (!work_.Exists("DIGI.DR$") && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_TRUE(work_.Exists("DIGI.DR$")) << "the new driver is being copied";
  setup.Signal(SIGTERM);
  const int status = setup.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << "ended before the signal: status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  ExpectEightBitCardKept();
}

TEST_F(DriverFaults, AFileSizeLimitInAReplayTakesTheErrorPath) {
  // TIDEPOOL.BAT is 46 bytes: one more than the limit.
  work_.Write(
      "answers.txt",
      "choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk\n"
      "type Please enter the Destination Drive and Path below: -> C:\\GAMES\\TIDEPOOL\n"
      "press \"GAMES\" directory doesn't exist -> Y\n"
      "press \"TIDEPOOL\" directory doesn't exist -> Y\n"
      "press Error:  Couldn't write batch file to destination drive. -> Enter\n"
      "press Specify Hardware Configuration -> Esc\n"
      "press A graphics mode has not been selected -> Y\n");
  const PtyOptions o = SetupOptions({"--answers", "answers.txt"});
  std::vector<std::string> args = {"--fsize=45", o.program};
  args.insert(args.end(), o.args.begin(), o.args.end());
  const PipedRun run = RunPiped("/usr/bin/prlimit", args, o.cwd, "", kWait);
  ASSERT_TRUE(run.finished);
  EXPECT_FALSE(run.signaled) << "signal " << run.code;
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("Couldn't write batch file to destination drive."), std::string::npos)
      << run.out;
  EXPECT_FALSE(work_.Exists("GAMES/TIDEPOOL/TIDEPOOL.BAT")) << "no torn batch file";
  EXPECT_TRUE(work_.Exists("SETUP.DAT"));
}

}  // namespace
