// Shared by the start-up tests: a medium (drive D, where SETUP.EXE and
// SETUP.CFG lie) and a work drive (C, current), a clean program state, a
// headless screen, scripted keys that remember the screen at every key, a
// banner clock that costs no time, and the end of the program as an
// exception.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "setup/files/program_state.h"
#include "setup/hardware/printers.h"
#include "setup/platform/command_line.h"
#include "setup/platform/dos_drives.h"
#include "setup/platform/dos_files.h"
#include "setup/platform/keyboard.h"
#include "setup/platform/ports.h"
#include "setup/platform/terminate.h"
#include "setup/platform/video.h"
#include "setup/sound/device_state.h"
#include "setup/startup/exit_to_dos.h"
#include "setup/startup/main_menu_lines.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"
#include "tests/support/temp_dir.h"

namespace startuptest {

using Screen = std::array<std::array<VideoCell, kScreenColumns>, kScreenRows>;

inline Screen Snapshot() {
  Screen s;
  std::memcpy(&s, VideoCells, sizeof s);
  return s;
}

inline std::string RowText(const Screen& s, int row) {
  std::string text;
  for (const VideoCell& cell : s[row]) text += static_cast<char>(cell.ch);
  return text;
}

inline std::string Row(int row) { return RowText(Snapshot(), row); }

inline std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

// Scripted keys that keep a picture of the screen each time a key is read.
class RecordingKeys : public KeySource {
 public:
  void Add(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) keys_.Add(k);
  }
  uint16_t WaitKey() override {
    seen.push_back(Snapshot());
    return keys_.WaitKey();
  }
  uint16_t PollKey() override { return WaitKey(); }
  std::size_t Remaining() const { return keys_.Remaining(); }

  std::vector<Screen> seen;

 private:
  ScriptedKeys keys_;
};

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

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VideoReset();
    ResetScreenState();
    ResetProgramState();
    ResetMainMenuLines();
    ResetExitToDos();
    ResetDeviceState();
    ResetPrinters();
    ResetListMenuHooks();
    ResetPromptBoxState();
    ResetCritErrorState();
    ResetDosFiles();
    KeyboardReset();
    SetMonochromeDisplay(false);
    medium.Clear();
    work.Clear();
    ResetDrives();
    MountDrive(3, DriveKind::CdRom, medium.Path());
    MountDrive(2, DriveKind::HardDisk, work.Path());
    SetCurrentDrive(2);
    SetCommandLine({"D:\\SETUP.EXE"});
    savedExitHook_ = ExitHook;
    SetTerminator(ThrowingTerminator);
    fakeSeconds = 1000;
    naps = 0;
    SetBannerClock(FakeNow, FakeNap);
    KeyboardSetSource(&keys);
  }
  void TearDown() override {
    KeyboardSetSource(nullptr);
    SetBannerClock(nullptr, nullptr);
    SetTerminator(nullptr);
    ExitHook = savedExitHook_;
    ResetDosFiles();
    ResetDrives();
  }

  void SetCommandLine(std::initializer_list<const char*> words) {
    std::vector<std::string> copies(words.begin(), words.end());
    std::vector<char*> argv;
    for (auto& w : copies) argv.push_back(w.data());
    SetDosCommandLine(static_cast<int>(argv.size()), argv.data());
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
  RecordingKeys keys;

 private:
  ExitRoutine savedExitHook_ = nullptr;
};

}  // namespace startuptest
