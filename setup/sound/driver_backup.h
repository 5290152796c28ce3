// The installed driver kept whole through every fault. A driver is never
// written in place: a new one goes under a temporary name (the last letter
// of its name a "$": DIGI.DR$), is flushed and renamed over DIGI.DRV, so a
// full disk, a kill or a power cut leaves the old driver or the new one. The
// backup DIGI.OLD (MIDI.OLD) is made the same way, and the picker touches
// DIGI.DRV only once it is complete. A cancel, and any end of the program in
// the middle of a picker (a signal too), rename the backup back; a backup
// found at start, left by a run killed outright, is the driver the saved
// selections still name, and is put back too.
#pragma once

// Copies source to destination through the temporary name beside it. On
// failure destination is as it was and no temporary file stays; the reason
// is on standard error. True when the new file is in place.
bool CopyReplacing(const char* source, const char* destination);

// Makes the backup old of driver. False, with old and driver as they were,
// when it cannot be made complete.
bool BackUpDriver(const char* driver, const char* old);

// Renames old back over driver, when there is an old; what a cancel does.
// Temporary files of either name go too.
void PutBackDriver(const char* driver, const char* old);

// A backup and temporary files left in the current directory by a run that
// ended without putting them right: the backup becomes the driver again (a
// .SAV before a .OLD, and a .SAV older than SETUP.DAT goes instead: the
// selections were saved after it). For DIGI.DRV and MIDI.DRV both.
void PutBackLeftDrivers();

// While a picker may replace driver: the host paths of old, driver and the
// two temporary names, taken now, so that the end of the program (a signal,
// or any end through DosTerminate) puts the backup back with rename alone
// and removes the temporary files (hasBackup: there is one to put back).
// When an earlier pick is not saved yet, its DIGI.SAV is what goes back.
void ArmDriverPutBack(const char* driver, const char* old, bool hasBackup);
// The picker is done with nothing picked: the end has nothing to put back
// but an earlier pick's DIGI.SAV.
void DisarmDriverPutBack(const char* driver, const char* old);

// The picker is done with a new pick, not saved yet: the backup old is the
// driver the saved selections name, and stays as DIGI.SAV (MIDI.SAV) until
// they are saved; the end of the program before that puts it back. A .SAV
// there already (an earlier pick) stays, and old goes.
void KeepSavedDriver(const char* driver, const char* old);
// The selections are about to be saved: from now on the end of the program
// puts nothing back, since the save may already be in place. A .SAV an end
// leaves is settled at the next start: put back when SETUP.DAT is older,
// removed when it is newer.
void HoldSavedDrivers();
// The selections are saved: the .SAV copies go, and the end of the program
// has nothing to put back.
void ForgetSavedDrivers();
