#include "setup/pc/keyboard.h"

#include "setup/base/module_state.h"

namespace {
KeySource* source = nullptr;
int pendingScan = -1;  // second byte of an extended key not yet read
bool mouseAccepted = false;
MouseCell mouseCell{-1, -1};

uint8_t Split(uint16_t key) {
  if ((key & 0xFF) == 0) {
    pendingScan = key >> 8;
    return 0;
  }
  return static_cast<uint8_t>(key & 0xFF);
}
}  // namespace

void KeyboardSetSource(KeySource* s) {
  source = s;
  pendingScan = -1;
}

void KeyboardReset() {
  pendingScan = -1;
  mouseAccepted = false;
  mouseCell = {-1, -1};
}
const ModuleReset kReset([] {
  KeyboardReset();
  source = nullptr;
});

void KeyboardAcceptMouse(bool accept) { mouseAccepted = accept; }
bool KeyboardMouseAccepted() { return mouseAccepted; }
void KeyboardSetMouseCell(MouseCell cell) { mouseCell = cell; }
MouseCell KeyboardMouseCell() { return mouseCell; }

uint8_t DosReadChar() {
  if (pendingScan >= 0) {
    const auto scan = static_cast<uint8_t>(pendingScan);
    pendingScan = -1;
    return scan;
  }
  if (!source) throw KeyScriptExhausted{};
  return Split(source->WaitKey());
}

uint8_t DosPollChar(bool* ready) {
  if (pendingScan >= 0) {
    *ready = true;
    return DosReadChar();
  }
  const uint16_t key = source ? source->PollKey() : 0;
  *ready = key != 0;
  return key ? Split(key) : 0;
}
