// setup --record and setup --answers on the demo medium: a run recorded in a
// terminal replays without one to the same files, the same answers fit a
// medium that lists its sound devices in another order, answers that do not
// fit end the program with status 2 and nothing saved, and the answers can
// come from a pipe.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/demo_medium.h"
#include "tests/e2e/piped_run.h"
#include "tests/e2e/typed_keys.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

// Every wait on the terminal session gets this limit, so a screen that never comes fails the test
// instead of hanging it.
constexpr int kWait = 15000;
// The blanks at both ends belong to the title as it is looked for on the screen; in the step lines
// of a record the same title stands without them.
constexpr const char* kMainTitle = " Specify Hardware Configuration ";

// Every file under dir by its path inside it, with its bytes.
std::vector<std::string> Names(const std::map<std::string, std::string>& tree) {
  // A map is walked in key order, so two of these lists can be compared directly, and a mismatch
  // prints paths rather than whole file contents.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : tree) names.push_back(name);
  return names;
}

// The steps of a run on the demo medium, written by hand: a graphics mode,
// the 16-bit card at 240h, IRQ 10 and DMA 7, the wavetable synthesizer with
// its preset, and the exit.
const char kSoundAndMusic[] =
    "# a hand-written run\n"
    "choose Specify Hardware Configuration -> graphics mode\n"
    "choose Select Video Mode -> VGA 640x480 16 Color\n"
    "choose Specify Hardware Configuration -> Sound (Digital) Device\n"
    "choose Select Sound (Digital) Device ->   16-BIT STEREO SOUND CARD  \n"
    "choose Select the sound (digital) port -> 240h\n"
    "choose Select the sound (digital) IRQ -> IRQ 10\n"
    "choose Select the sound (digital) DMA -> DMA Channel 7\n"
    "\n"
    "choose Specify Hardware Configuration -> Music (MIDI) Device\n"
    "choose Select Music (MIDI) Device -> Wavetable Synthesizer Card\n"
    "choose Select the music (MIDI) driver port -> 220h\n"
    "choose Select the music (MIDI) IRQ -> IRQ 5 (Default)\n"
    "choose Select the music (MIDI) DMA -> DMA Channel 0\n"
    "press Specify Hardware Configuration -> Esc\n"
    "press Do you want to exit to DOS? (Y or N) -> y\n";

// Two kinds of run meet here. Replay starts setup without a terminal and returns its status and
// output; Expect, FromMain and Then type keys into a setup in a terminal session and wait for its
// screens. A recorded run works on the base class's work_, while each replay is given a directory
// of its own, so that the two results can be compared afterwards.
class Answers : public DemoMediumTest {
 protected:
  // The medium's folder is named twice, as the CD-ROM drive D: and as the place setup reads from,
  // so both have to change together when a test passes a medium of its own.
  std::vector<std::string> DriveWords(const TempDir& medium, const TempDir& work) const {
    return {"--cdrom", "D=" + medium.Path(), "--medium", medium.Path(),
            "--drive", "C=" + work.Path(),   "NOINIT"};
  }

  // setup --answers FILE (or - with the answers on standard input) on a
  // fresh drive C: that holds the medium's printer list.
  PipedRun Replay(const TempDir& work, const std::string& answers, bool fromPipe = false,
                  const TempDir* medium = nullptr,
                  const std::vector<std::string>& more = {}) const {
    std::filesystem::copy_file(DemoMedium() / "PRINTER.LST", work.Path("PRINTER.LST"),
                               std::filesystem::copy_options::overwrite_existing);
    // A null medium stands for the demo medium of the fixture.
    const TempDir& m = medium ? *medium : medium_;
    std::vector<std::string> args = DriveWords(m, work);
    // The extra words go behind the drive words and --answers is then put in front of both, so the
    // command line reads --answers, its value, the drives, NOINIT, the extra words.
    args.insert(args.end(), more.begin(), more.end());
    std::string input;
    if (fromPipe) {
      args.insert(args.begin(), {"--answers", "-"});
      input = answers;
    } else {
      // The answers are kept outside the directory that serves as C:, because the tests compare
      // that directory's whole tree and an answers file in it would count as a difference.
      answersFile_.Write("ANSWERS.TXT", answers);
      args.insert(args.begin(), {"--answers", answersFile_.Path("ANSWERS.TXT")});
    }
    // Input is still empty when the answers came from a file, so such a run finds nothing on its
    // standard input.
    return RunPiped(SETUP_BIN, args, work.Path(), input);
  }

  // ASSERT_TRUE leaves only this helper, not the test that called it: after a wait that fails, the
  // test still sends its next keys, and the first failure reported, with its screen text, is the
  // one to look at.
  void Expect(PtySession& s, const std::string& text) {
    ASSERT_TRUE(s.WaitForText(text, kWait)) << "waiting for " << text << "\n" << s.ScreenText();
  }
  // Keys at the main menu (from its first entry) into the screen titled next.
  void FromMain(PtySession& s, const std::string& keys, const std::string& next) {
    // The keys must not be sent before the main menu is up again, or they would land in the screen
    // that is just closing.
    Expect(s, kMainTitle);
    // Home makes the key counts independent of where the menu was left: three Downs are the fourth
    // entry on every visit.
    s.SendKeys(kHome);
    s.SendKeys(keys);
    Expect(s, next);
  }
  // Keys in a screen, then the next one.
  void Then(PtySession& s, const std::string& keys, const std::string& next) {
    // No Home is sent here, so the keys count from the entry the screen itself starts on; a caller
    // that needs a fixed position puts kHome in front.
    s.SendKeys(keys);
    Expect(s, next);
  }

  // Replay is const and still writes its answers here, hence mutable. A new fixture object is made
  // for each test, so the directory starts empty every time.
  mutable TempDir answersFile_{"e2e-answers-"};
};

// A key can be a sequence of several bytes, so whole strings are joined rather than one character
// repeated; zero times gives an empty string.
std::string Repeat(const char* key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

TEST_F(Answers, ARecordedRunReplaysWithoutATerminalToTheSameFiles) {
  const std::string record = answersFile_.Path("RUN.TXT");
  // The old text is there to show that --record replaces a file instead of adding to it; it is
  // looked for again once the run is over.
  answersFile_.Write("RUN.TXT", "an older record\n");
  {
    // The inner block closes the terminal session before the record is read and replayed.
    std::vector<std::string> words = {"--record", record, "NOINIT"};
    PtyOptions options = SetupOptions(words);
    PtySession s(options);
    // A graphics mode, after a cancelled first try.
    FromMain(s, kEnter, " Select Video Mode ");
    // Leaving a menu with Esc is an answer too and must show up in the record as a press step.
    Then(s, kEsc, kMainTitle);
    FromMain(s, kEnter, " Select Video Mode ");
    Then(s, Repeat(kDown, 2) + kEnter, kMainTitle);
    // The 16-bit card at 240h, IRQ 10, DMA 7.
    FromMain(s, Repeat(kDown, 3) + kEnter, " Select Sound (Digital) Device ");
    // Home and one Down reach the second sound device; the medium lists the 8-bit card first and
    // the 16-bit card after it.
    Then(s, std::string(kHome) + kDown + kEnter, " Select the sound (digital) port ");
    // The port menu starts on 220h, its default, so one Down is 240h.
    Then(s, std::string(kDown) + kEnter, " Select the sound (digital) IRQ ");
    Then(s, Repeat(kDown, 2) + kEnter, " Select the sound (digital) DMA ");
    // End takes the last channel of the list, which spares counting the entries before it.
    Then(s, std::string(kEnd) + kEnter, kMainTitle);
    // The wavetable synthesizer with its preset.
    FromMain(s, Repeat(kDown, 4) + kEnter, " Select Music (MIDI) Device ");
    Then(s, std::string(kHome) + Repeat(kDown, 3) + kEnter, "Select the music (MIDI) driver port");
    // A bare Enter accepts the entry the menu starts on, here and in the two menus that follow.
    Then(s, kEnter, "Select the music (MIDI) IRQ");
    Then(s, kEnter, "Select the music (MIDI) DMA");
    Then(s, kEnter, kMainTitle);
    // Both printers with their ports.
    FromMain(s, Repeat(kDown, 5) + kEnter, " Select Printer ");
    Then(s, std::string("L") + kDown + kEnter, " Select Main Printer Port ");
    Then(s, Repeat(kDown, 3) + kEnter, kMainTitle);
    FromMain(s, Repeat(kDown, 6) + kEnter, " Select Secondary Printer ");
    Then(s, std::string(kHome) + Repeat(kDown, 2) + kEnter, " Select Second Printer Port ");
    Then(s, std::string(kDown) + kEnter, kMainTitle);
    // An install to a new directory, with Esc and N in the field on the way.
    FromMain(s, Repeat(kUp, 2) + kEnter, "Please enter the Destination Drive and Path below:");
    // Esc in the field asks the exit question, and N goes back to the field. Both keys are
    // recorded, so a replay takes the same detour.
    Then(s, kEsc, "Do you want to exit to DOS? (Y or N)");
    s.SendKeys("n");
    // WaitForText can only see text appear. The question has to be gone before the path is typed,
    // or the first keys could still be taken as answers to it.
    ASSERT_TRUE(s.WaitUntil(
        [](PtySession& p) { return p.ScreenText().find("exit to DOS") == std::string::npos; },
        kWait));
    // Editing inside the field leaves no step: the record holds one type line with the text as it
    // was when Enter was pressed.
    s.SendKeys(kBackspace);
    s.SendKeys("C:\\TIDEPOOL\\SAVES");
    // Each missing level of the path is asked about separately, TIDEPOOL first and then SAVES, so
    // two levels take two answers.
    Then(s, kEnter, "\"TIDEPOOL\" directory doesn't exist");
    Then(s, "y", "\"SAVES\" directory doesn't exist");
    Then(s, "y", "has been installed.");
    Then(s, kEnter, kMainTitle);
    Then(s, kEsc, "Do you want to exit to DOS? (Y or N)");
    s.SendKeys("y");
    const auto end = s.WaitExit(kWait);
    ASSERT_TRUE(end.has_value()) << s.ScreenText();
    EXPECT_EQ(end->code, 0);
  }
  const std::string steps = answersFile_.Read("RUN.TXT");
  EXPECT_EQ(steps.find("an older record"), std::string::npos) << steps;
  EXPECT_NE(steps.find("press Select Video Mode -> Esc\n"), std::string::npos) << steps;
  // The entry was picked with arrow keys, yet it is recorded by its text, which is what lets a
  // record fit a list in another order.
  EXPECT_NE(steps.find("choose Select Sound (Digital) Device -> 16-bit Stereo Sound Card\n"),
            std::string::npos)
      << steps;
  EXPECT_NE(steps.find("choose Select the sound (digital) port -> 240h\n"), std::string::npos)
      << steps;
  EXPECT_NE(steps.find("choose Specify Hardware Configuration -> Primary Printer\n"),
            std::string::npos)
      << steps;
  // One search string covers three lines, so it also proves that nothing was recorded between
  // them. The key typed as a small n is recorded as N.
  EXPECT_NE(steps.find("press Please enter the Destination Drive and Path below: -> Esc\n"
                       "press Do you want to exit to DOS? (Y or N) -> N\n"
                       "type Please enter the Destination Drive and Path below: -> "
                       "C:\\TIDEPOOL\\SAVES\n"),
            std::string::npos)
      << steps;
  EXPECT_NE(steps.find("press \"TIDEPOOL\" directory doesn't exist -> Y\n"), std::string::npos)
      << steps;
  const std::string last = "press Do you want to exit to DOS? (Y or N) -> Y\n";
  // Without this guard a record shorter than the last line would make the subtraction below wrap
  // around, and substr would throw instead of failing the test with a message.
  ASSERT_GE(steps.size(), last.size());
  EXPECT_EQ(steps.substr(steps.size() - last.size()), last);

  TempDir fresh("e2e-replay-");
  const PipedRun run = Replay(fresh, steps);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("Select Sound (Digital) Device -> 16-bit Stereo Sound Card\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"Tidepool Explorer\" has been installed."), std::string::npos)
      << run.out;

  const auto recorded = HostFileTree(work_.Path());
  const auto replayed = HostFileTree(fresh.Path());
  // Names are compared before contents so that a missing or extra file is reported by name.
  EXPECT_EQ(Names(replayed), Names(recorded));
  // A completed install leaves the destination current: the selections are
  // saved there.
  for (const char* name :
       {"TIDEPOOL/SAVES/SETUP.DAT", "TIDEPOOL/SAVES/CONFIG.DAT", "DIGI.DRV", "MIDI.DRV",
        "PRESETS.DEF", "TIDEPOOL/SAVES/TIDEPOOL.BAT", "TIDEPOOL/SAVES/README.TXT"})
    EXPECT_TRUE(recorded.count(name)) << name;
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the bytes of every file on a
  // mismatch.
  EXPECT_TRUE(recorded == replayed);
}

TEST_F(Answers, ARunEndedByASignalLeavesTheAnswersGivenSoFar) {
  const std::string record = answersFile_.Path("RUN.TXT");
  PtySession s(SetupOptions({"--record", record, "NOINIT"}));
  FromMain(s, kEnter, " Select Video Mode ");
  Then(s, std::string(kDown) + kEnter, kMainTitle);
  // The signal must not overtake the keys: setup has to be back at the main menu with its input
  // taken, so that both answers have been given when it is ended.
  ASSERT_TRUE(s.WaitUntil([](PtySession& p) { return p.InputTaken(); }, kWait));
  s.Signal(SIGTERM);
  const auto end = s.WaitExit(kWait);
  ASSERT_TRUE(end.has_value());
  // The program must die of the signal itself; catching it and leaving with an ordinary status
  // would not do.
  EXPECT_TRUE(end->signaled);
  const std::string steps = answersFile_.Read("RUN.TXT");
  // The text of the chosen video mode is left open; what counts is that both steps are there, one
  // right after the other.
  EXPECT_NE(steps.find("choose Specify Hardware Configuration -> Graphics Mode\n"
                       "choose Select Video Mode -> "),
            std::string::npos)
      << steps;
  // Only the record: no temporary file is left beside it.
  EXPECT_EQ(Names(HostFileTree(answersFile_.Path())), std::vector<std::string>{"RUN.TXT"});
  // The record is written as the answers come, but the selections are not saved by a run that is
  // cut off.
  EXPECT_FALSE(work_.Exists("SETUP.DAT"));
}

TEST_F(Answers, TheSameAnswersFitAMediumThatListsTheSoundDevicesInAnotherOrder) {
  TempDir reordered("e2e-reordered-");
  std::filesystem::copy(DemoMedium(), reordered.Path(), std::filesystem::copy_options::recursive);
  std::string cfg = reordered.Read("SETUP.CFG");
  // The line ending is taken from the file itself, so the three lines built below match it whether
  // it uses CR LF or a bare LF.
  const std::string nl = cfg.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string first = "DSND8.DRV, 1, \"8-bit Sound Card\"" + nl;
  const std::string second = "DSND16.DRV, 2, \"16-bit Stereo Sound Card\"" + nl;
  const std::string third = "DWAVE.DRV, 3, \"Wavetable Sound Card\"" + nl;
  const auto at = cfg.find(first + second + third);
  // Stops here if the demo medium's device lines ever change; replace with npos would throw.
  ASSERT_NE(at, std::string::npos) << cfg;
  cfg.replace(at, first.size() + second.size() + third.size(), third + second + first);
  // Only the copy in the temporary directory is changed; the demo medium stays as it is for the
  // other tests.
  reordered.Write("SETUP.CFG", cfg);

  TempDir inOrder("e2e-replay-");
  TempDir otherOrder("e2e-replay-");
  // The steps are written loosely on purpose: "graphics mode" in small letters and the sound card
  // in capitals with blanks around it. They fit all the same, so case and outer blanks do not
  // count.
  const PipedRun a = Replay(inOrder, kSoundAndMusic);
  const PipedRun b = Replay(otherOrder, kSoundAndMusic, false, &reordered);
  ASSERT_TRUE(a.finished && b.finished);
  EXPECT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(b.code, 0) << b.err;
  // The chosen driver is installed under the fixed name DIGI.DRV, so its bytes have to tell which
  // card was picked.
  EXPECT_EQ(inOrder.Read("DIGI.DRV"), medium_.Read("DSND16.DRV"));
  EXPECT_EQ(inOrder.Read("PRESETS.DEF"), medium_.Read("PRESET20.DEF"));
  EXPECT_TRUE(HostFileTree(inOrder.Path()) == HostFileTree(otherOrder.Path()));
}

TEST_F(Answers, AnswersFromAPipe) {
  TempDir work("e2e-replay-");
  const PipedRun run =
      Replay(work, std::string(kSoundAndMusic) + "press After the end -> Y\n", true);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("standard input line 17 and after were not needed"), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("Select the sound (digital) DMA -> DMA Channel 7\n"), std::string::npos)
      << run.out;
  // The step gives a small y; the printed line shows the key as Y.
  EXPECT_NE(run.out.find("Do you want to exit to DOS? (Y or N) -> Y\n"), std::string::npos);
  EXPECT_TRUE(work.Exists("SETUP.DAT"));
  EXPECT_TRUE(work.Exists("CONFIG.DAT"));
  EXPECT_EQ(work.Read("MIDI.DRV"), medium_.Read("MWAVETBL.DRV"));
}

// A sound card and a synthesizer, then an install: the product started in
// the destination finds the drivers CONFIG.DAT names. The exit question is
// written by hand without its (Y or N).
TEST_F(Answers, AnInstallAfterChoosingDevicesTakesTheirDriversAlong) {
  TempDir work("e2e-replay-");
  std::string steps = kSoundAndMusic;
  // Everything from the Esc step to the end goes, which takes the old exit question with it; the
  // install and a new exit are put in its place.
  steps.erase(steps.find("press Specify Hardware Configuration -> Esc"));
  steps +=
      "choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk\n"
      "type Please enter the Destination Drive and Path below: -> C:\\TIDEPOOL\n"
      "press \"TIDEPOOL\" directory doesn't exist -> Y\n"
      "press \"Tidepool Explorer\" has been installed. -> Enter\n"
      "press Specify Hardware Configuration -> Esc\n"
      "press Do you want to exit to DOS? -> Y\n";
  const PipedRun run = Replay(work, steps);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.err;
  // Nothing on standard error means that every driver was copied without a complaint and that no
  // step was left over.
  EXPECT_EQ(run.err, "");
  for (const char* name : {"DIGI.DRV", "MIDI.DRV", "PRESETS.DEF"}) {
    SCOPED_TRACE(name);
    // Existence is asserted first, so that the comparison below is between two files that are
    // really there.
    ASSERT_TRUE(work.Exists(name));
    EXPECT_EQ(work.Read(std::string("TIDEPOOL/") + name), work.Read(name));
  }
  // The install made the destination current, and the exit comes after it, so the selections are
  // saved in TIDEPOOL.
  EXPECT_EQ(work.Read("TIDEPOOL/SETUP.DAT").size(), 32u);
  EXPECT_TRUE(work.Exists("TIDEPOOL/CONFIG.DAT"));
}

// Control bytes in a medium's entries and in an answers file never reach a
// terminal raw: standard error and --check write them escaped.
TEST_F(Answers, ControlBytesFromTheMediumAndTheAnswersAreWrittenEscaped) {
  // To a terminal these bytes mean: set the window title, then clear the screen. Each control byte
  // should come out as four visible characters, 0x1B as \x1B, with the letters between them
  // unchanged.
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J";
  const std::string escaped = "\\x1B]0;owned\\x07\\x1B[2J";
  TempDir medium("e2e-hostile-");
  std::filesystem::copy(DemoMedium(), medium.Path(), std::filesystem::copy_options::recursive);
  std::string cfg = medium.Read("SETUP.CFG");
  for (const std::string key : {"AddFiles=", "AddBatchs="}) {
    const auto at = cfg.find(key);
    ASSERT_NE(at, std::string::npos);
    // The bytes become the first entry of each list, with a comma behind them so that the entries
    // already there stay whole: a file name ending in .TXT for AddFiles, the bare bytes for
    // AddBatchs.
    cfg.insert(at + key.size(), hostile + (key == "AddFiles=" ? ".TXT," : ","));
  }
  medium.Write("SETUP.CFG", cfg);
  // ESC and BEL are the two control bytes in the hostile text, so finding neither means that none
  // of it got through unescaped.
  const auto raw = [](const std::string& text) {
    return text.find_first_of("\x1b\x07") != std::string::npos;
  };

  TempDir work("e2e-replay-");
  // Two sources are tried in one run. The install brings out the medium's entries, and the last
  // step carries the same bytes as a key, so that the message about the misfit has to quote them.
  const PipedRun install =
      Replay(work,
             "choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk\n"
             "type Please enter the Destination Drive and Path below: -> C:\\TIDEPOOL\n"
             "press \"TIDEPOOL\" directory doesn't exist -> Y\n"
             "press \"Tidepool Explorer\" has been installed. -> Enter\n"
             "press Specify Hardware Configuration -> " +
                 hostile + "\n",
             false, &medium);
  ASSERT_TRUE(install.finished);
  EXPECT_EQ(install.code, 2) << "the last step does not fit";
  EXPECT_FALSE(raw(install.err)) << install.err;
  // The entry names a file that is not there. The install reports it and still finishes, since the
  // step for the "has been installed" notice was accepted.
  EXPECT_NE(install.err.find(escaped + ".TXT: open failed on input file"), std::string::npos)
      << install.err;
  EXPECT_NE(install.err.find("AddBatchs entry \"" + escaped + "\" refused"), std::string::npos)
      << install.err;
  EXPECT_NE(install.err.find("-> " + escaped), std::string::npos) << install.err;

  // With --check the medium is read without any answers, and the complaints go to standard output
  // instead of standard error.
  const PipedRun check = RunPiped(SETUP_BIN, {"--check", medium.Path()}, work.Path(), "");
  ASSERT_TRUE(check.finished);
  EXPECT_EQ(check.code, 1);
  EXPECT_FALSE(raw(check.out)) << check.out;
  EXPECT_NE(check.out.find("AddFiles entry \"" + escaped + ".TXT\""), std::string::npos)
      << check.out;
}

TEST_F(Answers, APathFieldAndADriverNoticeOnTheWayToACardFromTheMakersDisk) {
  TempDir work("e2e-replay-");
  // The card's driver is on the maker's disk, which is mounted read-only as A:. After the path
  // field is answered with "a", setup asks for the disk, and that notice needs a step of its own.
  const PipedRun run =
      Replay(work,
             "choose Specify Hardware Configuration -> Music (MIDI) Device\n"
             "choose Select Music (MIDI) Device -> External synthesizer on a MIDI interface card\n"
             "choose Select the MIDI interface card -> Serial MIDI Interface\n"
             "type Enter the path of the file MCARDSER.DRV below: -> a\n"
             "press Insert the manufacturer's disk for this MIDI interface card into drive A. "
             "-> Enter\n"
             "choose Select the music (MIDI) driver port -> COM3\n"
             "choose Select the music (MIDI) IRQ -> IRQ 4\n"
             "press Specify Hardware Configuration -> Esc\n"
             "press A graphics mode has not been selected -> Y\n",
             false, nullptr, {"--floppy", "A=" + medium_.Path("MAKERDSK") + ",ro"});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("Enter the path of the file MCARDSER.DRV below: -> a\n"),
            std::string::npos)
      << run.out;
  // The file must come from the MAKERDSK folder, which proves that the driver was read through
  // drive A:.
  EXPECT_EQ(work.Read("MIDI.DRV"), medium_.Read("MAKERDSK/MCARDSER.DRV"));
  // No graphics mode was chosen, so the exit question opens with that remark, and its first line
  // is enough for the step to fit. Y leaves and saves all the same.
  EXPECT_TRUE(work.Exists("SETUP.DAT"));
}

TEST_F(Answers, TheMessageThatEndsTheProgramIsPrinted) {
  TempDir empty("e2e-empty-");
  TempDir work("e2e-replay-");
  // Replay is not used, because this medium is an empty folder and no step is ever reached. The
  // end of the input plays no part: the missing SETUP.CFG ends the run first, with status 1 and
  // not the 2 of a misfit.
  const PipedRun run = RunPiped(
      SETUP_BIN, {"--answers", "-", "--medium", empty.Path(), "--drive", "C=" + work.Path()},
      work.Path(), "");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 1);
  // The whole output is compared, so standard output carries the program's own message and nothing
  // else; the hint about --medium goes to standard error.
  EXPECT_EQ(run.out, "ERROR:  Couldn't find SETUP.CFG.\n");
  // Where it was looked for, and how to point elsewhere.
  EXPECT_NE(run.err.find("setup: no SETUP.CFG in " + empty.Path() +
                         "; --medium DIR names the folder that holds it\n"),
            std::string::npos)
      << run.err;
}

// The 8-bit card installed first (its one DMA channel is taken without a
// menu), so that a second pick has a .OLD copy to put back.
const char kEightBit[] =
    "choose Specify Hardware Configuration -> Sound (Digital) Device\n"
    "choose Select Sound (Digital) Device -> 8-bit Sound Card\n"
    "choose Select the sound (digital) port -> 220h\n"
    "choose Select the sound (digital) IRQ -> IRQ 5\n"
    "choose Specify Hardware Configuration -> Sound (Digital) Device\n"
    "choose Select Sound (Digital) Device -> 16-bit Stereo Sound Card\n";

TEST_F(Answers, AStepThatDoesNotFitEndsTheRunWithStatusTwoAndNothingSaved) {
  struct Case {
    const char* name;
    std::string answers;
    std::vector<std::string> said;  // on standard error
  };
  const Case cases[] = {
      {"another screen",
       std::string(kEightBit) + "choose Select the sound (digital) IRQ -> IRQ 7\n",
       {"line 7: \"choose Select the sound (digital) IRQ -> IRQ 7\"",
        "the step is for \"Select the sound (digital) IRQ\", not this screen",
        "setup asks the menu \"Select the sound (digital) port\": \"220h (Default)\", \"240h\""}},
      {"no such item",
       std::string(kEightBit) + "choose Select the sound (digital) port -> 999h\n",
       {"line 7:", "the menu has no item \"999h\"", "or Esc"}},
      {"the answers end",
       kEightBit,
       {"ends at line 6", "the answers have run out",
        "setup asks the menu \"Select the sound (digital) port\""}},
      {"a line that cannot be read",
       std::string(kEightBit) + "pick Select the sound (digital) port -> 240h\n",
       {"line 7:", "the line cannot be read", "choose, type or press"}},
      {"a key no question takes",
       "press Specify Hardware Configuration -> Esc\n"
       "press A graphics mode has not been selected -> Sideways\n",
       {"line 2:", "\"Sideways\" is no key",
        "the question \"A graphics mode has not been selected / Do you want to exit to DOS? (Y or "
        "N)\": any key"}},
      {"a key a notice does not take",
       "choose Specify Hardware Configuration -> Sound (Digital) Device\n"
       "choose Select Sound (Digital) Device -> Studio Sound Card (driver missing from the "
       "demo)\n"
       "press If you really want to install the selected driver you will need to reinstall "
       "\"Tidepool Explorer\". -> Y\n",
       {"line 3:", "the key Y does not answer it", "Enter or Esc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own C:, so no driver or saved file of an earlier case can hide a failure.
    TempDir work("e2e-replay-");
    const PipedRun run = Replay(work, c.answers);
    ASSERT_TRUE(run.finished);
    // Status 2 has to come from an orderly exit, since putting a driver back needs the program to
    // end on its own terms.
    EXPECT_FALSE(run.signaled);
    EXPECT_EQ(run.code, 2);
    for (const auto& text : c.said) EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
    EXPECT_FALSE(work.Exists("SETUP.DAT"));
    EXPECT_FALSE(work.Exists("CONFIG.DAT"));
    // A misfit in the second pick puts the first card's driver back.
    if (c.answers.rfind(kEightBit, 0) == 0) {
      // Four of the six cases begin with kEightBit; the other two never install a first card, so
      // they have nothing to put back.
      EXPECT_EQ(work.Read("DIGI.DRV"), medium_.Read("DSND8.DRV"));
      // The kept copy must be gone as well, otherwise the directory would not be as it was before
      // the second pick.
      EXPECT_FALSE(work.Exists("DIGI.OLD"));
    }
  }
}

}  // namespace
