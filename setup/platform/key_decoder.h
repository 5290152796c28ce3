// Turns the bytes a terminal sends into PC key codes. The escape sequences of
// the keys come from the terminal's terminfo description, with the common
// ANSI, VT220 and Linux console forms behind them, so that the same keys work
// under xterm, tmux, screen and the console.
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

  bool Pending() const { return !buffer_.empty(); }
  void Clear() { buffer_.clear(); }

 private:
  // 0: nothing decided yet (wait); otherwise the code, or kSkip.
  uint16_t DecodeEscape(bool timedOut);
  uint16_t DecodeMultibyte(bool timedOut);
  void Drop(std::size_t count);

  std::vector<KeySequence> table_;
  bool utf8_;
  std::string buffer_;
};
