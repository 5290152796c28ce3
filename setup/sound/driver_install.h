// Installing a driver: the chosen table entry's file is copied from the
// program's directory into the work directory as DIGI.DRV or MIDI.DRV.
#pragma once

struct DriverTable;

// 1 when the entry's driver file was found in ProgramDir and copied to target
// in WorkDir, else 0: a missing or empty file brings up the reinstall notice, a copy
// that fails the copy-failed notice, and either clears PickerGoOn so that the
// picker puts the previous driver back. Records the entry as the last
// installed one (DigitalDriverIndex or MusicDriverIndex).
int InstallTableDriver(const DriverTable* table, const char* target, int choice);

// "...you will need to reinstall ..." with Enter to go back to the main menu
// and Esc to leave the program (ExitRequested). Always clears PickerGoOn.
void ShowReinstallNotice();

// Makes ProgramDir current; false (nothing changed) when it cannot be, so no
// file is looked for in the wrong directory.
bool EnterProgramDir();
// A file of that name or path exists (hidden files count).
bool FileExists(const char* name);
// A driver file of that name or path is there to install: it exists and is
// not empty (an empty one names no device and drives nothing).
bool DriverFileThere(const char* name);
// Copies source to WorkDir\target through a temporary name, so a failed copy
// leaves the old target whole (CopyReplacing); on failure shows the
// copy-failed notice and clears PickerGoOn. True when copied.
bool CopyIntoWorkDir(const char* source, const char* target);
