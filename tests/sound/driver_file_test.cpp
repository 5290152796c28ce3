#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "setup/sound/device_state.h"
#include "setup/sound/driver_file.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/temp_drive.h"

namespace {

void PutWord(std::string& bytes, int offset, uint16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}

// A driver file: its first line, then the header block filled in.
std::string DriverBytes(const std::string& firstLine) {
  std::string bytes = firstLine;
  bytes.resize(300, '\0');
  PutWord(bytes, 156, 0x210);
  PutWord(bytes, 158, 0x260);
  bytes[160] = 0x10;
  bytes[161] = 0x77;  // the unused byte
  PutWord(bytes, 162, 0x6001);
  PutWord(bytes, 164, 0x6004);
  bytes[166] = 1;
  PutWord(bytes, 168, 0xFFF0);  // -16: ports are signed words
  PutWord(bytes, 170, 0x7003);
  bytes[172] = static_cast<char>(0xFF);
  PutWord(bytes, 174, 0x00A4);
  PutWord(bytes, 176, 0x0102);
  PutWord(bytes, 178, 0x220);
  PutWord(bytes, 180, 5);
  PutWord(bytes, 182, 1);
  PutWord(bytes, 192, 3);
  return bytes;
}

class DriverFileTest : public testsupport::FreshModules {
 protected:
  TempDrive drive;
};

TEST_F(DriverFileTest, DescriptionIsTheFirstLineWithoutItsEnd) {
  struct Case {
    std::string firstBytes;
    std::string description;
  };
  const Case cases[] = {
      {"Sound Blaster / Sound Blaster Pro\r\nrest", "Sound Blaster / Sound Blaster Pro"},
      // Trailing characters that are no letter or digit go, inner ones stay.
      {"Roland MPU-401 (Rev. 2).\r\n", "Roland MPU-401 (Rev. 2"},
      {"Ad Lib Music Synthesizer Card   \r\n", "Ad Lib Music Synthesizer Card"},
      {"...\r\n", ""},
      {"\r\n", ""},
      // Only the first 63 characters count, then the cut.
      {std::string(60, 'A') + "BC.DEFGHIJ\r\n", std::string(60, 'A') + "BC"},
      {std::string(63, 'Z') + "\r\n", std::string(63, 'Z')},
      // A DOS text-mode read stops at Ctrl-Z.
      {"Tandy Sound\x1AJunk\r\n", "Tandy Sound"},
      {"Unix line end\nSecond", "Unix line end"},
      {"No line end at all", "No line end at all"},
      // The line is a C text: a NUL ends it before the cut.
      {std::string("Card.\0Rev1\r\n", 12), "Card"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.firstBytes));
    drive.Write("DIGI.DRV", c.firstBytes);
    char out[64];
    std::memset(out, '#', sizeof out);
    ASSERT_EQ(ReadDriverDescription(out, "DIGI.DRV"), 0);
    EXPECT_EQ(std::string(out), c.description);
  }
}

TEST_F(DriverFileTest, DescriptionOfAMissingFileLeavesTheTextAlone) {
  char out[64] = "previous";
  EXPECT_EQ(ReadDriverDescription(out, "DIGI.DRV"), 4);
  EXPECT_STREQ(out, "previous");
}

// The description is read with the file opened for update, as the product's
// loader opens it: that still reads on media that cannot be written.
TEST_F(DriverFileTest, DescriptionOfADriverThatCannotBeWritten) {
  TempDir cd{"driver-cd-"};
  cd.Write("DIGI.DRV", "Sixteen Bit Card\r\n");
  MountDrive(3, DriveKind::CdRom, cd.Path());
  TempDir floppy{"driver-floppy-"};
  floppy.Write("DIGI.DRV", "Eight Bit Card\r\n");
  MountDrive(0, DriveKind::Floppy, floppy.Path(), true);
  drive.Write("DIGI.DRV", "Read-only File\r\n");
  std::filesystem::permissions(drive.Path("DIGI.DRV"), std::filesystem::perms::owner_read);

  char out[64] = "";
  EXPECT_EQ(ReadDriverDescription(out, "D:\\DIGI.DRV"), 0);
  EXPECT_STREQ(out, "Sixteen Bit Card");
  EXPECT_EQ(ReadDriverDescription(out, "A:\\DIGI.DRV"), 0);
  EXPECT_STREQ(out, "Eight Bit Card");
  EXPECT_EQ(ReadDriverDescription(out, "C:\\DIGI.DRV"), 0);
  EXPECT_STREQ(out, "Read-only File");
  EXPECT_EQ(cd.Read("DIGI.DRV"), "Sixteen Bit Card\r\n");
}

TEST_F(DriverFileTest, HeaderFieldsComeFromTheirOffsets) {
  drive.Write("MIDI.DRV", DriverBytes("Some MIDI synthesizer\r\n"));
  PortRange ranges[3] = {};
  uint16_t irqMask = 0, dmaMask = 0;
  int16_t musicType = -1, port = 0, irq = 0, dma = 0;
  ActiveDeviceKind = kDeviceKindMusic;
  ASSERT_EQ(ReadDriverHeader(ranges, &irqMask, &dmaMask, &musicType, &port, &irq, &dma, "MIDI.DRV"),
            0);
  EXPECT_EQ(ranges[0].first, 0x210);
  EXPECT_EQ(ranges[0].last, 0x260);
  EXPECT_EQ(ranges[0].step, 0x10);
  EXPECT_EQ(ranges[1].first, 0x6001);
  EXPECT_EQ(ranges[1].last, 0x6004);
  EXPECT_EQ(ranges[1].step, 1);
  EXPECT_EQ(ranges[2].first, -16);
  EXPECT_EQ(ranges[2].last, 0x7003);
  EXPECT_EQ(ranges[2].step, 0xFF);
  EXPECT_EQ(irqMask, 0x00A4);
  EXPECT_EQ(dmaMask, 0x0102);
  EXPECT_EQ(port, 0x220);
  EXPECT_EQ(irq, 5);
  EXPECT_EQ(dma, 1);
  EXPECT_EQ(musicType, 3);
}

TEST_F(DriverFileTest, HeaderFillsOnlyWhatIsAskedFor) {
  drive.Write("DIGI.DRV", DriverBytes("Sound card\r\n"));
  uint16_t irqMask = 0;
  int16_t musicType = -1, dma = -1;
  // Outside the music picker the type is not read.
  ActiveDeviceKind = kDeviceKindSound;
  ASSERT_EQ(
      ReadDriverHeader(nullptr, &irqMask, nullptr, &musicType, nullptr, nullptr, &dma, "DIGI.DRV"),
      0);
  EXPECT_EQ(irqMask, 0x00A4);
  EXPECT_EQ(dma, 1);
  EXPECT_EQ(musicType, -1);

  irqMask = 7;
  EXPECT_EQ(
      ReadDriverHeader(nullptr, &irqMask, nullptr, nullptr, nullptr, nullptr, nullptr, "NONE.DRV"),
      4);
  EXPECT_EQ(irqMask, 7);
}

TEST_F(DriverFileTest, AShortFileReadsAsZeroPadded) {
  // The file ends inside the header: in the middle of the DMA mask.
  std::string bytes = DriverBytes("Short driver\r\n").substr(0, 177);
  drive.Write("MIDI.DRV", bytes);
  PortRange ranges[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  uint16_t irqMask = 9, dmaMask = 9;
  int16_t musicType = 9, port = 9, irq = 9, dma = 9;
  ActiveDeviceKind = kDeviceKindMusic;
  ASSERT_EQ(ReadDriverHeader(ranges, &irqMask, &dmaMask, &musicType, &port, &irq, &dma, "MIDI.DRV"),
            0);
  EXPECT_EQ(ranges[2].first, -16);
  EXPECT_EQ(irqMask, 0x00A4);
  EXPECT_EQ(dmaMask, 0x0002);  // its high byte is past the end
  EXPECT_EQ(port, 0);
  EXPECT_EQ(irq, 0);
  EXPECT_EQ(dma, 0);
  EXPECT_EQ(musicType, 0);

  drive.Write("MIDI.DRV", "");
  ASSERT_EQ(
      ReadDriverHeader(ranges, &irqMask, nullptr, nullptr, nullptr, nullptr, nullptr, "MIDI.DRV"),
      0);
  EXPECT_EQ(ranges[0].first, 0);
  EXPECT_EQ(ranges[0].step, 0);
  EXPECT_EQ(irqMask, 0);
}

}  // namespace
