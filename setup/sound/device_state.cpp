/*
 * Defines the pickers' one shared record and binds plain names to its fields, so a write through
 * either is seen by both and one assignment resets everything.
 */
#include "setup/sound/device_state.h"

#include "setup/base/module_state.h"

DeviceState deviceState;
int16_t& ActiveDeviceKind = deviceState.ActiveDeviceKind;
int16_t& PickerGoOn = deviceState.PickerGoOn;
int16_t& ExitRequested = deviceState.ExitRequested;
// A reference to the array, not a pointer, so sizeof WorkDir stays 67.
char (&WorkDir)[kDirTextSize] = deviceState.WorkDir;
char (&ProgramDir)[kDirTextSize] = deviceState.ProgramDir;
int16_t& DigitalDriverIndex = deviceState.DigitalDriverIndex;
int16_t& MusicDriverIndex = deviceState.MusicDriverIndex;
int16_t& PrevDigitalDriverIndex = deviceState.PrevDigitalDriverIndex;
int16_t& PrevMusicDriverIndex = deviceState.PrevMusicDriverIndex;
int16_t& MidiCardIndex = deviceState.MidiCardIndex;
int16_t& PrevMidiCardIndex = deviceState.PrevMidiCardIndex;
int16_t& CardListMode = deviceState.CardListMode;
int16_t& RetryPath = deviceState.RetryPath;

void ResetDeviceState() { deviceState = {}; }
// Const gives it internal linkage, so other files can have their own kReset.
const ModuleReset kReset(ResetDeviceState);
