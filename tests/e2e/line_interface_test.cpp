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
constexpr const char* kBack = "Back in Specify Hardware Configuration.\n";
constexpr const char* kMainAsks =
    "Type 1 to 9 or a name; Enter takes 1; also Esc, list, version.\n";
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
  // The title box's maker and product first; no marker on the item Enter takes.
  Expect(*s, "Quillmark Software's\nCD-ROM Setup Program\nTidepool Explorer\n" +
                 std::string(kMain) + "  1. Graphics Mode: Not Selected\n");
  // The status line between the items and what may be typed.
  Expect(*s,
         "  9. Save the Configuration and Exit\nChoose video graphics card currently installed\n" +
             std::string(kMainAsks));
  // The line discipline edits and echoes the answers: the shell's modes stay.
  EXPECT_EQ(s->Stty(), s->InitialStty());

  // A sound card: the device the main menu names is the one set now; the
  // port, IRQ and DMA menus list their values and take them by number, and
  // each choice is read back.
  const std::size_t soundStart = s->Output().size();
  Say(*s, "sound", "Select Sound (Digital) Device\n");
  Expect(*s, "  6. Standard PC Internal Speaker (set now)\n  7. No Sound\nType 1 to 7");
  Say(*s, "  16-BIT stereo sound card ",
      "Chosen: 16-bit Stereo Sound Card.\nSelect the sound (digital) port\n"
      "220h (Default), 240h, 260h, 280h.\n"
      "Type a port, as 220 or 220h; Enter takes 220h; also Esc, list, version.\n");
  Say(*s, "2", "There is no port 2 in this menu.\nType a port");
  Say(*s, "240", "Chosen: 240h.\nSelect the sound (digital) IRQ\nIRQ 2, 5 (Default), 7, 10.\n");
  Say(*s, "10", "Chosen: IRQ 10.\nSelect the sound (digital) DMA\n");
  Expect(*s, "DMA Channel 0, 1, 3, 5 (Default), 6, 7.\nType a DMA channel number;");
  // The device with its settings once at the end, then the main menu's prompt
  // alone: the changed line is the one just said.
  Say(*s, "7",
      "Sound (Digital) Device: 16-bit Stereo Sound Card, port 240h, IRQ 10, DMA\nchannel 7.\n" +
          std::string(kBack) + "Type 1 to 9 or a name; Enter takes 4;");
  Expect(*s, "Enter takes 4; also Esc, list, version.\n");
  EXPECT_EQ(Since(*s).find("Chosen: DMA"), std::string::npos) << Since(*s);
  // All of it in at most 25 lines of 80 columns, the echo of the answers left out.
  {
    const std::string said = Lines(s->Output().substr(soundStart));
    int lines = 0;
    std::size_t longest = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = said.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = said.substr(start, end - start);
      longest = std::max(longest, line.size());
      const bool echo = line == "sound" || line == "  16-BIT stereo sound card " || line == "2" ||
                        line == "240" || line == "10" || line == "7";
      if (!echo) ++lines;
    }
    EXPECT_LE(lines, 25 + 2) << said;  // the refused "2" costs two lines
    EXPECT_LT(longest, 80u) << said;
  }
  // A music card with its preset: the empty line takes the current entry.
  Say(*s, "5", "Select Music (MIDI) Device\n");
  Say(*s, "wave", "Select the music (MIDI) driver port\n");
  Say(*s, "", "Select the music (MIDI) IRQ\n");
  Say(*s, "", "Select the music (MIDI) DMA\n");
  Say(*s, "Enter", kBack);
  Expect(*s,
         "Music (MIDI) Device: Wavetable Synthesizer Card, port 220h, IRQ 5, DMA channel\n0.\n");
  Say(*s, "1", "Select Video Mode\nSet now: Not Selected.\n  1. VGA 640x480 256 Color\n");
  // Back in the main menu the changed line alone, and the whole menu on request.
  Say(*s, "vga 640x480 16", std::string(kBack) + "  1. Graphics Mode: VGA 640x480 16 Color\nType");
  EXPECT_EQ(Since(*s).find("  2. Memory"), std::string::npos) << Since(*s);
  Say(*s, "list", std::string(kMain) + "  1. Graphics Mode: VGA 640x480 16 Color\n");
  Expect(*s, "  9. Save the Configuration and Exit\n");
  // The exit question: N stays, Y leaves and saves; a refused answer says what it takes.
  Say(*s, "Esc", std::string(kExitQuestion) + "Type Y or N.\n");
  Say(*s, "n", kBack);
  // The field's default taken by an empty line, refused with N, then left.
  Say(*s, "install", "The field holds C:\\TIDEPOOL.\n");
  Say(*s, "", "Taken: C:\\TIDEPOOL.\n\"TIDEPOOL\" directory doesn't exist\n");
  Say(*s, "5", "The key 5 does not answer this.\nType Y or N.\n");
  Say(*s, "n", "Please enter the Destination Drive and Path below:\n");
  Say(*s, "esc", kExitQuestion);
  // Leaving says where the selections were saved.
  Say(*s, "y", "setup has ended: the selections were saved in C:\\ (SETUP.DAT and CONFIG.DAT).\n");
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
             "press \"TIDEPOOL\" directory doesn't exist -> 5\n"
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
    Expect(*s, kMainAsks);
    EXPECT_EQ(s->Output().find("cannot move the cursor"), std::string::npos);
    EXPECT_EQ(s->Stty(), s->InitialStty());
    // A printer and its port.
    Say(*s, "primary", "Select Printer\n");
    // The status line as moving to the entry would have left it.
    Expect(*s, "\nSelect the printer currently installed on your computer\nType 1 to 14");
    Say(*s, "daisy", "Select Main Printer Port\nLPT1, LPT2, LPT3, COM1, COM2, COM3, COM4.\n");
    Say(*s, "2", "\"2\" could be LPT2 or COM2: type its name.\n");
    Say(*s, "lpt2", kBack);
    Expect(*s, "  6. Primary Printer: Daisy Wheel Letter Quality (LPT2)\n");
    // The memory and input pickers, and the second printer with its port.
    Say(*s, "memory", "Select Memory Mode\n");
    Say(*s, "2", kBack);
    Say(*s, "input", "Select Input Device\n");
    Say(*s, "2", kBack);
    Say(*s, "secondary", "Select Secondary Printer\n");
    Say(*s, "2", "Select Second Printer Port\n");
    Say(*s, "com3", kBack);
    // A MIDI card whose driver comes on the maker's disk in drive A:.
    Say(*s, "music", "Select Music (MIDI) Device\n");
    Say(*s, "external", "Select the MIDI interface card\n");
    Say(*s, "serial", "Enter the path of the file MCARDSER.DRV below:\n");
    Expect(*s, "The field holds C:\\.\n");
    Say(*s, "A", "Insert the manufacturer's disk");
    Say(*s, "", "Select the music (MIDI) driver port\n");
    Say(*s, "", "Select the music (MIDI) IRQ\n");
    Say(*s, "", kBack);
    // The install with its questions: a character the field does not take,
    // Esc and N back to the field, two directories to make, the notice.
    Say(*s, "install", "Please enter the Destination Drive and Path below:\n");
    Expect(*s, "The field holds C:\\TIDEPOOL.\n");
    Say(*s, "C:\\GAMES\\TIDE*", "The field does not take the character \"*\".\nType up to 65");
    Say(*s, "Esc", kExitQuestion);
    Say(*s, "N", "Please enter the Destination Drive and Path below:\n");
    Say(*s, "C:\\GAMES\\TIDEPOOL", "\"GAMES\" directory doesn't exist\n");
    Expect(*s, "Do you want to make the directory? (Y or N)\n");
    Say(*s, "y", "\"TIDEPOOL\" directory doesn't exist\n");
    Say(*s, "Y", "has been installed.");
    // The menu lost its Install entry: said, then read whole.
    Say(*s, "",
        "The menu Specify Hardware Configuration has changed: Install Tidepool Explorer\non the "
        "hard disk is gone and Save the Configuration and Exit is now 8.\n");
    Expect(*s, "  8. Save the Configuration and Exit\n");
    // The version notice, which is no answer: the menu is asked again, not
    // written again.
    Say(*s, "version", "Install & Setup Version 1.3");
    Say(*s, "", "Back in Specify Hardware Configuration, at 1. Graphics Mode: Not Selected\n");
    EXPECT_EQ(Since(*s).find("  2. Memory Mode"), std::string::npos) << Since(*s);
    Say(*s, "Esc", "A graphics mode has not been selected\n");
    Say(*s, "Y",
        "setup has ended: the selections were saved in C:\\GAMES\\TIDEPOOL (SETUP.DAT and\n"
        "CONFIG.DAT).\n");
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
  Expect(*s, kMainAsks);
  const std::string asks = kMainAsks;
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
  Say(*s, "sound", "No item is named \"sound\", nor is it a key here.\nType a port");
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
  Expect(*s, kMainAsks);
  Say(*s, "Esc", kExitQuestion);
  work_.Clear();
  std::filesystem::remove(work_.Path());
  Say(*s, "Y", "Drive C: not ready.  Please close the drive door.\nQuit or Retry? (Q or R)\n");
  // Retry is an answer of the box: it is asked again whole, not refused.
  Say(*s, "r", "Drive C: not ready.  Please close the drive door.\nQuit or Retry? (Q or R)\n");
  EXPECT_EQ(Since(*s).find("does not answer"), std::string::npos) << Since(*s);
  Say(*s, "q",
      "The configuration was not saved.\nsetup has ended without saving the selections.\n");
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
  // Nothing is written after what was asked last but the leaving line.
  const std::string lastAsked =
      "Type 1 to 7 or a name; Enter takes 1; also Esc, list, version.\n"
      "setup has ended without saving the selections.\n";
  ASSERT_GE(ended.out.size(), lastAsked.size());
  EXPECT_EQ(ended.out.substr(ended.out.size() - lastAsked.size()), lastAsked) << ended.out;

  // Esc at a driver's reinstall notice ends setup, saving: said too.
  TempDir notice("e2e-piped-");
  std::filesystem::copy_file(DemoMedium() / "PRINTER.LST", notice.Path("PRINTER.LST"));
  std::vector<std::string> noticeArgs = args;
  noticeArgs[6] = "C=" + notice.Path();
  const PipedRun left = RunPiped(SETUP_BIN, noticeArgs, notice.Path(), "sound\nstudio\nEsc\n");
  ASSERT_TRUE(left.finished);
  EXPECT_EQ(left.code, 0) << left.err;
  const std::string saved =
      "or press ESC to exit to DOS.\nType Enter or Esc; an empty line is Enter.\n"
      "setup has ended: the selections were saved in C:\\ (SETUP.DAT and CONFIG.DAT).\n";
  ASSERT_GE(left.out.size(), saved.size());
  EXPECT_EQ(left.out.substr(left.out.size() - saved.size()), saved) << left.out;
  EXPECT_TRUE(notice.Exists("SETUP.DAT"));

  // TERM=dumb asks for lines whatever is on the other end: no --plain needed.
  std::vector<std::string> dumbArgs(args.begin() + 1, args.end());
  const PipedRun dumb =
      RunPiped(SETUP_BIN, dumbArgs, fresh.Path(), "Esc\nY\n", 60000, {{"TERM", "dumb"}});
  ASSERT_TRUE(dumb.finished);
  EXPECT_EQ(dumb.code, 0) << dumb.err;
  EXPECT_EQ(dumb.out.rfind("setup: the terminal type \"dumb\" cannot move the cursor", 0), 0)
      << dumb.out;
  EXPECT_NE(dumb.out.find("setup has ended: the selections were saved in C:\\ (SETUP.DAT"),
            std::string::npos)
      << dumb.out;
  ExpectPlainBytes(dumb.out);
  // A TERM that can move the cursor still needs a terminal, and says what does not.
  const PipedRun xterm =
      RunPiped(SETUP_BIN, dumbArgs, fresh.Path(), "", 60000, {{"TERM", "xterm"}});
  EXPECT_EQ(xterm.code, 1);
  EXPECT_NE(xterm.err.find("must be a terminal (--plain writes the screens as lines"),
            std::string::npos)
      << xterm.err;

  const PipedRun help = RunPiped(SETUP_BIN, {"--help"}, fresh.Path(), "");
  EXPECT_NE(help.out.find("\n  --plain "), std::string::npos) << help.out;

  // Without NOINIT the start-up banner comes first, written as it pauses.
  std::vector<std::string> bannerArgs = args;
  bannerArgs.pop_back();
  const PipedRun banner = RunPiped(SETUP_BIN, bannerArgs, fresh.Path(), "Esc\nY\n");
  ASSERT_TRUE(banner.finished);
  EXPECT_EQ(banner.out.rfind("Install & Setup Version 1.3\n"
                             "Hardware configuration and installation for this product.\n"
                             "Quillmark Software's\nCD-ROM Setup Program\nTidepool Explorer\n"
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
  EXPECT_NE(fatal.out.find("Couldn't find SETUP.CFG.\nsetup has ended without saving the "
                           "selections.\n"),
            std::string::npos)
      << fatal.out;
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
    Expect(s, kMainAsks);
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

// Lines break between words to fit the width the full screen would take:
// COLUMNS where it is set, else the terminal's window.
TEST_F(LineInterface, LinesFitTheTerminalsWidth) {
  const struct {
    int cols;
    const char* columns;  // COLUMNS, or null
    std::size_t width;
  } cases[] = {{50, nullptr, 50}, {80, "40", 40}, {100, nullptr, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    PtyOptions options = SetupOptions({"NOINIT"});
    options.env = {{"TERM", "dumb"}};
    if (c.columns) options.env.push_back({"COLUMNS", c.columns});
    options.cols = c.cols;
    mark_ = 0;
    PtySession s(options);
    Expect(s, "version.\n");
    Say(s, "sound", "version.\n");
    Say(s, "16-bit", "version.\n");
    s.SendKeys("\x04");
    ASSERT_TRUE(s.WaitExit(kWait).has_value()) << s.Output();
    const std::string out = Lines(s.Output());
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(out.substr(start, end - start));
      // (The end-of-input message on standard error is a log line, kept whole.)
      if (lines.back().rfind("setup: standard input ends", 0) != 0) {
        EXPECT_LT(lines.back().size(), c.width) << lines.back();
      }
    }
    // The first line, longer than any width here, is broken between words:
    // its pieces joined by blanks give it back.
    const std::string note =
        "setup: the terminal type \"dumb\" cannot move the cursor, so setup writes its screens "
        "as lines of text (as with --plain).";
    std::string joined;
    for (std::size_t i = 0; i < lines.size() && joined.size() < note.size(); ++i)
      joined += (i == 0 ? "" : " ") + lines[i];
    EXPECT_EQ(joined, note) << out;
  }
}

TEST_F(LineInterface, CtrlCEndsSetupAsInAShellProgramWithTheRecordInPlace) {
  const std::string record = steps_.Path("RUN.TXT");
  auto s = Start("dumb", {"--record", record});
  Expect(*s, kMainAsks);
  Say(*s, "1", "Select Video Mode\n");
  Say(*s, "2", kBack);
  mark_ = s->Output().size();
  s->SendKeys("\x03");  // the terminal's interrupt character
  // Said on a line of its own, after the echo of the key.
  Expect(*s, "\nsetup has ended without saving the selections.\n");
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
