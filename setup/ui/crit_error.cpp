#include "setup/ui/crit_error.h"

#include <cstring>

#include "setup/base/module_state.h"
#include "setup/base/terminate.h"
#include "setup/dos/critical_error.h"
#include "setup/ui/prompt_box.h"

CritExitRoutine CritErrorExit = nullptr;

namespace {
CriticalErrorRoutine previousRoutine = nullptr;

// The drive letter is written over the question mark and stays there until
// the next critical error, as in the DOS program's data.
const char kSystemError[] = "System error.";
const char kWriteProtectedText[] =
    "Drive ?: is write protected.  Please adjust the write protect tab.";
const char kNotReadyText[] = "Drive ?: not ready.  Please close the drive door.";
const char kDiskErrorText[] = "Disk error on Drive ?:";
char writeProtected[] = "Drive ?: is write protected.  Please adjust the write protect tab.";
char notReady[] = "Drive ?: not ready.  Please close the drive door.";
char diskError[] = "Disk error on Drive ?:";
static_assert(sizeof writeProtected == sizeof kWriteProtectedText);
static_assert(sizeof notReady == sizeof kNotReadyText);
static_assert(sizeof diskError == sizeof kDiskErrorText);

constexpr int kDriveLetterAt = 6;       // "Drive ?"
constexpr int kDiskErrorLetterAt = 20;  // "Disk error on Drive ?"

void ResetMessages() {
  std::memcpy(writeProtected, kWriteProtectedText, sizeof writeProtected);
  std::memcpy(notReady, kNotReadyText, sizeof notReady);
  std::memcpy(diskError, kDiskErrorText, sizeof diskError);
}

const char* MessageFor(int drive, int deviceFlags, int errorCode) {
  if (deviceFlags & 0x80) return kSystemError;
  const char letter = static_cast<char>('A' + (drive & 0xFF));
  switch (errorCode & 0xFF) {
    case 0:
      writeProtected[kDriveLetterAt] = letter;
      return writeProtected;
    case 2:
      notReady[kDriveLetterAt] = letter;
      return notReady;
    default:
      diskError[kDiskErrorLetterAt] = letter;
      return diskError;
  }
}
}  // namespace

void ResetCritErrorState() {
  CritErrorExit = nullptr;
  previousRoutine = nullptr;
  ResetMessages();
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

void InstallCritErrorHandler() { previousRoutine = SetCriticalErrorRoutine(CritErrorHandler); }

void RestoreCritErrorVector() { SetCriticalErrorRoutine(previousRoutine); }
