// From a medium to a running product: setup started from an ordinary folder
// with nothing but the medium installs on the product's own drive C:, writes
// the emulator profile and says how to start it; the real emulator, headless,
// runs the profile and the medium's stand-in logs the card variables it was
// given and the directory it ran in. The profile is the way back in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/medium_data.h"
#include "tests/e2e/demo_medium.h"
#include "tests/e2e/dos_emulator.h"
#include "tests/e2e/piped_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kEmulatorWait = 120000;

std::string SoundPick(const char* card, const char* port, const char* irq, const char* dma) {
  std::string steps = "choose Specify Hardware Configuration -> Sound (Digital) Device\n";
  steps += std::string("choose Select Sound (Digital) Device -> ") + card + "\n";
  steps += std::string("choose Select the sound (digital) port -> ") + port + "\n";
  steps += std::string("choose Select the sound (digital) IRQ -> ") + irq + "\n";
  if (dma) steps += std::string("choose Select the sound (digital) DMA -> ") + dma + "\n";
  return steps;
}

// A music device whose driver names no synthesizer: no DMA menu.
std::string MusicPick(const char* device, const char* port, const char* irq) {
  std::string steps = "choose Specify Hardware Configuration -> Music (MIDI) Device\n";
  steps += std::string("choose Select Music (MIDI) Device -> ") + device + "\n";
  if (port) steps += std::string("choose Select the music (MIDI) driver port -> ") + port + "\n";
  if (irq) steps += std::string("choose Select the music (MIDI) IRQ -> ") + irq + "\n";
  return steps;
}

// The demo medium has no PRINTER.LST on drive C:, so the notice comes first.
const char kPrinterNotice[] = "press Printer setup disabled - missing PRINTER.LST file. -> Enter\n";
const char kLeave[] =
    "press Specify Hardware Configuration -> Esc\n"
    "press A graphics mode has not been selected -> Y\n";

std::string Install(const std::string& destination) {
  const std::string last = destination.substr(destination.rfind('\\') + 1);
  return std::string(
             "choose Specify Hardware Configuration -> Install Tidepool Explorer on the "
             "hard disk\n") +
         "type Please enter the Destination Drive and Path below: -> " + destination + "\n" +
         "press \"" + last + "\" directory doesn't exist -> Y\n" +
         "press \"Tidepool Explorer\" has been installed. -> Enter\n";
}

class Profile : public DemoMediumTest {
 protected:
  // setup from the folder `from` with the demo medium and the options, the
  // steps given as answers on standard input.
  PipedRun Setup(const std::string& from, std::vector<std::string> options,
                 const std::string& steps) {
    options.insert(options.end(), {"--answers", "-", "NOINIT"});
    return RunPiped(SETUP_BIN, options, from, steps, 60000,
                    {{"HOME", home_.Path()},
                     {"XDG_CONFIG_HOME", home_.Path(".config")},
                     {"XDG_DATA_HOME", home_.Path(".local/share")}});
  }
  std::vector<std::string> Medium() const { return {"--medium", medium_.Path()}; }

  std::string DriveC() const { return home_.Path(".local/share/dos-setup/TIDEPOOL"); }
  std::string ProfileFile() const { return home_.Path(".config/dos-setup/TIDEPOOL.conf"); }

  // Runs the profile in the emulator and gives what the product's stand-in
  // logged on C:.
  std::string RunProfile() {
    std::filesystem::remove(DriveC() + "/" + demo::kStartLog);
    const DosEmulatorRun run = RunDosEmulatorOn({ProfileFile()}, kEmulatorWait);
    EXPECT_TRUE(run.started) << "dosbox could not be started; scripts/install-deps installs it\n"
                             << run.output;
    EXPECT_TRUE(run.finished) << "dosbox did not end: the profile does not end with exit\n"
                              << run.output;
    return ReadHostFile(DriveC() + "/" + demo::kStartLog);
  }

  TempDir home_{"e2e-home-"};
  TempDir start_{"e2e-start-"};  // an ordinary folder on no drive
};

TEST_F(Profile, AnInstallFromAnyFolderEndsWithTheCommandThatRunsTheProductOnItsCard) {
  const PipedRun run = Setup(
      start_.Path(), Medium(),
      kPrinterNotice + SoundPick("16-bit Stereo Sound Card", "240h", "IRQ 10", "DMA Channel 7") +
          MusicPick("General MIDI device", "330h", "IRQ 9") + Install("C:\\TIDEPOOL") + kLeave);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(ReadHostFile(ProfileFile())
                .find("\n[midi]\n# MGENMIDI.DRV drives the emulated MPU-401 at 330h.\n"
                      "mpu401=intelligent\n"),
            std::string::npos)
      << ReadHostFile(ProfileFile());
  // Nothing is written into the folder setup was started from.
  EXPECT_TRUE(std::filesystem::is_empty(start_.Path()));
  EXPECT_EQ(ReadHostFile(DriveC() + "/TIDEPOOL/SETUP.DAT").size(), 32u);
  // The closing lines come last.
  const std::string closing = "Tidepool Explorer is installed in C:\\TIDEPOOL (" + DriveC() +
                              "/TIDEPOOL).\nStart it with: dosbox -conf " + ProfileFile() + "\n";
  ASSERT_GE(run.out.size(), closing.size());
  EXPECT_EQ(run.out.substr(run.out.size() - closing.size()), closing) << run.out;

  EXPECT_EQ(RunProfile(), "TIDEPOOL\r\nC:\\TIDEPOOL\r\nBLASTER=A240 I10 D1 H7 T6\r\nULTRASND=\r\n");
}

TEST_F(Profile, TheProfileIsTheWayBackInAndFollowsTheChange) {
  ASSERT_EQ(Setup(start_.Path(), Medium(),
                  kPrinterNotice +
                      SoundPick("16-bit Stereo Sound Card", "220h", "IRQ 5", "DMA Channel 1") +
                      Install("C:\\TIDEPOOL") + kLeave)
                .code,
            0);
  const std::string before = ReadHostFile(DriveC() + "/TIDEPOOL/SETUP.DAT");
  // From another folder, the profile alone: the wavetable card (an UltraSound).
  TempDir elsewhere("e2e-elsewhere-");
  const PipedRun run =
      Setup(elsewhere.Path(), {"--profile", ProfileFile()},
            kPrinterNotice + SoundPick("Wavetable Sound Card", "240h", "IRQ 11", "DMA Channel 3") +
                MusicPick("MT-32/LAPC-1 or compatible", nullptr, nullptr) + kLeave);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // Its first line is the General MIDI driver's too: the copy's bytes tell
  // which driver it is.
  EXPECT_NE(ReadHostFile(ProfileFile()).find("\n# MMT32.DRV drives the emulated MPU-401"),
            std::string::npos)
      << ReadHostFile(ProfileFile());
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
  // Saved in the destination, where the product reads them.
  EXPECT_NE(ReadHostFile(DriveC() + "/TIDEPOOL/SETUP.DAT"), before);
  EXPECT_EQ(RunProfile(), "TIDEPOOL\r\nC:\\TIDEPOOL\r\nBLASTER=\r\nULTRASND=240,3,3,11,11\r\n");
}

TEST_F(Profile, ASettingTheEmulatorCannotGiveIsLeftToItAndNamed) {
  // The 8-bit card at 210h and IRQ 2: the emulated card has no 210h, and
  // IRQ 2 reaches an AT as IRQ 9.
  const std::string steps = kPrinterNotice +
                            SoundPick("8-bit Sound Card", "210h", "IRQ 2", nullptr) +
                            Install("C:\\TIDEPOOL") + kLeave;
  PipedRun run = Setup(start_.Path(), Medium(), steps);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("\nThe emulator cannot give the sound driver DSND8.DRV port 210h: choose "
                         "220h, 240h, 260h, 280h, 2a0h, 2c0h, 2e0h or 300h in Sound (Digital) "
                         "Device.\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(RunProfile(), "TIDEPOOL\r\nC:\\TIDEPOOL\r\nBLASTER=A220 I9 D1 T2\r\nULTRASND=\r\n");

  // A second install of the product replaces its profile and says so.
  run = Setup(start_.Path(), Medium(), kPrinterNotice + Install("C:\\TP2") + kLeave);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("The profile of the earlier install, " + ProfileFile() + ", is replaced."),
            std::string::npos)
      << run.out;
  EXPECT_NE(ReadHostFile(ProfileFile()).find("\ncd \\TP2\n"), std::string::npos);
}

TEST_F(Profile, ACardDriverFromTheMakersDiskIsNamedByItsCardList) {
  TempDir floppy("e2e-floppy-");
  std::filesystem::copy(medium_.Path("MAKERDSK"), floppy.Path(),
                        std::filesystem::copy_options::recursive);
  std::vector<std::string> options = Medium();
  options.insert(options.end(), {"--floppy", "A=" + floppy.Path() + ",ro"});
  const std::string card =
      "choose Specify Hardware Configuration -> Music (MIDI) Device\n"
      "choose Select Music (MIDI) Device -> External synthesizer on a MIDI interface card\n"
      "choose Select the MIDI interface card -> Serial MIDI Interface\n"
      "type Enter the path of the file MCARDSER.DRV below: -> A\n"
      "press Insert the manufacturer's disk for this MIDI interface card into drive A. -> Enter\n"
      "choose Select the music (MIDI) driver port -> COM2\n"
      "choose Select the music (MIDI) IRQ -> IRQ 4\n";
  const PipedRun run =
      Setup(start_.Path(), options, kPrinterNotice + card + Install("C:\\TIDEPOOL") + kLeave);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  const std::string profile = ReadHostFile(ProfileFile());
  EXPECT_NE(profile.find("\n# MCARDSER.DRV drives no card the emulator offers.\nmpu401=none\n"),
            std::string::npos)
      << profile;
  // The floppy is mounted as a floppy, and said to be write-protected in setup only.
  EXPECT_NE(profile.find("\n# Drive A: is write-protected in setup; the emulator's floppy "
                         "cannot be write-protected.\nmount A \"" +
                         floppy.Path() + "\" -t floppy\n"),
            std::string::npos)
      << profile;
}

TEST_F(Profile, AProfileThatCannotBeWrittenIsToldAndTheInstallStands) {
  // The profile's folder cannot be made: a file holds its place.
  home_.Write(".config", "not a folder");
  const PipedRun run =
      Setup(start_.Path(), Medium(), kPrinterNotice + Install("C:\\TIDEPOOL") + kLeave);
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.err.find("setup: the emulator profile is not written: cannot make " +
                         home_.Path(".config/dos-setup")),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find("Start it with"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(DriveC() + "/TIDEPOOL/TIDEPOOL.BAT"));
}

TEST_F(Profile, AFileThatIsNoProfileIsRefusedBeforeAnythingIsWritten) {
  start_.Write("mine.conf", "[sdl]\nfullscreen=true\n");
  const PipedRun run =
      Setup(start_.Path(), {"--profile", start_.Path("mine.conf"), "--medium", medium_.Path()},
            kPrinterNotice + Install("C:\\TIDEPOOL") + kLeave);
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("is not a profile setup wrote"), std::string::npos) << run.err;
  EXPECT_EQ(start_.Read("mine.conf"), "[sdl]\nfullscreen=true\n");
  EXPECT_FALSE(std::filesystem::exists(DriveC()));
}

}  // namespace
