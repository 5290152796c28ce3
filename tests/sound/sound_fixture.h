// Shared by the picker tests: the medium as the CD-ROM drive D: (SETUP.EXE,
// SETUP.CFG, the driver and preset files), a work drive C: (current, where
// DIGI.DRV and MIDI.DRV go), the driver tables read from the medium's
// SETUP.CFG, a headless screen with scripted keys, and the end of the
// program as an exception.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "setup/base/heap.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_services.h"
#include "setup/files/cfg_file.h"
#include "setup/files/program_state.h"
#include "setup/host/command_line.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_table.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trim.h"

namespace soundtest {

inline void PutWord(std::string& bytes, int offset, int value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

struct Header {
  int ranges[3][3] = {};  // first, last, step
  int irqMask = 0;
  int dmaMask = 0;
  int defaultPort = 0;
  int defaultIrq = 0;
  int defaultDma = 0;
  int musicType = 0;
};

// A driver file: its first line, the header at 156, and a body of its own.
inline std::string DriverBytes(const std::string& firstLine, const Header& h) {
  std::string bytes = firstLine + "\r\n";
  bytes.resize(196, '\0');
  for (int r = 0; r < 3; ++r) {
    PutWord(bytes, 156 + 6 * r, h.ranges[r][0]);
    PutWord(bytes, 158 + 6 * r, h.ranges[r][1]);
    bytes[160 + 6 * r] = static_cast<char>(h.ranges[r][2]);
  }
  PutWord(bytes, 174, h.irqMask);
  PutWord(bytes, 176, h.dmaMask);
  PutWord(bytes, 178, h.defaultPort);
  PutWord(bytes, 180, h.defaultIrq);
  PutWord(bytes, 182, h.defaultDma);
  PutWord(bytes, 192, h.musicType);
  bytes += "body of " + firstLine;
  return bytes;
}

inline std::string CfgText(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

class SoundFixture : public testsupport::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    testsupport::UseMenuColours();
    MountDrive(2, DriveKind::HardDisk, work.Path());
    SetCurrentDrive(2);
    MountDrive(3, DriveKind::CdRom, medium.Path());
    static char program[] = "D:\\SETUP.EXE";
    char* argv[] = {program};
    SetDosCommandLine(1, argv);
    static char name[] = "Tidepool Explorer";
    productName = name;
  }
  void TearDown() override {
    for (DriverTable* t : {&digital, &music}) {
      if (t->fileNames != nullptr) FreeDriverTableTexts(t);
    }
    ScreenFixture::TearDown();
  }

  // Writes SETUP.CFG on the medium and reads its DIGITAL and MIDI tables.
  void UseCfg(const std::string& text) {
    medium.Write("SETUP.CFG", text);
    CfgFile cfg{};
    std::strcpy(cfg.path, "D:\\SETUP.CFG");
    ASSERT_EQ(CfgOpen(&cfg), 1);
    ASSERT_TRUE(CfgFindSection(&cfg, "DIGITAL"));
    ActiveDeviceKind = kDeviceKindSound;
    ReadDriverTable(&cfg, &digital);
    ASSERT_TRUE(CfgFindSection(&cfg, "MIDI"));
    ActiveDeviceKind = kDeviceKindMusic;
    ReadDriverTable(&cfg, &music);
    ActiveDeviceKind = kDeviceKindNone;
    CfgClose(&cfg);
    productInfo.digitalDrivers = &digital;
    productInfo.midiDrivers = &music;
  }

  // The rows of the screen at the moment key number n was read.
  std::string Seen(size_t n) const {
    std::string text;
    const auto& s = keys.seen.at(n);
    for (int row = 0; row < kScreenRows; ++row) text += testsupport::RowText(s, row) + '\n';
    return text;
  }
  bool SawText(size_t n, const std::string& text) const {
    return Seen(n).find(text) != std::string::npos;
  }

  TempDir work{"sound-work-"};
  TempDir medium{"sound-medium-"};
  DriverTable digital{};
  DriverTable music{};
};

}  // namespace soundtest
