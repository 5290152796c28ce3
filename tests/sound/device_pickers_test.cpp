// The two pickers end to end on a headless screen: the device menu, the
// driver copied into the work directory, the port, IRQ and DMA menus, the
// preset, MIDI interface cards, and the previous state put back on every way
// out that cancels.
#include "setup/sound/device_pickers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "setup/base/ending_signal.h"
#include "setup/pc/keyboard.h"
#include "setup/sound/driver_backup.h"
#include "setup/sound/port_menus.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace soundtest;

const Header kEightBit = {
    {{0x210, 0x260, 0x10}, {0, 0, 0}, {0, 0, 0}}, 0x00A4, 0x000A, 0x220, 5, 1, 0};
// One IRQ and no DMA channel: both take the header's defaults without a menu.
const Header kSixteenBit = {
    {{0x220, 0x240, 0x20}, {0, 0, 0}, {0, 0, 0}}, 0x0004, 0, 0x220, 5, 3, 0};
const Header kGeneralMidi = {{{0x330, 0x330, 1}, {0, 0, 0}, {0, 0, 0}}, 0, 0, 0x330, 2, 0, 0};
const Header kFmCard = {{{0x388, 0x388, 1}, {0, 0, 0}, {0, 0, 0}}, 0, 0, 0x388, 0, 0, 1};
const Header kUartCard = {{{0x300, 0x330, 0x30}, {0, 0, 0}, {0, 0, 0}}, 0x0084, 0, 0x330, 7, 0, 0};
const Header kSerialCard = {{{0x6001, 0x6002, 1}, {0, 0, 0}, {0, 0, 0}}, 0, 0, 2, 4, 0, 0};

class PickerTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    UseCfg(CfgText({"[DIGITAL]",
                    "D8.DRV, 1, \"Eight Bit Card\"",
                    "D16.DRV, 2, \"Sixteen Bit Card\"",
                    "DGONE.DRV, 3, \"Missing Card\"",
                    "DSPK, -2, \"Standard PC Internal Speaker\"",
                    "DNONE, -3, \"No Sound\"",
                    "",
                    "[MIDI]",
                    "MGM.DRV, 1, \"General MIDI device\", 41",
                    "MFM.DRV, 2, \"FM Card\", 12",
                    "MCARDS, -1, \"External synthesizer\", 40",
                    "MSPK, -2, \"Standard PC Internal Speaker\", 0",
                    "MNONE, -3, \"No Sound\", 0",
                    "MZERO.DRV, 3, \"Zero Card\", 0",
                    "",
                    "[MCARDS]",
                    "MUART.DRV, 1, \"UART Card\", 0",
                    "MSER.DRV, 0, \"Serial Card\", 0",
                    "",
                    "[MLONGCARDLISTNAME]"}));
    medium.Write("D8.DRV", eightBit);
    medium.Write("D16.DRV", sixteenBit);
    medium.Write("MGM.DRV", DriverBytes("UART MIDI", kGeneralMidi));
    medium.Write("MFM.DRV", DriverBytes("FM Card", kFmCard));
    medium.Write("MZERO.DRV", DriverBytes("Zero Card", kFmCard));
    medium.Write("MUART.DRV", uartCard);
    medium.Write("PRESET41.DEF", "preset 41");
    medium.Write("PRESET40.DEF", "preset 40");
    ExitHook = [](const char* message) {
      exitMessage = message ? message : "(saved)";
      DosTerminate(0);
    };
    exitMessage.clear();
  }

  // The sound picker's device menu opens on the speaker when nothing is installed.
  void Sound(std::initializer_list<uint16_t> script) {
    keys.Add(script);
    EXPECT_EQ(SelectSoundDevice(&setupState.soundDevice, &digital), 0);
    EXPECT_EQ(keys.Remaining(), 0u);
    ExpectPickerEnded();
  }
  void Music(std::initializer_list<uint16_t> script) {
    keys.Add(script);
    EXPECT_EQ(SelectMusicDevice(&setupState.musicDevice, &music), 0);
    EXPECT_EQ(keys.Remaining(), 0u);
    ExpectPickerEnded();
  }
  void ExpectPickerEnded() {
    EXPECT_EQ(ActiveDeviceKind, kDeviceKindNone);
    EXPECT_EQ(PortItems, nullptr);
    char dir[kDirTextSize];
    GetCurrentDir(dir);
    EXPECT_STREQ(dir, "C:\\");
    EXPECT_FALSE(work.Exists("DIGI.OLD"));
    EXPECT_FALSE(work.Exists("MIDI.OLD"));
  }
  // A device installed before the picker runs.
  void Installed(const std::string& bytes, int16_t port, int16_t irq, int16_t dma) {
    work.Write("DIGI.DRV", bytes);
    setupState.soundDevice = 1;
    setupState.soundPort = port;
    setupState.soundIrq = irq;
    setupState.soundDma = dma;
  }
  void ExpectSound(int16_t device, int16_t port, int16_t irq, int16_t dma) {
    EXPECT_EQ(setupState.soundDevice, device);
    EXPECT_EQ(setupState.soundPort, port);
    EXPECT_EQ(setupState.soundIrq, irq);
    EXPECT_EQ(setupState.soundDma, dma);
  }

  static inline std::string exitMessage;
  const std::string eightBit = DriverBytes("Eight Bit Card", kEightBit);
  const std::string sixteenBit = DriverBytes("Sixteen Bit Card", kSixteenBit);
  const std::string uartCard = DriverBytes("UART Card", kUartCard);
};

TEST_F(PickerTest, ADriverWithItsPortIrqAndDma) {
  // Speaker preselected (entry 4): Home to entry 1; port 220h (Default) then
  // Down to 230h; IRQ 5 (Default); DMA 1 (Default), Down to DMA 3.
  Sound({Key::Home, Key::Enter, Key::Down, Key::Enter, Key::Enter, Key::Down, Key::Enter});
  ExpectSound(1, 0x230, 5, 3);
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
  EXPECT_EQ(DigitalDriverIndex, 1);

  EXPECT_TRUE(SawText(0, " Select Sound (Digital) Device "));
  EXPECT_TRUE(SawText(2, " Select the sound (digital) port "));
  EXPECT_TRUE(SawText(2, "210h"));
  EXPECT_TRUE(SawText(2, "220h (Default)"));
  EXPECT_TRUE(SawText(2, "Select the sound (digital) I/O port address"));
  EXPECT_TRUE(SawText(4, "IRQ 5 (Default)"));
  EXPECT_TRUE(SawText(5, "DMA Channel 1 (Default)"));
}

TEST_F(PickerTest, OneChoiceOrNoneTakesTheHeadersDefaults) {
  // Two ports, then no IRQ menu (one bit) and no DMA menu (empty mask).
  Sound({Key::Home, Key::Down, Key::Enter, Key::End, Key::Enter});
  ExpectSound(1, 0x240, 5, 3);
  EXPECT_EQ(work.Read("DIGI.DRV"), sixteenBit);
}

TEST_F(PickerTest, ChoosingAgainStartsOnTheSavedValues) {
  Installed(eightBit, 0x250, 7, 3);
  // The device menu starts on the installed driver; Enter on each menu keeps
  // what it starts on.
  Sound({Key::Enter, Key::Enter, Key::Enter, Key::Enter});
  ExpectSound(1, 0x250, 7, 3);
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
}

TEST_F(PickerTest, CancellingPutsTheDriverAndValuesBack) {
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> keys;
  };
  const Case cases[] = {
      {"Esc in the device menu", {Key::Esc}},
      {"Esc in the port menu of another driver", {Key::Down, Key::Enter, Key::Esc}},
      {"Esc in the DMA menu", {Key::Enter, Key::Down, Key::Enter, Key::Enter, Key::Esc}},
      {"a driver missing from the medium", {Key::Down, Key::Down, Key::Enter, Key::Enter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installed(eightBit, 0x250, 7, 3);
    Sound(c.keys);
    ExpectSound(1, 0x250, 7, 3);
    EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
  }
}

TEST_F(PickerTest, TheReinstallNoticeAndEscSavesAndLeaves) {
  Installed(eightBit, 0x250, 7, 3);
  keys.Add({Key::Down, Key::Down, Key::Enter, Key::Esc});
  EXPECT_THROW(SelectSoundDevice(&setupState.soundDevice, &digital), ProgramExited);
  EXPECT_EQ(exitMessage, "(saved)");
  EXPECT_TRUE(SawText(3, "If you really want to install the selected driver"));
  EXPECT_TRUE(SawText(3, "\"Tidepool Explorer\".  Press RETURN"));
  EXPECT_TRUE(SawText(3, "press ESC to exit to DOS."));
  ExpectSound(1, 0x250, 7, 3);
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
  ExpectPickerEnded();
}

TEST_F(PickerTest, TheSpeakerAndNoSoundDeleteTheDriver) {
  struct Case {
    std::initializer_list<uint16_t> keys;  // from the installed entry 1
    int16_t selection;
  };
  const Case cases[] = {{{Key::Up, Key::Enter}, -1},  // Up wraps round to "No Sound"
                        {{Key::End, Key::Up, Key::Enter}, 0}};
  for (const auto& c : cases) {
    Installed(eightBit, 0x250, 7, 3);
    Sound(c.keys);
    ExpectSound(c.selection, 0, 0, 0);
    EXPECT_FALSE(work.Exists("DIGI.DRV"));
  }
  // With no driver file the menu starts on the entry the selection names.
  Sound({Key::Enter});
  EXPECT_EQ(setupState.soundDevice, 0);
  setupState.soundDevice = -1;
  Sound({Key::Enter});
  EXPECT_EQ(setupState.soundDevice, -1);
}

TEST_F(PickerTest, NoDriverFileToBackUpLeavesTheNewOneOnCancel) {
  // A device was selected but its DIGI.DRV is gone: there is nothing to put
  // back, and the driver just copied stays.
  setupState.soundDevice = 1;
  Sound({Key::Home, Key::Enter, Key::Esc});
  EXPECT_EQ(setupState.soundDevice, 1);
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
}

TEST_F(PickerTest, ABackupLeftByAKilledRunIsPutBack) {
  // A run killed in the picker left the new driver, its backup and a torn
  // temporary copy; the selection still names the backed-up driver.
  Installed(sixteenBit, 0x220, 5, 1);
  work.Write("DIGI.OLD", eightBit);
  work.Write("DIGI.DR$", "torn");
  work.Write("DIGI.OL$", "torn");
  Sound({Key::Esc});
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
  EXPECT_FALSE(work.Exists("DIGI.DR$"));
  EXPECT_FALSE(work.Exists("DIGI.OL$"));
  ExpectSound(1, 0x220, 5, 1);

  // The same for the music driver.
  const std::string fmCard = DriverBytes("FM Card", kFmCard);
  work.Write("MIDI.DRV", uartCard);
  work.Write("MIDI.OLD", fmCard);
  work.Write("MIDI.DR$", "torn");
  setupState.musicDevice = 12;
  Music({Key::Esc});
  EXPECT_EQ(work.Read("MIDI.DRV"), fmCard);
  EXPECT_FALSE(work.Exists("MIDI.DR$"));
  EXPECT_EQ(setupState.musicDevice, 12);
}

TEST_F(PickerTest, AFullDiskNeverCostsTheInstalledDriver) {
  // The old driver is small, the new one large: with room for one but not
  // the other, only the backup fits, or nothing does.
  medium.Write("D16.DRV", sixteenBit + std::string(4000, 'x'));
  const struct {
    const char* name;
    rlim_t room;
    std::initializer_list<uint16_t> keys;  // Enter on the notice
  } cases[] = {
      {"no room for the backup", 100, {Key::Enter}},
      {"no room for the new driver", 1000, {Key::Down, Key::Enter, Key::Enter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installed(eightBit, 0x230, 7, 3);
    const std::size_t before = keys.seen.size();
    {
      testsupport::FileSizeLimit full(c.room);
      ASSERT_TRUE(full.Applied());
      Sound(c.keys);
    }
    EXPECT_TRUE(SawText(before + c.keys.size() - 1, "The driver file could not be copied."));
    EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
    ExpectSound(1, 0x230, 7, 3);
    for (const char* left : {"DIGI.DR$", "DIGI.OL$"}) EXPECT_FALSE(work.Exists(left)) << left;
  }
}

TEST_F(PickerTest, ASignalEndingTheProgramPutsTheBackupBack) {
  // The keys run out in the port menu of a new device: the picker is where
  // a signal would find it, with the new driver in place.
  Installed(eightBit, 0x230, 7, 3);
  keys.Add({Key::Down, Key::Enter});
  EXPECT_THROW(SelectSoundDevice(&setupState.soundDevice, &digital), KeyScriptExhausted);
  EXPECT_EQ(work.Read("DIGI.DRV"), sixteenBit);
  RunEndingSignalRoutines();
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
  EXPECT_FALSE(work.Exists("DIGI.OLD"));
}

TEST_F(PickerTest, APickNotSavedYetIsUndoneByTheEndUntilTheSave) {
  // The 8-bit card saved; the 16-bit card picked, then the 8-bit card
  // picked over it and the third pick cancelled.
  Installed(eightBit, 0x230, 7, 3);
  Sound({Key::Down, Key::Enter, Key::Enter});  // 220h (Default)
  EXPECT_EQ(work.Read("DIGI.DRV"), sixteenBit);
  EXPECT_EQ(work.Read("DIGI.SAV"), eightBit) << "the driver the saved selections name";
  Sound({Key::Up, Key::Enter, Key::Enter, Key::Enter, Key::Enter});
  Sound({Key::Down, Key::Enter, Key::Esc});
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
  EXPECT_EQ(work.Read("DIGI.SAV"), eightBit);

  // Ending now puts back the saved driver, leaving no copy beside it.
  work.Write("DIGI.DRV", sixteenBit);
  RunEndingSignalRoutines();
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
  EXPECT_FALSE(work.Exists("DIGI.SAV"));
}

TEST_F(PickerTest, OnceSavedThePickStays) {
  Installed(eightBit, 0x230, 7, 3);
  Sound({Key::Down, Key::Enter, Key::Enter});
  ForgetSavedDrivers();
  EXPECT_FALSE(work.Exists("DIGI.SAV"));
  RunEndingSignalRoutines();
  EXPECT_EQ(work.Read("DIGI.DRV"), sixteenBit);
}

TEST_F(PickerTest, ASavedDriverLeftByAKilledRunIsSettledBySetupDat) {
  // Killed after a pick: before the save the .SAV is the saved driver; after
  // the save (SETUP.DAT newer) it is a leftover.
  const struct {
    const char* name;
    int setupDatAge;  // seconds before the .SAV was written
    bool putBack;
  } cases[] = {{"saved before the pick", 60, true}, {"saved after the pick", -60, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installed(sixteenBit, 0x220, 5, 1);
    work.Write("DIGI.SAV", eightBit);
    // A later picker killed in its turn leaves its backup too; it comes
    // after the save only in a later run, which settles the .SAV first.
    if (c.putBack) work.Write("DIGI.OLD", "a later pick's backup");
    work.Write("SETUP.DAT", std::string(32, '\0'));
    const auto written = std::filesystem::last_write_time(work.Path("DIGI.SAV"));
    std::filesystem::last_write_time(work.Path("SETUP.DAT"),
                                     written - std::chrono::seconds(c.setupDatAge));
    PutBackLeftDrivers();
    EXPECT_EQ(work.Read("DIGI.DRV"), c.putBack ? eightBit : sixteenBit);
    for (const char* left : {"DIGI.SAV", "DIGI.OLD"}) EXPECT_FALSE(work.Exists(left)) << left;
  }
}

TEST_F(PickerTest, ADriverThatCannotBeCopiedCancels) {
  work.Dir("DIGI.DRV");  // a directory in the way: the copy cannot create the file
  ::testing::internal::CaptureStderr();
  Sound({Key::Home, Key::Enter, Key::Enter});
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(report.rfind("C:\\DIGI.DRV: create failed on output file: ", 0), 0u) << report;
  EXPECT_TRUE(SawText(2, "The driver file could not be copied."));
  ExpectSound(0, 0, 0, 0);
  EXPECT_EQ(DigitalDriverIndex, 0);
}

TEST_F(PickerTest, NoPreviousDeviceAndEscInThePortMenu) {
  setupState.soundDevice = -1;
  Sound({Key::Home, Key::Enter, Key::Esc});
  EXPECT_EQ(setupState.soundDevice, -1);
  // There was no .OLD copy to put back: the new driver stays.
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);
}

TEST_F(PickerTest, MusicWithItsPreset) {
  work.Write("PRESETS.DEF", "stale");
  Music({Key::Home, Key::Enter});
  EXPECT_EQ(setupState.musicDevice, 41);
  EXPECT_EQ(setupState.musicPort, 0x330);
  EXPECT_EQ(work.Read("PRESETS.DEF"), "preset 41");
  EXPECT_EQ(MusicDriverIndex, 1);

  // No PRESET12.DEF on the medium: the old PRESETS.DEF goes, the selection
  // is still the preset number.
  Music({Key::Home, Key::Down, Key::Enter});
  EXPECT_EQ(setupState.musicDevice, 12);
  EXPECT_FALSE(work.Exists("PRESETS.DEF"));

  // Preset 0: a driver, and the line names the speaker.
  Music({Key::End, Key::Enter});
  EXPECT_EQ(setupState.musicDevice, 0);
  EXPECT_TRUE(work.Exists("MIDI.DRV"));
}

TEST_F(PickerTest, MusicPreselectsBySelection) {
  setupState.musicDevice = 41;
  work.Write("MIDI.DRV", DriverBytes("UART MIDI", kGeneralMidi));
  // 41 is the General MIDI entry (1) whatever MIDI.DRV says; Up wraps to
  // the last entry, so Down from 1 is entry 2.
  Music({Key::Down, Key::Esc});
  EXPECT_TRUE(SawText(1, "FM Card"));
  EXPECT_EQ(setupState.musicDevice, 41);
}

TEST_F(PickerTest, ACardFromTheMedium) {
  // Entry 3 is the card list; the card menu starts on its first card.
  Music(
      {Key::Home, Key::Down, Key::Down, Key::Enter, Key::Enter, Key::Down, Key::Enter, Key::Enter});
  EXPECT_TRUE(SawText(4, "Select the MIDI interface card"));
  EXPECT_TRUE(SawText(4, "Serial Card"));
  EXPECT_TRUE(SawText(4, "Select the music MIDI interface card"));
  EXPECT_EQ(work.Read("MIDI.DRV"), uartCard);
  EXPECT_EQ(setupState.musicDevice, 40);
  EXPECT_EQ(setupState.musicPort, 0x300);  // Down from 330h (Default) wraps to 300h
  EXPECT_EQ(setupState.musicIrq, 7);
  EXPECT_EQ(MidiCardIndex, 1);
  EXPECT_EQ(work.Read("PRESETS.DEF"), "preset 40");
}

// An empty driver file names no device: it is taken for a driver that is not
// there, so that no blank name ends up on the main menu.
TEST_F(PickerTest, AnEmptyDriverFileIsADriverThatIsNotThere) {
  medium.Write("D16.DRV", "");
  Installed(eightBit, 0x250, 7, 3);
  Sound({Key::Down, Key::Enter, Key::Enter});  // the sixteen-bit card, Enter in the notice
  EXPECT_TRUE(SawText(2, "If you really want to install the selected driver"));
  ExpectSound(1, 0x250, 7, 3);
  EXPECT_EQ(work.Read("DIGI.DRV"), eightBit);

  // A card's driver from the medium, from the card list.
  medium.Write("MUART.DRV", "");
  Music({Key::Home, Key::Down, Key::Down, Key::Enter, Key::Enter, Key::Enter});
  EXPECT_TRUE(SawText(keys.seen.size() - 1, "If you really want to install the selected driver"));
  EXPECT_EQ(setupState.musicDevice, 0);
  EXPECT_FALSE(work.Exists("MIDI.DRV"));
}

class MakerDiskTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    MountDrive(0, DriveKind::Floppy, floppy.Path());
    floppy.Write("MSER.DRV", serialCard);
  }
  // Music device 3, its second card, and the path typed after Backspace.
  void ChooseSerialCard(const char* path) {
    keys.Add({Key::Home, Key::Down, Key::Down, Key::Enter, Key::Down, Key::Enter, Key::Backspace});
    keys.AddText(path);
    keys.Add(Key::Enter);
  }
  TempDir floppy{"sound-floppy-"};
  const std::string serialCard = DriverBytes("Serial Card", kSerialCard);
};

TEST_F(MakerDiskTest, ACardFromTheMakersDisk) {
  ChooseSerialCard("a");
  Music({Key::Enter, Key::Down, Key::Enter});
  EXPECT_TRUE(SawText(6, "Enter the path of the file MSER.DRV below:"));
  EXPECT_TRUE(SawText(6, "C:\\"));  // the field starts with the work directory
  EXPECT_TRUE(SawText(9, "Insert the manufacturer's disk for this MIDI"));
  EXPECT_TRUE(SawText(9, "interface card into drive A.  Press ENTER to"));
  EXPECT_EQ(work.Read("MIDI.DRV"), serialCard);
  EXPECT_EQ(setupState.musicDevice, 40);
  EXPECT_EQ(setupState.musicPort, 1);  // Down from COM2 (Default) wraps to COM1
  EXPECT_EQ(MidiCardIndex, 2);
}

TEST_F(MakerDiskTest, AnEmptyCardDriverIsNotInThePath) {
  work.Write("CARDS/MSER.DRV", "");
  ChooseSerialCard("C:\\CARDS");
  Music({Key::Enter});
  EXPECT_TRUE(SawText(keys.seen.size() - 1, "The driver is not in the specified path."));
  EXPECT_EQ(setupState.musicDevice, 0);
  EXPECT_FALSE(work.Exists("MIDI.DRV"));
}

TEST_F(MakerDiskTest, ACardDriverFromAPathOnAHardDisk) {
  work.Write("CARDS/MSER.DRV", serialCard);
  ChooseSerialCard("C:\\CARDS");
  Music({Key::Enter});
  EXPECT_EQ(work.Read("MIDI.DRV"), serialCard);
  EXPECT_EQ(setupState.musicDevice, 40);
}

TEST_F(MakerDiskTest, ADriverThatIsNotThereAndEscapes) {
  setupState.musicDevice = 41;
  const std::string before = DriverBytes("UART MIDI", kGeneralMidi);
  work.Write("MIDI.DRV", before);
  floppy.Clear();
  // Entry 1 is current (41): Down Down to the card list.
  keys.Add({Key::Down, Key::Down, Key::Enter, Key::Down, Key::Enter, Key::Backspace, 'b',
            Key::Enter, Key::Enter});  // no drive B: the invalid-path notice, Enter to try again
  keys.Add({Key::Backspace, 'a', Key::Enter, Key::Enter, Key::Enter});  // disk notice, not there
  Music({});
  EXPECT_TRUE(SawText(8, "The path you have entered is invalid."));
  EXPECT_TRUE(SawText(13, "The driver is not in the specified path."));
  EXPECT_EQ(setupState.musicDevice, 41);
  EXPECT_EQ(work.Read("MIDI.DRV"), before);

  for (auto script :
       {std::initializer_list<uint16_t>{Key::Esc},                   // the card menu
        {Key::Enter, Key::Esc},                                      // the path prompt
        {Key::Enter, Key::Backspace, 'a', Key::Enter, Key::Esc}}) {  // the disk notice
    keys.Add({Key::Down, Key::Down, Key::Enter, Key::Down});
    keys.Add(script);
    Music({});
    EXPECT_EQ(setupState.musicDevice, 41);
    EXPECT_EQ(work.Read("MIDI.DRV"), before);
  }
}

TEST_F(PickerTest, AMissingCardListEndsTheProgram) {
  std::strcpy(music.fileNames, "MGM.DRV$MFM.DRV$MNOSUCH$");
  keys.Add({Key::Home, Key::Down, Key::Down, Key::Enter});
  EXPECT_THROW(SelectMusicDevice(&setupState.musicDevice, &music), ProgramExited);
  EXPECT_EQ(exitMessage, "ERROR:  There is no midi card list in SETUP.CFG.  Fix this bug.");

  // A name longer than 13 characters is refused the same way, though a
  // section of that name exists.
  std::strcpy(music.fileNames, "MGM.DRV$MFM.DRV$MLONGCARDLISTNAME$");
  keys.Add({Key::Home, Key::Down, Key::Down, Key::Enter});
  EXPECT_THROW(SelectMusicDevice(&setupState.musicDevice, &music), ProgramExited);
  EXPECT_EQ(exitMessage, "ERROR:  There is no midi card list in SETUP.CFG.  Fix this bug.");

  medium.Clear();
  std::strcpy(music.fileNames, "MGM.DRV$MFM.DRV$MCARDS$");
  keys.Add({Key::Home, Key::Down, Key::Down, Key::Enter});
  EXPECT_THROW(SelectMusicDevice(&setupState.musicDevice, &music), ProgramExited);
  EXPECT_EQ(exitMessage, "ERROR:  Couldn't find SETUP.CFG.");
}

TEST_F(PickerTest, AnEmptyTableLeadsToTheOtherDrivers) {
  FreeDriverTableTexts(&digital);
  ClearDriverTable(&digital);
  digital.kindCodes[0] = 1;
  MountDrive(1, DriveKind::Floppy, medium.Path());
  keys.Add({Key::Enter, Key::Backspace, 'B', Key::Enter, Key::Enter});
  Sound({});
  EXPECT_TRUE(SawText(1, "Enter the path of the digital drivers below:"));
  EXPECT_TRUE(SawText(4, "Insert the disk that contains the other drivers into drive B."));
  // The flow installs nothing: the selection becomes 0.
  EXPECT_EQ(setupState.soundDevice, 0);
}

TEST_F(PickerTest, NoTableShowsANoticeAndChangesNothing) {
  setupState.soundDevice = 1;
  keys.Add(Key::Enter);
  EXPECT_EQ(SelectSoundDevice(&setupState.soundDevice, nullptr), 0);
  EXPECT_TRUE(SawText(0, "Sound setup disabled - no DIGITAL section in SETUP.CFG."));
  EXPECT_EQ(setupState.soundDevice, 1);
  EXPECT_EQ(ActiveDeviceKind, kDeviceKindNone);
}

TEST_F(PickerTest, ProgramDirFromTheProgramsPath) {
  struct {
    const char* program;
    const char* dir;
  } cases[] = {{"D:\\SETUP.EXE", "D:\\"},
               {"C:\\GAME\\SETUP\\SETUP.EXE", "C:\\GAME\\SETUP"},
               {"SETUP.EXE", ""}};
  for (const auto& c : cases) {
    char program[80];
    std::strcpy(program, c.program);
    char* argv[] = {program};
    SetDosCommandLine(1, argv);
    SetProgramDir();
    EXPECT_STREQ(ProgramDir, c.dir) << c.program;
  }
  // A directory too long for ProgramDir leaves it empty: nothing is looked for.
  std::string deep = "C:\\" + std::string(70, 'A') + "\\SETUP.EXE";
  char* argv[] = {deep.data()};
  SetDosCommandLine(1, argv);
  SetProgramDir();
  EXPECT_STREQ(ProgramDir, "");
}

}  // namespace
