#include "setup/startup/exit_to_dos.h"

#include "setup/base/module_state.h"
#include "setup/base/terminate.h"
#include "setup/files/configuration.h"
#include "setup/files/program_state.h"
#include "setup/sound/driver_backup.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/screen.h"

namespace {
// Set while the configuration is being written at exit. A critical error in
// that write (a write-protected disk, say) can end in Quit, which comes back
// here with no message: the program is leaving already, so it leaves at once
// instead of trying to save a second time into the same failing disk.
bool savingAtExit = false;

// Clears the flag when a test's terminator unwinds through ExitToDos.
struct SavingAtExit {
  SavingAtExit() { savingAtExit = true; }
  ~SavingAtExit() { savingAtExit = false; }
  SavingAtExit(const SavingAtExit&) = delete;
  SavingAtExit& operator=(const SavingAtExit&) = delete;
};
}  // namespace

void ResetExitToDos() { savingAtExit = false; }
const ModuleReset kReset(ResetExitToDos);

void ExitToDos(const char* message) {
  TextAttr = StartAttr;
  ClearScreen();
  SetCursor(0, 1);
  if (message) {
    PutString(message);
    SetCursor(0, 3);
    RestoreCritErrorVector();
    DosTerminate(0);
  }
  if (!savingAtExit) {
    SavingAtExit saving;
    HoldSavedDrivers();
    WriteConfiguration(&setupState);
    ForgetSavedDrivers();  // the drivers in place are the saved ones now
    RestoreCritErrorVector();
    DosTerminate(0);
  }
  RestoreCritErrorVector();
  DosTerminate(0);
}
