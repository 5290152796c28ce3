#include "setup/startup/exit_to_dos.h"

#include "setup/base/module_state.h"
#include "setup/base/terminate.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_services.h"
#include "setup/files/configuration.h"
#include "setup/files/program_state.h"
#include "setup/install/chosen_drivers.h"
#include "setup/install/install_state.h"
#include "setup/sound/driver_backup.h"
#include "setup/startup/product_profile.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/line_interface.h"
#include "setup/ui/screen.h"

namespace {
const char kNotSaved[] = "The configuration was not saved.";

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

void ExitToDosWithStatus(const char* message, int status) {
  TextAttr = StartAttr;
  ClearScreen();
  SetCursor(0, 1);
  PutString(message);
  SetCursor(0, 3);
  RestoreCritErrorVector();
  DosTerminate(status);
}

void ExitToDos(const char* message) {
  if (message) ExitToDosWithStatus(message, 1);
  // From inside an unfinished install flow (the exit question, Quit in the
  // critical-error box) the save goes where the flow began, not where its
  // walk of the destination stopped.
  if (InstallStartDir[0]) ChangeDir(InstallStartDir);
  // A CD-ROM takes no file at all; a write-protected floppy still gets the
  // critical-error box, where the tab can be adjusted and the save retried.
  if (DriveEntry(CurrentDrive()).kind == DriveKind::CdRom)
    ExitToDosWithStatus(kCannotSaveReadOnly, 2);
  TextAttr = StartAttr;
  ClearScreen();
  SetCursor(0, 1);
  if (!savingAtExit) {
    SavingAtExit saving;
    HoldSavedDrivers();
    HoldTakenDrivers();
    WriteConfiguration(&setupState);
    ForgetSavedDrivers();  // the drivers in place are the saved ones now
    ForgetTakenDrivers();
    char saved[80];  // 67 bytes at most
    if (GetCurrentDir(saved) == kDosOk) NoteSelectionsSaved(saved);
    WriteProfileAtSave();
    RestoreCritErrorVector();
    DosTerminate(0);
  }
  // Quit while the save itself met a critical error: nothing was saved.
  PutString(kNotSaved);
  SetCursor(0, 3);
  RestoreCritErrorVector();
  DosTerminate(1);
}
