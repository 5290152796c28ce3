// ResetAllModuleState reaches every floor: for each module, state a run
// leaves behind is back as at program start afterwards.
#include "setup/base/module_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "setup/base/heap.h"
#include "setup/base/terminate.h"
#include "setup/dos/critical_error.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/files/program_state.h"
#include "setup/host/answer_file.h"
#include "setup/host/command_line.h"
#include "setup/install/install_state.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/ports.h"
#include "setup/pc/video.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_table.h"
#include "setup/sound/midi_card.h"
#include "setup/sound/port_menus.h"
#include "setup/startup/main_menu_lines.h"
#include "setup/ui/answers.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"
#include "tests/support/temp_dir.h"

namespace {

// The folder is made at the first call and kept until the program ends. The table's lambdas
// capture nothing, so they reach it through this function and not through a fixture.
TempDir& Folder() {
  static TempDir dir("module-state-");
  return dir;
}

void NoExit(const char*) {}
void NoRoutine() {}
// Any answer other than 0 would do: the check takes 0 from RaiseCriticalError as the sign that no
// routine is set.
int RetryCriticalError(int, int, int) { return 1; }

struct CountingDisplay : VideoDisplay {
  void Present() override { ++shown; }
  int shown = 0;
};
CountingDisplay display;
// Always has a key ready.
struct EndlessKeys : KeySource {
  KeyPress WaitKey(bool) override { return {'k', {-1, -1}}; }
  KeyPress PollKey(bool) override { return {'k', {-1, -1}}; }
};
EndlessKeys endlessKeys;
uint16_t openHandle = 0;
int probed = 0;
// The count only grows and nothing sets it back, so the check compares it before and after a call
// instead of testing for 0.
bool FakeDisk(int, uint64_t* freeBytes, uint64_t* totalBytes) {
  ++probed;
  *freeBytes = *totalBytes = 1;
  return true;
}
char nameBuffer[512] = "Demo Quest";
DriverTable cardTable{};

// Whether DosDiskFree on a fresh C: asks the default probe (not FakeDisk).
bool DefaultFreeSpaceProbe() {
  // The two calls number drives differently: C: is 2 for MountDrive, which counts from 0, and 3
  // for DosDiskFree, which counts from 1.
  MountDrive(2, DriveKind::HardDisk, Folder().Path());
  const int before = probed;
  uint16_t sectors, bytes, available, total;
  DosDiskFree(3, &sectors, &bytes, &available, &total);
  // The check must leave nothing behind, so the drive it mounted goes away again before the answer
  // is returned.
  ResetDrives();  // as at the start
  return probed == before;
}

struct Case {
  const char* module;
  void (*change)();   // leaves state behind, as a run does
  // It must answer true before change, false after it and true again after the reset. Since it
  // runs three times in each case, it has to be repeatable.
  bool (*atStart)();  // without changing anything
};

const Case kCases[] = {
    {"heap", [] { SetAllocFailCheck([](uint16_t) { return true; }); },
     [] {
       // While the failing check is set the allocation gives null, and that null goes to NearFree
       // as well.
       void* block = NearTryAlloc(8);
       NearFree(block);
       return block != nullptr;
     }},
    {"exit path", [] { ExitHook = NoExit; }, [] { return ExitHook != NoExit; }},
    {"video grid",
     [] {
       VideoCells[3][4] = {'x', 0x4F};
       VideoSetCursor(0, 5, 6);
     },
     [] {
       return VideoCells[3][4].ch == ' ' && VideoCells[3][4].attr == 0x07 && VideoCursorRow == 0;
     }},
    {"video display", [] { VideoSetDisplay(&display); },
     [] {
       // The counter keeps its value across the reset, so only a rise during this one call tells
       // that the display is still attached.
       const int before = display.shown;
       VideoPresent();
       return display.shown == before;
     }},
    {"keyboard",
     [] {
       KeyboardSetSource(&endlessKeys);
       KeyboardAcceptMouse(true);
     },
     [] {
       // It starts as true so that a poll that left it untouched would fail the check and not pass
       // by accident.
       bool ready = true;
       DosPollChar(&ready);
       return !ready && !keyboardState.mouseAccepted;
     }},
    {"ports", [] { SetMonochromeDisplay(true); }, [] { return !portsState.mono; }},
    {"critical-error routine", [] { SetCriticalErrorRoutine(RetryCriticalError); },
     [] { return RaiseCriticalError(0, 0, 2) == 0; }},
    {"drive table",
     [] {
       MountDrive(0, DriveKind::Floppy, Folder().Path());
       SetCurrentDrive(0);
     },
     [] { return !DriveExists(0) && CurrentDrive() == 2; }},
    {"open files",
     [] {
       MountDrive(2, DriveKind::HardDisk, Folder().Path());
       // The handle goes into a file-level variable because the check has to ask for the same
       // handle after the reset. Before the first change it is 0, which must not be an open file
       // either.
       DosCreate("C:\\OPEN.TXT", &openHandle);
     },
     [] {
       uint32_t length = 0;
       return DosFileLength(openHandle, &length) != kDosOk;
     }},
    {"free-space probe", [] { SetFreeSpaceProbe(FakeDisk); }, DefaultFreeSpaceProbe},
    {"command line",
     [] {
       static char program[] = "D:\\SETUP.EXE";
       char* argv[] = {program};
       SetDosCommandLine(1, argv);
     },
     [] { return DosArgCount() == 0; }},
    {"answers record",
     [] {
       std::string error;
       OpenRecordFile(Folder().Path("run.txt"), &error);
     },
     [] {
       // An open record waits beside its place under a dotted name.
       for (const auto& entry : std::filesystem::directory_iterator(Folder().Path()))
         if (entry.path().filename().string().rfind(".run.txt.", 0) == 0) return false;
       return true;
     }},
    {"program state",
     [] {
       setupState.printer = 3;
       productName = nameBuffer;
     },
     [] { return setupState.printer == 0 && productName == nullptr; }},
    {"screen",
     [] {
       TextAttr = 0x4F;
       CursorRow = 5;
     },
     [] { return TextAttr == 0 && CursorRow == 0; }},
    {"prompt box",
     [] {
       // The starting value is 19, so a reset that merely zeroed the rectangle would fail this
       // case.
       PromptRect.top = 3;
       NoticeEscapeRoutine = NoRoutine;
     },
     [] { return PromptRect.top == 19 && NoticeEscapeRoutine == nullptr; }},
    {"critical-error box", [] { CritErrorExit = NoExit; }, [] { return CritErrorExit == nullptr; }},
    {"answers", [] { MisfitCleanup = NoRoutine; }, [] { return MisfitCleanup == nullptr; }},
    {"install state",
     [] {
       // DiskSpaceOk starts as 1, so here 0 is the changed value.
       DiskSpaceOk = 0;
       std::strcpy(SourceDir, "D:\\");
     },
     [] { return DiskSpaceOk == 1 && SourceDir[0] == '\0'; }},
    {"device state",
     [] {
       PickerGoOn = 1;
       std::strcpy(WorkDir, "C:\\GAME");
     },
     [] { return PickerGoOn == 0 && WorkDir[0] == '\0'; }},
    {"MIDI card table", [] { MidiCardTable = &cardTable; },
     [] { return MidiCardTable == nullptr; }},
    {"port menus",
     [] {
       PortItemCount = 4;
       DmaItemCount = 2;
     },
     [] { return PortItemCount == 0 && DmaItemCount == 0; }},
    {"main menu lines", [] { mainMenuStrings[2] = 'X'; },
     [] { return std::string(StringListItem(mainMenuStrings, 1)).rfind("Graphics Mode", 0) == 0; }},
};

TEST(ModuleState, EveryModuleIsBackAsAtProgramStart) {
  // Tests that ran earlier in the same process may have left state, so the first case needs a
  // reset of its own.
  ResetAllModuleState();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.module);
    // From the second case on, this also shows that the resets after the earlier cases left this
    // module as it should be.
    ASSERT_TRUE(c.atStart()) << "at start";
    c.change();
    // Without this step a check that cannot see the change would pass both other steps and prove
    // nothing about the reset.
    ASSERT_FALSE(c.atStart()) << "the change shows";
    ResetAllModuleState();
    EXPECT_TRUE(c.atStart()) << "after the reset";
  }
}

}  // namespace
