// The line interface on the demo medium: under TERM=dumb (chosen on its own)
// and with --plain under xterm-256color, every screen is written as lines and
// answered with typed lines in the terminal's canonical mode; answers that fit
// nothing are told and asked again; the end of input ends setup with status 2
// and nothing saved; and the files are byte for byte those of a replay of the
// same choices, which takes the full screen's code paths.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/demo_medium.h"
#include "tests/e2e/piped_run.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWait = 15000;
constexpr const char* kMain = "Specify Hardware Configuration\n";
constexpr const char* kExitQuestion = "Do you want to exit to DOS? (Y or N)\n";

// Every file under dir by its path inside it, with its bytes.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[std::filesystem::relative(e.path(), dir).string()] = ReadHostFile(e.path().string());
  return files;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& tree) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : tree) names.push_back(name);
  return names;
}

// No escape sequence and no control character but the line ends (a
// terminal turns LF into CR LF) and tabs.
void ExpectPlainBytes(const std::string& out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    const bool control = b < 0x20 || b == 0x7F;
    ASSERT_FALSE(control && b != '\n' && b != '\r' && b != '\t')
        << "byte " << static_cast<int>(b) << " at " << i << " in:\n"
        << out;
  }
}

// Output as lines: the terminal's CR LF as LF.
std::string Lines(const std::string& out) {
  std::string lines;
  for (char c : out)
    if (c != '\r') lines += c;
  return lines;
}

class LineInterface : public DemoMediumTest {
 protected:
  std::unique_ptr<PtySession> Start(const std::string& term, std::vector<std::string> words) {
    words.push_back("NOINIT");
    PtyOptions options = SetupOptions(words);
    options.env = {{"TERM", term}};
    options.recordStty = true;
    mark_ = 0;
    return std::make_unique<PtySession>(options);
  }

  // What setup wrote since the last answer holds text.
  void Expect(PtySession& s, const std::string& text) {
    ASSERT_TRUE(
        s.WaitUntil([&](PtySession& p) { return Since(p).find(text) != std::string::npos; }, kWait))
        << "waiting for " << text << " in:\n"
        << Since(s);
  }
  // Types line and Enter, then waits for what comes next.
  void Say(PtySession& s, const std::string& line, const std::string& next) {
    mark_ = s.Output().size();
    s.SendKeys(line + "\r");
    Expect(s, next);
  }
  // What setup wrote (and the terminal echoed) since the last answer.
  std::string Since(const PtySession& s) const { return Lines(s.Output().substr(mark_)); }

  // setup --answers on a fresh drive C: holding the medium's printer list.
  PipedRun Replay(const TempDir& work, const std::string& steps,
                  const std::vector<std::string>& more = {}) const {
    std::filesystem::copy_file(DemoMedium() / "PRINTER.LST", work.Path("PRINTER.LST"));
    steps_.Write("STEPS.TXT", steps);
    std::vector<std::string> args = {
        "--answers", steps_.Path("STEPS.TXT"), "--cdrom", "D=" + medium_.Path(),
        "--medium",  medium_.Path(),           "--drive", "C=" + work.Path()};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back("NOINIT");
    return RunPiped(SETUP_BIN, args, work.Path(), "");
  }

  std::size_t mark_ = 0;
  mutable TempDir steps_{"e2e-steps-"};
};

TEST_F(LineInterface, DumbTerminalPicksDevicesWithPortIrqDmaLikeAReplay) {
  auto s = Start("dumb", {});
  Expect(*s, "setup: the terminal type \"dumb\" cannot move the cursor, so setup writes");
  Expect(*s, "  1. Graphics Mode: Not Selected  [current]\n");
  // The status line between the items and what may be typed.
  Expect(*s,
         "  9. Save the Configuration and Exit\nChoose video graphics card currently installed\n"
         "Type 1 to 9");
  Expect(*s, "Type 1 to 9 or an item's name; Enter takes 1, Esc goes back");
  // The line discipline edits and echoes the answers: the shell's modes stay.
  EXPECT_EQ(s->Stty(), s->InitialStty());

  Say(*s, "sound", "Select Sound (Digital) Device\n");
  Expect(*s, "  6. Standard PC Internal Speaker  [current]\n");
  Say(*s, "  16-BIT stereo sound card ", "Select the sound (digital) port\n");
  Expect(*s, "  1. 220h (Default)  [current]\n");
  Say(*s, "2", "Select the sound (digital) IRQ\n");
  Say(*s, "irq 10", "Select the sound (digital) DMA\n");
  Say(*s, "DMA Channel 7 (default)", kMain);
  Expect(*s, "  4. Sound (Digital) Device: 16-bit Stereo Sound Card  [current]\n");
  Expect(*s, "\nChoose the appropriate sound (digital) device\n");
  // A music card with its preset: the empty line takes the current entry.
  Say(*s, "5", "Select Music (MIDI) Device\n");
  Say(*s, "wave", "Select the music (MIDI) driver port\n");
  Say(*s, "", "Select the music (MIDI) IRQ\n");
  Say(*s, "", "Select the music (MIDI) DMA\n");
  Say(*s, "Enter", kMain);
  Say(*s, "1", "Select Video Mode\n");
  Say(*s, "vga 640x480 16", kMain);
  // The exit question: N stays, Y leaves and saves.
  Say(*s, "Esc", kExitQuestion);
  Say(*s, "n", kMain);
  // The field's default taken by an empty line, refused with N, then left.
  Say(*s, "install", "The field holds C:\\TIDEPOOL.\n");
  Say(*s, "", "\"TIDEPOOL\" directory doesn't exist\n");
  Say(*s, "n", "Please enter the Destination Drive and Path below:\n");
  Say(*s, "esc", kExitQuestion);
  mark_ = s->Output().size();
  s->SendKeys("y\r");
  const auto end = s->WaitExit(kWait);
  ASSERT_TRUE(end.has_value()) << s->Output();
  EXPECT_FALSE(end->signaled);
  EXPECT_EQ(end->code, 0) << s->Output();
  ExpectPlainBytes(s->Output());
  EXPECT_EQ(s->Stty(), s->InitialStty());

  TempDir fresh("e2e-replay-");
  const PipedRun replay =
      Replay(fresh,
             "choose Specify Hardware Configuration -> Sound (Digital) Device\n"
             "choose Select Sound (Digital) Device -> 16-bit Stereo Sound Card\n"
             "choose Select the sound (digital) port -> 240h\n"
             "choose Select the sound (digital) IRQ -> IRQ 10\n"
             "choose Select the sound (digital) DMA -> DMA Channel 7\n"
             "choose Specify Hardware Configuration -> Music (MIDI) Device\n"
             "choose Select Music (MIDI) Device -> Wavetable Synthesizer Card\n"
             "choose Select the music (MIDI) driver port -> 220h\n"
             "choose Select the music (MIDI) IRQ -> IRQ 5\n"
             "choose Select the music (MIDI) DMA -> DMA Channel 0\n"
             "choose Specify Hardware Configuration -> Graphics Mode\n"
             "choose Select Video Mode -> VGA 640x480 16 Color\n"
             "press Specify Hardware Configuration -> Esc\n"
             "press Do you want to exit to DOS? (Y or N) -> N\n"
             "choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk\n"
             "type Please enter the Destination Drive and Path below: -> C:\\TIDEPOOL\n"
             "press \"TIDEPOOL\" directory doesn't exist -> N\n"
             "press Please enter the Destination Drive and Path below: -> Esc\n"
             "press Do you want to exit to DOS? (Y or N) -> Y\n");
  ASSERT_TRUE(replay.finished);
  ASSERT_EQ(replay.code, 0) << replay.err;
  const auto lines = Tree(work_.Path());
  const auto replayed = Tree(fresh.Path());
  EXPECT_EQ(Names(lines), Names(replayed));
  EXPECT_EQ(lines, replayed);
  for (const char* name : {"SETUP.DAT", "CONFIG.DAT", "DIGI.DRV", "MIDI.DRV", "PRESETS.DEF"})
    EXPECT_TRUE(work_.Exists(name)) << name;
}

TEST_F(LineInterface, PlainPrintersPickersMakersDiskAndInstallRecordAndReplayToTheSameFiles) {
  TempDir floppy("e2e-floppy-");
  std::filesystem::copy(medium_.Path("MAKERDSK"), floppy.Path(),
                        std::filesystem::copy_options::recursive);
  const std::vector<std::string> floppyWords = {"--floppy", "A=" + floppy.Path() + ",ro"};
  const std::string record = steps_.Path("RUN.TXT");
  std::vector<std::string> words = {"--plain", "--record", record};
  words.insert(words.end(), floppyWords.begin(), floppyWords.end());
  {
    auto s = Start("xterm-256color", words);
    Expect(*s, kMain);
    Expect(*s, "Esc goes back, version shows the version.\n");
    EXPECT_EQ(s->Output().find("cannot move the cursor"), std::string::npos);
    EXPECT_EQ(s->Stty(), s->InitialStty());
    // A printer and its port.
    Say(*s, "primary", "Select Printer\n");
    // The status line as moving to the entry would have left it.
    Expect(*s, "\nSelect the printer currently installed on your computer\nType 1 to 14");
    Say(*s, "daisy", "Select Main Printer Port\n");
    Say(*s, "2", kMain);
    Expect(*s, "  6. Primary Printer: Daisy Wheel Letter Quality (LPT2)  [current]\n");
    // The memory and input pickers, and the second printer with its port.
    Say(*s, "memory", "Select Memory Mode\n");
    Say(*s, "2", kMain);
    Say(*s, "input", "Select Input Device\n");
    Say(*s, "2", kMain);
    Say(*s, "secondary", "Select Secondary Printer\n");
    Say(*s, "2", "Select Second Printer Port\n");
    Say(*s, "3", kMain);
    // A MIDI card whose driver comes on the maker's disk in drive A:.
    Say(*s, "music", "Select Music (MIDI) Device\n");
    Say(*s, "external", "Select the MIDI interface card\n");
    Say(*s, "serial", "Enter the path of the file MCARDSER.DRV below:\n");
    Expect(*s, "The field holds C:\\.\n");
    Say(*s, "A", "Insert the manufacturer's disk");
    Say(*s, "", "Select the music (MIDI) driver port\n");
    Say(*s, "", "Select the music (MIDI) IRQ\n");
    Say(*s, "", kMain);
    // The install with its questions: a character the field does not take,
    // Esc and N back to the field, two directories to make, the notice.
    Say(*s, "install", "Please enter the Destination Drive and Path below:\n");
    Expect(*s, "The field holds C:\\TIDEPOOL.\n");
    Say(*s, "C:\\GAMES\\TIDE*", "The field does not take the character \"*\".\nType the text");
    Say(*s, "Esc", kExitQuestion);
    Say(*s, "N", "Please enter the Destination Drive and Path below:\n");
    Say(*s, "C:\\GAMES\\TIDEPOOL", "\"GAMES\" directory doesn't exist\n");
    Expect(*s, "Do you want to make the directory? (Y or N)\n");
    Say(*s, "y", "\"TIDEPOOL\" directory doesn't exist\n");
    Say(*s, "Y", "has been installed.");
    Say(*s, "", kMain);
    // The version notice, which is no answer: the menu is asked again, not
    // written again.
    Say(*s, "version", "Install & Setup Version 1.3");
    Say(*s, "", "Back in Specify Hardware Configuration, at 1. Graphics Mode: Not Selected\n");
    EXPECT_EQ(Since(*s).find("  2. Memory Mode"), std::string::npos) << Since(*s);
    Say(*s, "Esc", "A graphics mode has not been selected\n");
    s->SendKeys("Y\r");
    const auto end = s->WaitExit(kWait);
    ASSERT_TRUE(end.has_value()) << s->Output();
    EXPECT_EQ(end->code, 0) << s->Output();
    ExpectPlainBytes(s->Output());
    // The closing lines come after everything else: where the product is
    // and the command that starts it.
    const std::string out = s->Output();
    const auto closing = out.rfind("\nTidepool Explorer is installed in C:\\GAMES\\TIDEPOOL (" +
                                   work_.Path() + "/GAMES/TIDEPOOL).");
    ASSERT_NE(closing, std::string::npos) << out;
    const std::string tail = out.substr(closing + 1);
    const auto start = tail.find("\nStart it with: dosbox -conf /");
    ASSERT_NE(start, std::string::npos) << tail;
    const std::string last = tail.substr(start + 1);
    EXPECT_EQ(last.find('\n'), last.size() - 1) << tail;
    EXPECT_NE(last.find("/.config/dos-setup/TIDEPOOL.conf"), std::string::npos) << tail;
  }
  const std::string steps = ReadHostFile(record);
  EXPECT_NE(steps.find("choose Select Printer -> Daisy Wheel Letter Quality\n"), std::string::npos)
      << steps;
  EXPECT_NE(steps.find("type Enter the path of the file MCARDSER.DRV below: -> A\n"),
            std::string::npos)
      << steps;
  EXPECT_NE(steps.find("press Please enter the Destination Drive and Path below: -> Esc\n"
                       "press A graphics mode has not been selected -> N\n"
                       "type Please enter the Destination Drive and Path below: -> "
                       "C:\\GAMES\\TIDEPOOL\n"),
            std::string::npos)
      << steps;
  EXPECT_EQ(steps.find("Version"), std::string::npos) << steps;

  TempDir fresh("e2e-replay-");
  const PipedRun replay = Replay(fresh, steps, floppyWords);
  ASSERT_TRUE(replay.finished);
  ASSERT_EQ(replay.code, 0) << replay.err;
  const auto lines = Tree(work_.Path());
  const auto replayed = Tree(fresh.Path());
  EXPECT_EQ(Names(lines), Names(replayed));
  EXPECT_EQ(lines, replayed);
  for (const char* name : {"MIDI.DRV", "GAMES/TIDEPOOL/SETUP.DAT", "GAMES/TIDEPOOL/CONFIG.DAT",
                           "GAMES/TIDEPOOL/TIDEPOOL.BAT"})
    EXPECT_TRUE(work_.Exists(name)) << name;
}

TEST_F(LineInterface, AnAnswerThatFitsNothingIsToldAndAskedAgainUntilInputEnds) {
  auto s = Start("xterm-256color", {"--plain"});
  Expect(*s, "Esc goes back, version shows the version.\n");
  const std::string asks = "Type 1 to 9 or an item's name; Enter takes 1, Esc goes back";
  struct Misfit {
    const char* line;
    const char* why;
  };
  const Misfit misfits[] = {
      {"frobnicate", "No item is named \"frobnicate\", nor is it a key here.\n"},
      {"42", "There is no item 42: the items are 1 to 9.\n"},
      {"m", "\"m\" could be item 2 or 5: type more of it.\n"},
      {"F1", "No item is named \"F1\", nor is it a key here.\n"},
  };
  for (const auto& m : misfits) {
    Say(*s, m.line, std::string(m.why) + asks);
    EXPECT_EQ(Since(*s).find("Graphics Mode"), std::string::npos) << m.line << ":\n" << Since(*s);
  }
  // A move makes another entry current without choosing it.
  Say(*s, "Down", "Back in Specify Hardware Configuration, at 2. Memory Mode");
  // The cursor key itself, as the terminal sends it, on a line of its own.
  Say(*s, "\x1b[A", "Back in Specify Hardware Configuration, at 1. Graphics Mode");
  Say(*s, "sound", "Select Sound (Digital) Device\n");
  Say(*s, "16-bit", "Select the sound (digital) port\n");
  Say(*s, "sound", "No item is named \"sound\", nor is it a key here.\nType 1 to 4");
  // Ctrl-D on an empty line: no more answers.
  s->SendKeys("\x04");
  const auto end = s->WaitExit(kWait);
  ASSERT_TRUE(end.has_value()) << s->Output();
  EXPECT_FALSE(end->signaled);
  EXPECT_EQ(end->code, 2);
  EXPECT_NE(Lines(s->Output())
                .find("setup: standard input ends after line 9, while setup asks the menu "
                      "\"Select the sound (digital) port\": nothing is saved"),
            std::string::npos)
      << s->Output();
  EXPECT_FALSE(work_.Exists("SETUP.DAT"));
  EXPECT_FALSE(work_.Exists("CONFIG.DAT"));
  ExpectPlainBytes(s->Output());
}

TEST_F(LineInterface, TheCriticalErrorBoxIsAQuestionToo) {
  auto s = Start("dumb", {});
  Expect(*s, "Esc goes back, version shows the version.\n");
  Say(*s, "Esc", kExitQuestion);
  work_.Clear();
  std::filesystem::remove(work_.Path());
  Say(*s, "Y", "Drive C: not ready.  Please close the drive door.\nQuit or Retry? (Q or R)\n");
  Say(*s, "r", "Drive C: not ready.");
  s->SendKeys("q\r");
  const auto end = s->WaitExit(kWait);
  ASSERT_TRUE(end.has_value()) << s->Output();
  EXPECT_FALSE(end->signaled);
  ExpectPlainBytes(s->Output());
}

TEST_F(LineInterface, LinesComeFromStandardInputThatIsNoTerminal) {
  TempDir fresh("e2e-piped-");
  std::filesystem::copy_file(DemoMedium() / "PRINTER.LST", fresh.Path("PRINTER.LST"));
  const std::vector<std::string> args = {"--plain",           "--cdrom",      "D=" + medium_.Path(),
                                         "--medium",          medium_.Path(), "--drive",
                                         "C=" + fresh.Path(), "NOINIT"};
  // Lines ended by CR LF are lines too.
  const PipedRun whole = RunPiped(SETUP_BIN, args, fresh.Path(), "1\r\n2\r\nEsc\r\nY\r\n");
  ASSERT_TRUE(whole.finished);
  EXPECT_EQ(whole.code, 0) << whole.err;
  EXPECT_NE(whole.out.find("Select Video Mode\n"), std::string::npos) << whole.out;
  ExpectPlainBytes(whole.out);
  EXPECT_TRUE(fresh.Exists("SETUP.DAT"));

  TempDir cut("e2e-piped-");
  std::filesystem::copy_file(DemoMedium() / "PRINTER.LST", cut.Path("PRINTER.LST"));
  std::vector<std::string> cutArgs = args;
  cutArgs[6] = "C=" + cut.Path();
  const PipedRun ended = RunPiped(SETUP_BIN, cutArgs, cut.Path(), "1\n");
  ASSERT_TRUE(ended.finished);
  EXPECT_EQ(ended.code, 2);
  EXPECT_EQ(ended.err,
            "setup: standard input ends after line 1, while setup asks the menu \"Select Video "
            "Mode\": nothing is saved\n");
  EXPECT_FALSE(cut.Exists("SETUP.DAT"));
  // Nothing is written after what was asked last.
  const std::string lastAsked = "Enter takes 1, Esc goes back, version shows the version.\n";
  ASSERT_GE(ended.out.size(), lastAsked.size());
  EXPECT_EQ(ended.out.substr(ended.out.size() - lastAsked.size()), lastAsked) << ended.out;

  const PipedRun help = RunPiped(SETUP_BIN, {"--help"}, fresh.Path(), "");
  EXPECT_NE(help.out.find("\n  --plain "), std::string::npos) << help.out;

  // Without NOINIT the start-up banner comes first, written as it pauses.
  std::vector<std::string> bannerArgs = args;
  bannerArgs.pop_back();
  const PipedRun banner = RunPiped(SETUP_BIN, bannerArgs, fresh.Path(), "Esc\nY\n");
  ASSERT_TRUE(banner.finished);
  EXPECT_EQ(banner.out.rfind("Install & Setup Version 1.3\n"
                             "Hardware configuration and installation for this product.\n"
                             "Specify Hardware Configuration\n",
                             0),
            0)
      << banner.out;

  // What the last screen says is written last, as the full screen leaves it
  // in the shell.
  std::filesystem::remove(medium_.Path("SETUP.CFG"));
  const PipedRun fatal = RunPiped(SETUP_BIN, args, fresh.Path(), "");
  ASSERT_TRUE(fatal.finished);
  EXPECT_EQ(fatal.code, 1);  // a fatal error
  EXPECT_NE(fatal.out.find("Couldn't find SETUP.CFG."), std::string::npos) << fatal.out;
}

TEST_F(LineInterface, TextsAreInTheLocalesEncodingAndAnswersToo) {
  const std::string cfg = medium_.Read("SETUP.CFG");
  const std::string name = "16-bit Stereo Sound Card";
  const std::size_t at = cfg.find(name);
  ASSERT_NE(at, std::string::npos);
  medium_.Write("SETUP.CFG", cfg.substr(0, at) + "16-bit St\x82r\x82o Sound Card" +
                                 cfg.substr(at + name.size()));
  const struct {
    const char* term;
    const char* lang;
    const char* shown;  // the item as the locale writes it
    const char* typed;  // a beginning of it, typed in that locale
  } cases[] = {
      {"xterm-256color", "C.UTF-8", "16-bit St\xC3\xA9r\xC3\xA9o Sound Card", "16-bit st\xC3\xA9r"},
      {"dumb", "C", "16-bit Stereo Sound Card", "16-bit stereo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    std::vector<std::string> words = {"--plain", "NOINIT"};
    PtyOptions options = SetupOptions(words);
    options.env = {{"TERM", c.term}, {"LANG", c.lang}, {"LC_ALL", c.lang}};
    mark_ = 0;
    PtySession s(options);
    Expect(s, "Esc goes back, version shows the version.\n");
    Say(s, "sound", std::string("  2. ") + c.shown + "\n");
    Say(s, c.typed, "Select the sound (digital) port\n");
    s.SendKeys("\x04");
    const auto end = s.WaitExit(kWait);
    ASSERT_TRUE(end.has_value()) << s.Output();
    EXPECT_EQ(end->code, 2);
    ExpectPlainBytes(s.Output());
    if (std::string(c.lang) == "C") {
      for (char ch : s.Output()) ASSERT_GE(ch, 0) << "a byte beyond ASCII in\n" << s.Output();
    }
  }
}

TEST_F(LineInterface, CtrlCEndsSetupAsInAShellProgramWithTheRecordInPlace) {
  const std::string record = steps_.Path("RUN.TXT");
  auto s = Start("dumb", {"--record", record});
  Expect(*s, "Esc goes back, version shows the version.\n");
  Say(*s, "1", "Select Video Mode\n");
  Say(*s, "2", kMain);
  s->SendKeys("\x03");  // the terminal's interrupt character
  const auto end = s->WaitExit(kWait);
  ASSERT_TRUE(end.has_value()) << s->Output();
  EXPECT_TRUE(end->signaled);
  EXPECT_EQ(end->signal, SIGINT);
  EXPECT_NE(ReadHostFile(record).find("choose Select Video Mode -> VGA 640x480 16 Color\n"),
            std::string::npos)
      << ReadHostFile(record);
  EXPECT_FALSE(work_.Exists("SETUP.DAT"));
}

}  // namespace
