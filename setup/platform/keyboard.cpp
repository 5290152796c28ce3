#include "setup/platform/keyboard.h"

namespace {
KeySource* source = nullptr;
int pendingScan = -1;  // second byte of an extended key not yet read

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

void KeyboardReset() { pendingScan = -1; }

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

void ScriptedKeys::AddText(const char* text) {
  for (; *text; ++text) keys_.push_back(static_cast<uint8_t>(*text));
}

uint16_t ScriptedKeys::WaitKey() {
  if (next_ >= keys_.size()) throw KeyScriptExhausted{};
  return keys_[next_++];
}

uint16_t ScriptedKeys::PollKey() {
  // A poll that finds the script used up must fail the test too: otherwise a
  // loop polling for Enter would spin for ever.
  return WaitKey();
}
