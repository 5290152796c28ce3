// The driver files the sound and music pickers put in the current directory,
// taken along by a completed install so the product started in the
// destination finds the drivers CONFIG.DAT names.
#pragma once

// The driver files a picker leaves behind, in the order they are copied.
inline constexpr const char* kChosenDriverFiles[] = {"DIGI.DRV", "MIDI.DRV", "PRESETS.DEF"};

// Copies each of kChosenDriverFiles that exists in fromDir into toDir (both
// "C:\DIR" as GetCurrentDir gives them); nothing when the two are the same
// directory. A failed copy is reported by CopyFile on standard error and the
// next file follows; false when one failed.
//
// A DIGI.DRV or MIDI.DRV that toDir held before is not lost: it waits as
// DIGI.SAV (MIDI.SAV), since toDir's SETUP.DAT still names it, and goes back
// when a copy fails or the program ends before it saves (a signal too). A
// run ended outright leaves the .SAV to the next start in toDir.
bool CopyChosenDrivers(const char* fromDir, const char* toDir);

// The selections are about to be saved (in the destination): from now on the
// end of the program puts nothing back.
void HoldTakenDrivers();
// The selections are saved: the destination's .SAV copies go.
void ForgetTakenDrivers();
