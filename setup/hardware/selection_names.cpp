/*
 * Builds three lists of fixed texts at compile time and exports a pointer to the bytes of each.
 */
#include "setup/hardware/selection_names.h"

#include "setup/hardware/builtin_list.h"

namespace {
// Position gives the number: EGA 640x350 stands fifth and is 5, so a name put in the middle would
// renumber those after it.
constexpr auto kVideoModes = MakeBuiltInList(
    "CGA 320x200 4 Color", "Hercules Graphic Adapter 320x200 2 Color",
    "Tandy Graphic Adapter 320x200 16 Color", "EGA 320x200 16 Color", "EGA 640x350 16 Color",
    "VGA 320x200 16 Color", "VGA (MCGA) 320x200", "VGA 640x480 16 Color", "VGA 640x480 256 Color");
constexpr auto kMemoryModes =
    MakeBuiltInList("Use Standard Memory (640K) only", "Use High Memory if available");
constexpr auto kInputDevices = MakeBuiltInList("Keyboard only", "Mouse and Keyboard",
                                               "Joystick and Keyboard", "Alternate Keyboard");
}  // namespace

const char* const videoModeNames = kVideoModes.bytes;
const char* const memoryModeNames = kMemoryModes.bytes;
const char* const inputDeviceNames = kInputDevices.bytes;
