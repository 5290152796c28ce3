// Shared by the start-up tests: a medium (drive D, where SETUP.EXE and
// SETUP.CFG lie) and a work drive (C, current), a clean program state, a
// headless screen, scripted keys that remember the screen at every key, a
// banner clock that costs no time, and the end of the program as an
// exception.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "setup/base/terminate.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/files/program_state.h"
#include "setup/hardware/printers.h"
#include "setup/host/command_line.h"
#include "setup/pc/ports.h"
#include "setup/sound/device_state.h"
#include "setup/startup/exit_to_dos.h"
#include "setup/startup/main_menu_lines.h"
#include "setup/startup/program_init.h"
#include "tests/support/medium_drives.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trim.h"

namespace startuptest {

using testsupport::Row;
using testsupport::RowText;
using testsupport::Screen;
using testsupport::Snapshot;
using testsupport::Trimmed;

// SETUP.CFG text from lines (CR LF ends each).
inline std::string CfgText(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

inline std::string Word(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// A PRINTER.LST image: the count, the names, then word 0 and a companion
// word per printer.
inline std::string PrinterList(std::initializer_list<const char*> names,
                               std::initializer_list<int> companions) {
  std::string bytes = Word(static_cast<int>(names.size()));
  for (const char* n : names) bytes += std::string(n) + '\0';
  bytes += Word(0);
  for (int c : companions) bytes += Word(c);
  return bytes;
}

inline std::string SetupDat(const SetupState& state) {
  return std::string(reinterpret_cast<const char*>(&state), sizeof state);
}

inline uint32_t fakeSeconds = 0;
inline int naps = 0;
inline uint32_t FakeNow() { return fakeSeconds; }
inline void FakeNap() {
  ++naps;
  if (naps % 3 == 0) ++fakeSeconds;  // a second passes every three naps
}

class StartupTest : public testsupport::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    testsupport::MountMediumAndWork(medium, work);
    SetCommandLine({"D:\\SETUP.EXE"});
    fakeSeconds = 1000;
    naps = 0;
    SetBannerClock(FakeNow, FakeNap);
  }
  void SetCommandLine(std::initializer_list<const char*> words) {
    std::vector<std::string> copies(words.begin(), words.end());
    std::vector<char*> argv;
    for (auto& w : copies) argv.push_back(w.data());
    SetDosCommandLine(static_cast<int>(argv.size()), argv.data());
  }

  // A floppy-based product (it saves onto the current floppy) started from
  // drive A: on floppy, whose write-protect tab is set as given.
  void StartFloppyBasedProduct(const TempDir& floppy, bool writeProtected) {
    MountDrive(0, DriveKind::Floppy, floppy.Path(), writeProtected);
    SetCurrentDrive(0);
    medium.Write("SETUP.CFG",
                 CfgText({"[SETUP]", "ProductName=Demo", "ExeName=DEMO", "DestPath=C:\\DEMO",
                          "MainMenuItemList=1,2,3,7,9,10", "SetupType=FLOPPYBASED"}));
    SetCommandLine({"D:\\SETUP.EXE", "NOINIT"});
    ProgramInit(&productInfo, &setupState);
  }

  // Runs f, which must end the program; returns the exit status, or -1 when
  // f returned.
  template <typename F>
  int ExitStatusOf(F f) {
    try {
      f();
    } catch (const ProgramExited& e) {
      return e.status;
    }
    return -1;
  }

  TempDir medium{"startup-"};
  TempDir work{"startup-"};
};

}  // namespace startuptest
