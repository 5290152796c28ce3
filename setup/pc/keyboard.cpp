#include "setup/pc/keyboard.h"

#include "setup/base/module_state.h"
#include "setup/base/terminate.h"

namespace {
// The status when no key can be had: the one the terminal's key source ends
// with when its input has gone (as on SIGHUP).
constexpr int kNoKeyboardStatus = 129;

KeySource* source = nullptr;
int pendingScan = -1;  // second byte of an extended key not yet read
bool mouseAccepted = false;
MouseCell mouseCell{-1, -1};

uint8_t Split(const KeyPress& key) {
  if (key.code == Key::MouseClick) mouseCell = key.cell;
  if ((key.code & 0xFF) == 0) {
    pendingScan = key.code >> 8;
    return 0;
  }
  return static_cast<uint8_t>(key.code & 0xFF);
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
MouseCell KeyboardMouseCell() { return mouseCell; }

uint8_t DosReadChar() {
  if (pendingScan >= 0) {
    const auto scan = static_cast<uint8_t>(pendingScan);
    pendingScan = -1;
    return scan;
  }
  // The program sets a source (the terminal, or the replay of recorded
  // answers) before it first asks for a key. Without one no key can ever
  // come: waiting would hang, and a made-up key would not help either (Esc,
  // say, is answered by the exit question, which waits for a key again). So
  // the program ends as it does when its terminal has gone: through the one
  // exit routine, nothing saved, as nothing more can be asked of the user.
  if (!source) DosTerminate(kNoKeyboardStatus);
  return Split(source->WaitKey(mouseAccepted));
}

uint8_t DosPollChar(bool* ready) {
  if (pendingScan >= 0) {
    *ready = true;
    return DosReadChar();
  }
  // Without a source nothing is ever waiting.
  const KeyPress key = source ? source->PollKey(mouseAccepted) : KeyPress{};
  *ready = key.code != 0;
  return key.code ? Split(key) : 0;
}
