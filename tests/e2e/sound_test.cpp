// Main-menu entries 4 and 5 on the demo medium, through a terminal: a sound
// driver with its port, IRQ and DMA channel, cancelling a second choice, no
// sound and the speaker, a music driver with its preset, MIDI interface cards
// from the medium and from a maker's disk in a floppy folder, and a driver
// missing from the medium.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demo/medium_data.h"
#include "tests/e2e/demo_medium.h"
#include "tests/e2e/screen_cells.h"
#include "tests/e2e/typed_keys.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kLineWidth = 70;
constexpr int kWait = 10000;

const std::string kSoundLabel = "Sound (Digital) Device";
const std::string kMusicLabel = "Music (MIDI) Device";

// A main-menu line: the label, and the selection flush with the line's end.
std::string MenuLine(const std::string& label, const std::string& selection) {
  std::string line = label + std::string(kLineWidth - label.size(), ' ');
  line.replace(kLineWidth - selection.size(), selection.size(), selection);
  return line;
}

// SETUP.DAT as the sixteen words of the selections.
std::string Words(const std::vector<int>& words) {
  std::string bytes;
  for (int w : words) {
    bytes += static_cast<char>(w & 0xFF);
    bytes += static_cast<char>((w >> 8) & 0xFF);
  }
  return bytes;
}

// The first-start selections of the demo medium with the sound and music
// words given: port, IRQ, DMA of each.
std::string SetupDat(int sound, int music, std::vector<int> soundValues,
                     std::vector<int> musicValues) {
  std::vector<int> words = {-2, demo::kInputItems[0], demo::kMemItems[0], sound, music, -2, -2};
  words.insert(words.end(), soundValues.begin(), soundValues.end());
  words.insert(words.end(), musicValues.begin(), musicValues.end());
  words.insert(words.end(), {1, 1, 0});
  return Words(words);
}

class SoundPickers : public DemoMediumTest {
 protected:
  std::unique_ptr<PtySession> Start(const std::vector<std::string>& words = {}) {
    auto session = std::make_unique<PtySession>(SetupOptions(words));
    EXPECT_TRUE(session->WaitForText(MenuLine(kMusicLabel, "Standard PC Internal Speaker"), kWait))
        << session->ScreenText();
    return session;
  }
  // From the first entry down to entry 4 or 5, and into its device menu.
  void Open(PtySession& s, int entry, const char* title) {
    s.SendKeys(kHome);
    for (int i = 1; i < entry; ++i) s.SendKeys(kDown);
    s.SendKeys(kEnter);
    ASSERT_TRUE(s.WaitForText(title, kWait)) << s.ScreenText();
  }
  void Expect(PtySession& s, const char* text) {
    ASSERT_TRUE(s.WaitForText(text, kWait)) << s.ScreenText();
  }
  void ExpectLine(PtySession& s, const std::string& label, const std::string& name) {
    ASSERT_TRUE(s.WaitForText(MenuLine(label, name), kWait)) << s.ScreenText();
  }
  void Leave(PtySession& s) {
    s.SendKeys(kEsc);
    Expect(s, "Do you want to exit to DOS? (Y or N)");
    s.SendKeys("y");
    auto end = s.WaitExit(kWait);
    ASSERT_TRUE(end.has_value()) << s.ScreenText();
    EXPECT_FALSE(end->signaled);
    EXPECT_EQ(end->code, 0);
  }
  std::string Medium(const std::string& name) const { return medium_.Read(name); }
};

TEST_F(SoundPickers, ASoundDriverWithPortIrqAndDmaThenACancelledSecondChoice) {
  auto session = Start();
  PtySession& s = *session;
  Open(s, 4, " Select Sound (Digital) Device ");
  s.SendKeys(kHome);
  s.SendKeys(kDown);  // 16-bit Stereo Sound Card
  s.SendKeys(kEnter);
  Expect(s, " Select the sound (digital) port ");
  Expect(s, "220h (Default)");
  s.SendKeys(kDown);  // 240h
  s.SendKeys(kEnter);
  Expect(s, " Select the sound (digital) IRQ ");
  Expect(s, "IRQ 5 (Default)");
  s.SendKeys(kDown);
  s.SendKeys(kDown);  // IRQ 10
  s.SendKeys(kEnter);
  Expect(s, " Select the sound (digital) DMA ");
  s.SendKeys(kEnd);  // DMA Channel 7
  s.SendKeys(kEnter);
  ExpectLine(s, kSoundLabel, "16-bit Stereo Sound Card");
  EXPECT_EQ(work_.Read("DIGI.DRV"), Medium("DSND16.DRV"));
  EXPECT_FALSE(work_.Exists("DIGI.OLD"));

  // Again: another card, then Esc in its port menu. Nothing changes.
  s.SendKeys(kEnter);
  Expect(s, " Select Sound (Digital) Device ");
  s.SendKeys(kDown);  // from the installed card to the Wavetable Sound Card
  s.SendKeys(kEnter);
  Expect(s, "530h (Default)");
  s.SendKeys(kEsc);
  Expect(s, " Specify Hardware Configuration ");
  ExpectLine(s, kSoundLabel, "16-bit Stereo Sound Card");
  EXPECT_EQ(work_.Read("DIGI.DRV"), Medium("DSND16.DRV"));
  EXPECT_FALSE(work_.Exists("DIGI.OLD"));
  Leave(s);
  EXPECT_EQ(work_.Read("SETUP.DAT"), SetupDat(1, 0, {0x240, 10, 7}, {0, 0, 0}));
}

TEST_F(SoundPickers, NoSoundAndTheSpeaker) {
  auto session = Start();
  PtySession& s = *session;
  Open(s, 4, " Select Sound (Digital) Device ");
  s.SendKeys(kHome);
  s.SendKeys(kEnter);  // 8-bit Sound Card: its DMA mask has one channel
  Expect(s, " Select the sound (digital) port ");
  s.SendKeys(kEnter);
  Expect(s, " Select the sound (digital) IRQ ");
  s.SendKeys(kEnter);
  ExpectLine(s, kSoundLabel, "8-bit Sound Card");
  ASSERT_TRUE(work_.Exists("DIGI.DRV"));

  Open(s, 4, " Select Sound (Digital) Device ");
  s.SendKeys(kEnd);  // No Sound
  s.SendKeys(kEnter);
  ExpectLine(s, kSoundLabel, "No Sound");
  EXPECT_FALSE(work_.Exists("DIGI.DRV"));

  Open(s, 5, " Select Music (MIDI) Device ");
  s.SendKeys(kEnd);
  s.SendKeys(kUp);  // Standard PC Internal Speaker
  s.SendKeys(kEnter);
  ExpectLine(s, kMusicLabel, "Standard PC Internal Speaker");
  EXPECT_FALSE(work_.Exists("MIDI.DRV"));
  Leave(s);
  EXPECT_EQ(work_.Read("SETUP.DAT"), SetupDat(-1, 0, {0, 0, 0}, {0, 0, 0}));
}

TEST_F(SoundPickers, AMusicDriverWithItsPreset) {
  auto session = Start();
  PtySession& s = *session;
  Open(s, 5, " Select Music (MIDI) Device ");
  s.SendKeys(kHome);
  for (int i = 0; i < 3; ++i) s.SendKeys(kDown);  // Wavetable Synthesizer Card, preset 20
  s.SendKeys(kEnter);
  Expect(s, "Select the music (MIDI) driver port");
  s.SendKeys(kEnter);
  Expect(s, "Select the music (MIDI) IRQ");
  s.SendKeys(kEnter);
  // The DMA menu starts on the saved channel, 0, which this driver offers.
  Expect(s, "Select the music (MIDI) DMA");
  s.SendKeys(kEnter);
  ExpectLine(s, kMusicLabel, "Wavetable Synthesizer Card");
  EXPECT_EQ(work_.Read("MIDI.DRV"), Medium("MWAVETBL.DRV"));
  EXPECT_EQ(work_.Read("PRESETS.DEF"), Medium("PRESET20.DEF"));
  Leave(s);
  EXPECT_EQ(work_.Read("SETUP.DAT"), SetupDat(0, 20, {0, 0, 0}, {0x220, 5, 0}));
}

TEST_F(SoundPickers, AnInterfaceCardFromTheMedium) {
  auto session = Start();
  PtySession& s = *session;
  Open(s, 5, " Select Music (MIDI) Device ");
  s.SendKeys(kHome);
  for (int i = 0; i < 4; ++i) s.SendKeys(kDown);  // the synthesizer behind a card
  s.SendKeys(kEnter);
  Expect(s, "Select the MIDI interface card");
  s.SendKeys(kEnter);  // MIDI Interface Card, on the medium
  Expect(s, "330h (Default)");
  s.SendKeys(kEnter);
  Expect(s, "IRQ 2 (Default)");
  s.SendKeys(kEnter);
  // A card's driver names no synthesizer: the line takes it from the preset.
  ExpectLine(s, kMusicLabel, "General MIDI device");
  EXPECT_EQ(work_.Read("MIDI.DRV"), Medium("MUARTCRD.DRV"));
  EXPECT_EQ(work_.Read("PRESETS.DEF"), Medium("PRESET41.DEF"));
  Leave(s);
  EXPECT_EQ(work_.Read("SETUP.DAT"), SetupDat(0, 41, {0, 0, 0}, {0x330, 2, 0}));
}

TEST_F(SoundPickers, AnInterfaceCardFromTheMakersDisk) {
  auto session = Start({"--floppy", "A=" + medium_.Path("MAKERDSK") + ",ro"});
  PtySession& s = *session;
  Open(s, 5, " Select Music (MIDI) Device ");
  s.SendKeys(kHome);
  for (int i = 0; i < 4; ++i) s.SendKeys(kDown);
  s.SendKeys(kEnter);
  Expect(s, "Select the MIDI interface card");
  s.SendKeys(kDown);  // Serial MIDI Interface, on the maker's disk
  s.SendKeys(kEnter);
  Expect(s, "Enter the path of the file MCARDSER.DRV below:");
  s.SendKeys(kBackspace);
  s.SendKeys("a");
  s.SendKeys(kEnter);
  Expect(s, "Insert the manufacturer's disk for this MIDI");
  s.SendKeys(kEnter);
  Expect(s, "COM2 (Default)");
  s.SendKeys(kDown);  // COM3
  s.SendKeys(kEnter);
  Expect(s, "IRQ 4 (Default)");
  s.SendKeys(kEnter);
  ExpectLine(s, kMusicLabel, "General MIDI device");
  EXPECT_EQ(work_.Read("MIDI.DRV"), Medium("MAKERDSK/MCARDSER.DRV"));
  Leave(s);
  EXPECT_EQ(work_.Read("SETUP.DAT"), SetupDat(0, 41, {0, 0, 0}, {3, 4, 0}));
}

// A path longer than the field scrolls inside it, under the prompt and
// within the window's frame, and the window leaves nothing behind.
TEST_F(SoundPickers, ALongPathStaysInsideThePromptsWindow) {
  auto session = Start({"NOINIT"});
  PtySession& s = *session;
  ASSERT_TRUE(s.WaitUntil([](PtySession& t) { return t.InputTaken(); }));
  const std::string menuRow = s.RowText(11);
  Open(s, 5, " Select Music (MIDI) Device ");
  s.SendKeys(kHome);
  for (int i = 0; i < 4; ++i) s.SendKeys(kDown);
  s.SendKeys(kEnter);
  Expect(s, "Select the MIDI interface card");
  s.SendKeys(kDown);
  s.SendKeys(kEnter);
  const char* prompt = "Enter the path of the file MCARDSER.DRV below:";
  Expect(s, prompt);
  const int column = FindCells(s, prompt).second;
  ASSERT_GT(column, 9) << s.ScreenText();
  const std::string path = "C:\\" + std::string(52, 'Q') + "123456789";  // 64 characters
  s.SendKeys(kBackspace);
  s.SendKeys(path);
  // The end of the text, up to the cursor's cell before the frame.
  const int width = 68 - column;
  const std::string tail = path.substr(path.size() - static_cast<size_t>(width - 1));
  ASSERT_TRUE(s.WaitUntil([&](PtySession& t) {
    return Cells(t, 11, column, width - 1) == tail && t.InputTaken();
  })) << s.ScreenText();
  EXPECT_EQ(s.Cell(11, 68).ch, "\u2551") << s.ScreenText();
  EXPECT_EQ(Cells(s, 11, 69, 11).find_first_of("Q123456789"), std::string::npos) << s.ScreenText();
  EXPECT_EQ(s.CursorCol(), column + width - 1);
  s.SendKeys(kEsc);
  ASSERT_TRUE(s.WaitUntil([&](PtySession& t) {
    return t.ScreenText().find(prompt) == std::string::npos &&
           t.ScreenText().find(" Specify Hardware Configuration ") != std::string::npos &&
           t.InputTaken();
  })) << s.ScreenText();
  EXPECT_EQ(s.RowText(11), menuRow) << s.ScreenText();
  Leave(s);
}

TEST_F(SoundPickers, AMissingDriverAndItsNotice) {
  auto session = Start();
  PtySession& s = *session;
  Open(s, 4, " Select Sound (Digital) Device ");
  s.SendKeys(kHome);
  for (int i = 0; i < 4; ++i) s.SendKeys(kDown);  // the Studio Sound Card has no driver file
  s.SendKeys(kEnter);
  Expect(s, "If you really want to install the selected driver you will need");
  Expect(s, "to reinstall \"Tidepool Explorer\".  Press RETURN to return to");
  s.SendKeys(kEnter);
  Expect(s, " Specify Hardware Configuration ");
  ExpectLine(s, kSoundLabel, "Standard PC Internal Speaker");
  EXPECT_FALSE(work_.Exists("DIGI.DRV"));

  // Esc in the notice saves the configuration and leaves.
  Open(s, 4, " Select Sound (Digital) Device ");
  s.SendKeys(kHome);
  for (int i = 0; i < 4; ++i) s.SendKeys(kDown);
  s.SendKeys(kEnter);
  Expect(s, "press ESC to exit to DOS.");
  s.SendKeys(kEsc);
  auto end = s.WaitExit(kWait);
  ASSERT_TRUE(end.has_value()) << s.ScreenText();
  EXPECT_EQ(end->code, 0);
  EXPECT_EQ(work_.Read("SETUP.DAT"), SetupDat(0, 0, {0, 0, 0}, {0, 0, 0}));
}

TEST_F(SoundPickers, ACopyThatFailsIsShownAndReportedAfterTheScreen) {
  std::filesystem::create_directory(work_.Path("DIGI.DRV"));  // in the way of the copy
  auto session = Start();
  PtySession& s = *session;
  Open(s, 4, " Select Sound (Digital) Device ");
  s.SendKeys(kHome);
  s.SendKeys(kEnter);
  Expect(s, "The driver file could not be copied.");
  EXPECT_FALSE(s.WaitForText("failed on output file", 0)) << "nothing written over the screen";
  s.SendKeys(kEnter);
  ExpectLine(s, kSoundLabel, "Standard PC Internal Speaker");
  Leave(s);
  // Once the terminal is the shell's again, CopyFile's report is there.
  EXPECT_TRUE(s.WaitForText("create failed on output file: Permission denied", kWait))
      << s.ScreenText();
  EXPECT_EQ(work_.Read("SETUP.DAT"), SetupDat(0, 0, {0, 0, 0}, {0, 0, 0}));
}

}  // namespace
