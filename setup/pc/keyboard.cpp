#include "setup/pc/keyboard.h"

#include "setup/base/module_state.h"
#include "setup/base/terminate.h"

KeyboardState keyboardState;

namespace {
// The status when no key can be had: the one the terminal's key source ends
// with when its input has gone (as on SIGHUP).
constexpr int kNoKeyboardStatus = 129;

// Set by the terminal or the replay, a floor above: kept apart from the
// record, which KeyboardReset clears while the source stays.
KeySource* source = nullptr;

uint8_t Split(const KeyPress& key) {
  if (key.code == Key::MouseClick) keyboardState.mouseCell = key.cell;
  if ((key.code & 0xFF) == 0) {
    keyboardState.pendingScan = key.code >> 8;
    return 0;
  }
  return static_cast<uint8_t>(key.code & 0xFF);
}
}  // namespace

void KeyboardSetSource(KeySource* s) {
  source = s;
  keyboardState.pendingScan = -1;
}

void KeyboardReset() { keyboardState = {}; }
const ModuleReset kReset([] {
  KeyboardReset();
  source = nullptr;
});

void KeyboardAcceptMouse(bool accept) { keyboardState.mouseAccepted = accept; }
MouseCell KeyboardMouseCell() { return keyboardState.mouseCell; }

uint8_t DosReadChar() {
  if (keyboardState.pendingScan >= 0) {
    const auto scan = static_cast<uint8_t>(keyboardState.pendingScan);
    keyboardState.pendingScan = -1;
    return scan;
  }
  // The program sets a source (the terminal, or the replay of recorded
  // answers) before it first asks for a key. Without one no key can ever
  // come: waiting would hang, and a made-up key would not help either (Esc,
  // say, is answered by the exit question, which waits for a key again). So
  // the program ends as it does when its terminal has gone: through the one
  // exit routine, nothing saved, as nothing more can be asked of the user.
  if (!source) DosTerminate(kNoKeyboardStatus);
  return Split(source->WaitKey(keyboardState.mouseAccepted));
}

uint8_t DosPollChar(bool* ready) {
  if (keyboardState.pendingScan >= 0) {
    *ready = true;
    return DosReadChar();
  }
  // Without a source nothing is ever waiting.
  const KeyPress key = source ? source->PollKey(keyboardState.mouseAccepted) : KeyPress{};
  *ready = key.code != 0;
  return key.code ? Split(key) : 0;
}
