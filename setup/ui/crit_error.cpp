#include "setup/ui/crit_error.h"

#include <cstring>

#include "setup/base/module_state.h"
#include "setup/base/terminate.h"
#include "setup/dos/critical_error.h"
#include "setup/ui/prompt_box.h"

// Set by start-up, a floor above: a routine pointer, kept apart from the
// record.
CritExitRoutine CritErrorExit = nullptr;

namespace {
const char kSystemError[] = "System error.";

struct CritErrorState {
  CriticalErrorRoutine previousRoutine = nullptr;
  // The drive letter is written over the question mark and stays there until
  // the next critical error, as in the DOS program's data.
  char writeProtected[67] = "Drive ?: is write protected.  Please adjust the write protect tab.";
  char notReady[50] = "Drive ?: not ready.  Please close the drive door.";
  char diskError[23] = "Disk error on Drive ?:";
};
CritErrorState state;

constexpr int kDriveLetterAt = 6;       // "Drive ?"
constexpr int kDiskErrorLetterAt = 20;  // "Disk error on Drive ?"

const char* MessageFor(int drive, int deviceFlags, int errorCode) {
  if (deviceFlags & 0x80) return kSystemError;
  const char letter = static_cast<char>('A' + (drive & 0xFF));
  switch (errorCode & 0xFF) {
    case 0:
      state.writeProtected[kDriveLetterAt] = letter;
      return state.writeProtected;
    case 2:
      state.notReady[kDriveLetterAt] = letter;
      return state.notReady;
    default:
      state.diskError[kDiskErrorLetterAt] = letter;
      return state.diskError;
  }
}
}  // namespace

void ResetCritErrorState() {
  CritErrorExit = nullptr;
  state = {};
}
const ModuleReset kReset(ResetCritErrorState);

int CritErrorHandler(int drive, int deviceFlags, int errorCode) {
  const char* line1 = MessageFor(drive, deviceFlags, errorCode);
  const uint16_t key = PromptBox(line1, "Quit or Retry? (Q or R)", 0x4F);
  if (key == 'q' || key == 'Q') {
    // DOS's version query here only settled DOS's own state; nothing to do.
    if (CritErrorExit) CritErrorExit(nullptr);
    FatalExit(nullptr);  // the exit routine does not return; a backstop
  }
  return 1;  // retry
}

void InstallCritErrorHandler() {
  state.previousRoutine = SetCriticalErrorRoutine(CritErrorHandler);
}

void RestoreCritErrorVector() { SetCriticalErrorRoutine(state.previousRoutine); }
