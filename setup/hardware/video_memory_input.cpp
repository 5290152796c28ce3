#include "setup/hardware/video_memory_input.h"

#include "setup/hardware/selection_names.h"
#include "setup/ui/list_menu.h"

namespace {
constexpr int kPickerTopRow = 9;

// Stands in for a list SETUP.CFG does not give. The second word keeps a
// read of the first position harmless.
ChoiceList noChoices[2] = {0, 0};

int16_t* PickFrom(const char* title, const char* names, int16_t* field, ChoiceList* offered) {
  ListMenu* menu =
      CreateListMenu(title, kPickerTopRow, offered ? offered : noChoices, names, nullptr);
  SelectMenuItem(menu, *field);
  const int result = RunListMenu(menu, 0);
  if (result != 0) *field = static_cast<int16_t>(result);
  FreeListMenu(menu);
  return field;
}
}  // namespace

int16_t* PickVideoMode(int16_t* field, ChoiceList* offered) {
  return PickFrom(" Select Video Mode ", videoModeNames, field, offered);
}

int16_t* PickMemoryMode(int16_t* field, ChoiceList* offered) {
  return PickFrom(" Select Memory Mode ", memoryModeNames, field, offered);
}

int16_t* PickInputDevice(int16_t* field, ChoiceList* offered) {
  return PickFrom(" Select Input Device ", inputDeviceNames, field, offered);
}
