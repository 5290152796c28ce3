#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setup/base/heap.h"
#include "setup/base/string_list.h"
#include "setup/files/program_state.h"
#include "setup/sound/device_line.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_table.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/temp_drive.h"

namespace {

const std::string kSoundLabel = "Sound (Digital) Device";
const std::string kMusicLabel = "Music (MIDI) Device";

std::string Padded(const std::string& label) { return label + std::string(70 - label.size(), ' '); }

// The line as it should read: the label, blanks, the name ending in column 69.
std::string Shown(const std::string& label, const std::string& name) {
  return label + std::string(70 - label.size() - name.size(), ' ') + name;
}

// A driver file whose first line is description and whose music-device type is type.
std::string DriverBytes(const std::string& description, int type) {
  std::string bytes = description + "\r\n";
  bytes.resize(196, '\0');
  bytes[192] = static_cast<char>(type);
  return bytes;
}

class DeviceLineTest : public testsupport::FreshModules {
 protected:
  void SetUp() override {
    lines = MakeStringList({Padded("Graphics Mode").c_str(), Padded("Memory Mode").c_str(),
                            Padded("Input Device").c_str(), Padded(kSoundLabel).c_str(),
                            Padded(kMusicLabel).c_str(), Padded("Primary Printer").c_str()});
    ClearDriverTable(&sound);
    std::strcpy(sound.descriptions, "Sound Blaster$Pro Audio Spectrum$");
    ClearDriverTable(&music);
    std::strcpy(music.descriptions, "Roland MT-32$Sound Canvas$");
    productInfo.digitalDrivers = &sound;
    productInfo.midiDrivers = &music;
  }
  void TearDown() override {
    FreeDriverTableTexts(&sound);
    FreeDriverTableTexts(&music);
    NearFree(lines);
    FreshModules::TearDown();
  }
  std::string Line(int n) { return StringListItem(lines, n); }
  std::string Format(int item, int selection) {
    EXPECT_EQ(FormatDeviceLine(lines, item, selection), lines);
    EXPECT_EQ(ActiveDeviceKind, kDeviceKindNone);
    return Line(item);
  }

  TempDrive drive;
  char* lines = nullptr;
  DriverTable sound{};
  DriverTable music{};
};

TEST_F(DeviceLineTest, SoundLineNamesTheDevice) {
  EXPECT_EQ(Format(4, 0), Shown(kSoundLabel, "Standard PC Internal Speaker"));
  EXPECT_EQ(Format(4, -1), Shown(kSoundLabel, "No Sound"));
  // Without DIGI.DRV the table's description of item `selection` stands in.
  EXPECT_EQ(Format(4, 2), Shown(kSoundLabel, "Pro Audio Spectrum"));
  EXPECT_EQ(Format(4, 3), Padded(kSoundLabel));
  EXPECT_EQ(Format(4, -5), Padded(kSoundLabel));
  productInfo.digitalDrivers = nullptr;
  EXPECT_EQ(Format(4, 1), Padded(kSoundLabel));

  // With it, its first line names the device, trailing punctuation cut.
  drive.Write("DIGI.DRV", DriverBytes("Gravis UltraSound (GF1).", 0));
  EXPECT_EQ(Format(4, 1), Shown(kSoundLabel, "Gravis UltraSound (GF1"));
  EXPECT_EQ(Format(4, 0), Shown(kSoundLabel, "Standard PC Internal Speaker"));
  EXPECT_EQ(Line(5), Padded(kMusicLabel));
  EXPECT_EQ(Line(3), Padded("Input Device"));
}

TEST_F(DeviceLineTest, MusicLineNamesTheDevice) {
  EXPECT_EQ(Format(5, 0), Shown(kMusicLabel, "Standard PC Internal Speaker"));
  EXPECT_EQ(Format(5, -1), Shown(kMusicLabel, "No Sound"));
  EXPECT_EQ(Format(5, 1), Shown(kMusicLabel, "Roland MT-32"));  // no MIDI.DRV: item 1
  EXPECT_EQ(Format(5, 40), Padded(kMusicLabel));

  // An interface driver (type 0) names no synthesizer: the preset number does.
  drive.Write("MIDI.DRV", DriverBytes("MPU-401 interface", 0));
  EXPECT_EQ(Format(5, 40), Shown(kMusicLabel, "MT-32/LAPC-1 or compatible"));
  EXPECT_EQ(Format(5, 41), Shown(kMusicLabel, "General MIDI device"));
  EXPECT_EQ(Format(5, 2), Shown(kMusicLabel, "Unknown MIDI device"));
  // Any other type: the driver's own first line.
  drive.Write("MIDI.DRV", DriverBytes("Ad Lib Music Synthesizer Card", 1));
  EXPECT_EQ(Format(5, 40), Shown(kMusicLabel, "Ad Lib Music Synthesizer Card"));
  EXPECT_EQ(Line(4), Padded(kSoundLabel));
  EXPECT_EQ(Line(6), Padded("Primary Printer"));
}

TEST_F(DeviceLineTest, OldNameIsBlankedFirst) {
  drive.Write("DIGI.DRV", DriverBytes("A Very Long Device Name With Many Words In It", 0));
  Format(4, 1);
  EXPECT_EQ(Format(4, -1), Shown(kSoundLabel, "No Sound"));
}

TEST_F(DeviceLineTest, LongNamesAreCutBeforeTheLabel) {
  // 46 characters fit after the sound label and its two blanks.
  std::string name = std::string(40, 'N') + "ABCDEFGHIJKLMNOPQRSTUVW";
  std::strcpy(sound.descriptions, (name + "$").c_str());
  EXPECT_EQ(Format(4, 1), kSoundLabel + "  " + name.substr(0, 46));
  EXPECT_EQ(Line(5), Padded(kMusicLabel));
  // The label's end is found again next time.
  EXPECT_EQ(Format(4, -1), Shown(kSoundLabel, "No Sound"));

  // A line shorter than 70 keeps its length.
  NearFree(lines);
  lines = MakeStringList({"1", "2", "3", "Sound  .......", "Next"});
  EXPECT_EQ(Format(4, 0), "Sound  Standar");
  EXPECT_EQ(Line(5), "Next");
  NearFree(lines);
  lines = MakeStringList({"1", "2", "3", "SoundDevice", "Next"});
  EXPECT_EQ(Format(4, 0), "Standard PC");
}

}  // namespace
