// setup on a CD image of the demo medium: the image the build makes
// (build/demo-medium.iso), an image made here by xorriso and a MODE1/2352
// track behind a CUE sheet. Given by --cdrom alone, the medium is found in
// it; a replayed run (drivers from the medium and from a folder of its
// drive, a preset, an install with its AddFiles) writes byte for byte what
// the same run on the folder writes; --check reads the image as it reads the
// folder, and the DOS emulator starts the installed program from the same
// image; a damaged image ends setup and --check with one line and status 2
// before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/medium_data.h"
#include "tests/e2e/demo_medium.h"
#include "tests/e2e/dos_emulator.h"
#include "tests/e2e/piped_run.h"
#include "tests/support/disc_images.h"
#include "tests/support/temp_dir.h"

namespace {

// Where the build leaves the demo medium's image.
std::string DemoImage() { return DemoMedium().string() + ".iso"; }

const char kSteps[] =
    "choose Specify Hardware Configuration -> Sound (Digital) Device\n"
    "choose Select Sound (Digital) Device -> 16-bit Stereo Sound Card\n"
    "choose Select the sound (digital) port -> 240h\n"
    "choose Select the sound (digital) IRQ -> IRQ 10\n"
    "choose Select the sound (digital) DMA -> DMA Channel 7\n"
    "choose Specify Hardware Configuration -> Music (MIDI) Device\n"
    "choose Select Music (MIDI) Device -> Wavetable Synthesizer Card\n"
    "choose Select the music (MIDI) driver port -> 220h\n"
    "choose Select the music (MIDI) IRQ -> IRQ 5 (Default)\n"
    "choose Select the music (MIDI) DMA -> DMA Channel 0\n"
    "choose Specify Hardware Configuration -> Music (MIDI) Device\n"
    "choose Select Music (MIDI) Device -> External synthesizer on a MIDI interface card\n"
    "choose Select the MIDI interface card -> Serial MIDI Interface\n"
    "type Enter the path of the file MCARDSER.DRV below: -> D:\\MAKERDSK\n"
    "choose Select the music (MIDI) driver port -> COM3\n"
    "choose Select the music (MIDI) IRQ -> IRQ 4\n"
    "choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk\n"
    "type Please enter the Destination Drive and Path below: -> C:\\GAMES\\TIDEPOOL\n"
    "press \"GAMES\" directory doesn't exist -> Y\n"
    "press \"TIDEPOOL\" directory doesn't exist -> Y\n"
    "press \"Tidepool Explorer\" has been installed. -> Enter\n"
    "press Specify Hardware Configuration -> Esc\n"
    "press A graphics mode has not been selected -> Y\n";

class DiscImage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(DemoImage())) << "build the demo-medium target first";
  }
  // The replay with the medium on --cdrom D= alone, in a fresh work folder
  // (drive C:) holding the medium's printer list.
  PipedRun Install(const std::string& medium, const TempDir& work,
                   const std::vector<std::string>& more = {}) const {
    std::filesystem::copy_file(DemoMedium() / "PRINTER.LST", work.Path("PRINTER.LST"));
    std::vector<std::string> args = {"--answers",   "-",       "--cdrom",
                                     "D=" + medium, "--drive", "C=" + work.Path()};
    args.insert(args.end(), more.begin(), more.end());
    return RunPiped(SETUP_BIN, args, work.Path(), kSteps);
  }
  // The replay's steps and screens, without the closing lines that name the
  // run's own folders.
  static std::string Steps(const std::string& out) {
    return out.substr(0, out.find("Tidepool Explorer is installed in "));
  }
  TempDir images_{"e2e-images-"};
};

TEST_F(DiscImage, AnInstallFromAnImageWritesWhatAnInstallFromItsFolderWrites) {
  TempDir fromFolder("e2e-folder-");
  const PipedRun folderRun = Install(DemoMedium().string(), fromFolder);
  ASSERT_TRUE(folderRun.finished);
  ASSERT_EQ(folderRun.code, 0) << folderRun.err;
  const auto expected = HostFileTree(fromFolder.Path());
  ASSERT_TRUE(expected.count("GAMES/TIDEPOOL/DATA/TIDEPOOL.DAT") && expected.count("MIDI.DRV") &&
              expected.count("GAMES/TIDEPOOL/PRESETS.DEF"));
  EXPECT_EQ(expected.at("MIDI.DRV"),
            ReadHostFile((DemoMedium() / "MAKERDSK/MCARDSER.DRV").string()));

  ASSERT_TRUE(testsupport::MakeIso(testsupport::IsoMaker::Xorriso, DemoMedium().string(),
                                   images_.Path("xorriso.iso")));
  images_.Write("DEMO.BIN",
                testsupport::RawTrack(ReadHostFile(DemoImage()), testsupport::kMode1Raw));
  images_.Write("demo.cue", testsupport::CueSheet("DEMO.BIN", testsupport::kMode1Raw));
  for (const std::string& image :
       {DemoImage(), images_.Path("xorriso.iso"), images_.Path("demo.cue")}) {
    SCOPED_TRACE(image);
    TempDir work("e2e-image-");
    const PipedRun run = Install(image, work);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, folderRun.err);
    EXPECT_EQ(Steps(run.out), Steps(folderRun.out));
    EXPECT_NE(run.out.find("installed in C:\\GAMES\\TIDEPOOL (" + work.Path() + "/GAMES/TIDEPOOL)"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(HostFileTree(work.Path()) == expected);
  }
}

// The profile the install writes mounts the same image at the same letter
// (imgmount), and the real emulator starts the installed product from it in
// the destination; setup takes the image back from the profile.
TEST_F(DiscImage, TheProfileMountsTheSameImageInTheEmulator) {
  TempDir work("e2e-image-");
  const std::string profile = images_.Path("TIDEPOOL.conf");
  const PipedRun install = Install(DemoImage(), work, {"--profile", profile});
  ASSERT_TRUE(install.finished);
  ASSERT_EQ(install.code, 0) << install.err;
  const std::string text = ReadHostFile(profile);
  EXPECT_NE(text.find("\nimgmount D \"" + DemoImage() + "\" -t iso\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n# setup: drive D cdimage rw " + DemoImage() + "\n"), std::string::npos)
      << text;

  const DosEmulatorRun run = RunDosEmulatorOn({profile}, 120000);
  ASSERT_TRUE(run.started) << run.output;
  ASSERT_TRUE(run.finished) << run.output;
  EXPECT_EQ(work.Read(demo::kStartLog).rfind("TIDEPOOL\r\nC:\\GAMES\\TIDEPOOL\r\n", 0), 0u)
      << work.Read(demo::kStartLog) << run.output;

  // Back in through the profile alone: its drives, the image among them
  // (the install brought PRINTER.LST, so no printer notice comes first).
  const PipedRun again = RunPiped(SETUP_BIN, {"--profile", profile, "--answers", "-"}, work.Path(),
                                  "press Specify Hardware Configuration -> Esc\n"
                                  "press A graphics mode has not been selected -> Y\n");
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.code, 0) << again.err;
}

TEST_F(DiscImage, CheckReadsAnImageAsItReadsTheFolder) {
  const PipedRun folder =
      RunPiped(SETUP_BIN, {"--check", DemoMedium().string()}, images_.Path(), "");
  const PipedRun image = RunPiped(SETUP_BIN, {"--check", DemoImage()}, images_.Path(), "");
  ASSERT_TRUE(folder.finished && image.finished);
  EXPECT_EQ(image.code, folder.code);
  EXPECT_EQ(image.code, 1);  // the demo leaves out a driver on purpose
  std::string said = folder.out;
  said.replace(said.find(DemoMedium().string()), DemoMedium().string().size(), DemoImage());
  EXPECT_EQ(image.out, said);
  EXPECT_EQ(image.err, "");
}

TEST_F(DiscImage, ADamagedImageEndsSetupAndTheCheckBeforeAnythingIsWritten) {
  const std::string iso = ReadHostFile(DemoImage());
  images_.Write("cut.iso", iso.substr(0, iso.size() / 2));
  images_.Write("empty.iso", "");
  images_.Write("gone.cue", testsupport::CueSheet("GONE.BIN", testsupport::kMode1Raw));
  const struct {
    std::string image;
    std::string said;
  } cases[] = {
      {images_.Path("cut.iso"), "cut short: it holds "},
      {images_.Path("empty.iso"), "the image is empty"},
      {images_.Path("gone.cue"),
       "the track file " + images_.Path("GONE.BIN") + " named by the sheet is missing"},
  };
  for (const auto& c : cases) {
    const std::vector<std::vector<std::string>> runs = {
        {"--check", c.image},
        {"--medium", c.image, "NOINIT"},
        {"--cdrom", "E=" + c.image, "--answers", "-"},
    };
    for (const auto& args : runs) {
      SCOPED_TRACE(::testing::PrintToString(args));
      TempDir work("e2e-damaged-");
      std::vector<std::string> words = args;
      words.insert(words.end(), {"--drive", "C=" + work.Path()});
      const PipedRun run = RunPiped(SETUP_BIN, words, work.Path(), "");
      ASSERT_TRUE(run.finished);
      EXPECT_EQ(run.code, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err.rfind("setup: " + c.image + ": " + c.said, 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_TRUE(HostFileTree(work.Path()).empty());
    }
  }
}

}  // namespace
