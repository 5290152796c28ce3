// Turns the bytes a terminal sends into PC key codes. The escape sequences of
// the keys come from the terminal's terminfo description, with the common
// ANSI, VT220 and Linux console forms behind them, so that the same keys work
// under xterm, tmux, screen and the console. Mouse reports (the SGR 1006 form
// and the older X10 one) are decoded here too, each consumed whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct KeySequence {
  std::string bytes;
  uint16_t code;
};

// The key table for a terminal: for each terminfo key capability (kcuu1,
// khome, kf1, kent, kbs, ...) that lookup finds, its sequence; then the
// built-in sequences. lookup returns null for a capability the terminal does
// not have. Earlier entries win where two give the same bytes.
// A mouse report, in terminal cells counted from 0.
struct MouseReport {
  enum Kind { Press, Release, Motion, WheelUp, WheelDown };
  Kind kind;
  int button;  // 0 left, 1 middle, 2 right; -1 where the report names none
  int row;
  int column;
  bool operator==(const MouseReport&) const = default;
};
// What KeyDecoder::Next returns for a mouse report (no PC key has this
// code); LastMouse says what it was.
constexpr uint16_t kMouseReportKey = 0xFD00;

using CapabilityLookup = const char* (*)(const char* name);
std::vector<KeySequence> MakeKeyTable(CapabilityLookup lookup);

class KeyDecoder {
 public:
  KeyDecoder(std::vector<KeySequence> table, bool utf8);

  void Feed(const uint8_t* bytes, std::size_t count);
  void Feed(const std::string& bytes) {
    Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }

  // The next complete key, or 0. Sequences that name no key the program
  // knows are consumed whole and skipped. Bytes that may begin a longer
  // sequence (a lone Esc) are kept until more arrive or the caller says the
  // wait is over (timedOut): then they are taken as they are.
  uint16_t Next(bool timedOut);

  const MouseReport& LastMouse() const { return mouse_; }

  bool Pending() const { return !buffer_.empty(); }
  void Clear() { buffer_.clear(); }

 private:
  std::vector<KeySequence> table_;
  bool utf8_;
  std::string buffer_;
  MouseReport mouse_{};
};
