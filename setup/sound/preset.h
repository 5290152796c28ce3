// The preset file of a music device: PRESET<n>.DEF in the program's directory
// becomes PRESETS.DEF in the work directory, for the product to read.
#pragma once

// Copies PRESET<presetNumber>.DEF. When the device has no preset file, a
// PRESETS.DEF left in WorkDir by an earlier device is deleted, so the product
// does not load another device's presets. WorkDir is current afterwards.
void ApplyPreset(int presetNumber);
