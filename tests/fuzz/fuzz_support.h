// What the fuzz targets share: a medium (drive D, a CD-ROM holding SETUP.EXE
// and SETUP.CFG) and a work drive (C, current) in folders made once per
// process, a headless screen, keys that answer Enter a few times and then run
// out, and the end of the program caught as an exception. Each input starts
// from the state the program has before start-up and gives back what the
// program kept (see tests/support/tracked_heap.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "setup/base/terminate.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/files/program_state.h"
#include "setup/hardware/printers.h"
#include "setup/host/command_line.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/video.h"
#include "setup/sound/device_state.h"
#include "setup/startup/exit_to_dos.h"
#include "setup/startup/main_menu_lines.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"
#include "tests/support/medium_drives.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"
#include "tests/support/throwing_terminator.h"
#include "tests/support/tracked_heap.h"

namespace fuzzsupport {

inline TempDir& Medium() {
  static TempDir dir("fuzz-medium-");
  return dir;
}
inline TempDir& Work() {
  static TempDir dir("fuzz-work-");
  return dir;
}

inline std::string Bytes(const uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The SETUP.CFG of a small product with both driver tables and a card list.
inline const char* const kSampleCfg =
    "[SETUP]\r\nProductName=Fuzz Quest\r\nExeName=FQ\r\nDestPath=C:\\FQ\r\n"
    "MainMenuItemList=1,2,3,6,7,9,10\r\nGrafItemList=1,4,5\r\nMemItemList=2,1\r\n"
    "InputItemList=1,2\r\n"
    "[DIGITAL]\r\nDSND.DRV, 1, \"Sound card\"\r\nDSPEAKER, -2, \"Speaker\"\r\n"
    "[MIDI]\r\nMFM.DRV, 2, \"FM synth\", 12\r\nMCARDS, -1, \"External MIDI\", 20\r\n"
    "[CARDS]\r\nMUART.DRV, 1, \"UART card\", 0\r\n";

// One input's world: program state as before start-up, fresh drives, keys.
class Session {
 public:
  Session() {
    static bool warm = false;
    if (!warm) {
      // Lists built on first use live for the process: build them before the
      // heap starts taking back blocks.
      PrinterPortNames();
      TrackHeapBlocks();
      warm = true;
    }
    VideoReset();
    ResetScreenState();
    ResetPromptBoxState();
    ResetCritErrorState();
    KeyboardReset();
    ResetProgramState();
    ResetMainMenuLines();
    ResetExitToDos();
    ResetDeviceState();
    ResetPrinters();
    ResetDosFiles();
    testsupport::MountMediumAndWork(Medium(), Work());
    static char program[] = "D:\\SETUP.EXE";
    static char noInit[] = "NOINIT";
    char* argv[] = {program, noInit};
    SetDosCommandLine(2, argv);
    savedExitHook_ = ExitHook;
    SetTerminator(ThrowingTerminator);
    for (int i = 0; i < 16; ++i) keys_.Add(Key::Enter);
    KeyboardSetSource(&keys_);
  }
  ~Session() {
    KeyboardSetSource(nullptr);
    SetTerminator(nullptr);
    ExitHook = savedExitHook_;
    ResetDosFiles();
    ResetDrives();
    ResetProgramState();
    FreeTrackedBlocks();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs f; the program ending (ExitToDos) or waiting for more keys than the
  // script holds ends the run quietly.
  template <typename F>
  void Run(F f) {
    try {
      f();
    } catch (const ProgramExited&) {
    } catch (const KeyScriptExhausted&) {
    }
  }

 private:
  ScriptedKeys keys_;
  ExitRoutine savedExitHook_ = nullptr;
};

}  // namespace fuzzsupport
