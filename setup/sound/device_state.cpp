/*
 * Defines the pickers' shared globals and hands their reset routine to a static ModuleReset
 * object. Each starting value appears twice, in its definition and in ResetDeviceState, and the
 * two must agree.
 */
#include "setup/sound/device_state.h"

#include "setup/base/module_state.h"

int16_t ActiveDeviceKind = kDeviceKindNone;
int16_t PickerGoOn = 0;
int16_t ExitRequested = 0;
char WorkDir[kDirTextSize] = {};
char ProgramDir[kDirTextSize] = {};
int16_t DigitalDriverIndex = 0;
int16_t MusicDriverIndex = 0;
int16_t PrevDigitalDriverIndex = 0;
int16_t PrevMusicDriverIndex = 0;
int16_t MidiCardIndex = 0;
int16_t PrevMidiCardIndex = 0;
int16_t CardListMode = 0;
int16_t RetryPath = 0;

void ResetDeviceState() {
  ActiveDeviceKind = kDeviceKindNone;
  PickerGoOn = 0;
  ExitRequested = 0;
  // A leading NUL empties the text; EnterProgramDir refuses an empty ProgramDir.
  WorkDir[0] = '\0';
  ProgramDir[0] = '\0';
  DigitalDriverIndex = MusicDriverIndex = 0;
  PrevDigitalDriverIndex = PrevMusicDriverIndex = 0;
  MidiCardIndex = PrevMidiCardIndex = 0;
  CardListMode = RetryPath = 0;
}
const ModuleReset kReset(ResetDeviceState);
