#include "setup/terminal/key_decoder.h"

#include <utility>

#include "setup/pc/cp437.h"
#include "setup/pc/keyboard.h"

namespace {
constexpr uint16_t kSkip = 0xFFFF;  // consumed, no key
constexpr char kEsc = '\x1b';

struct Capability {
  const char* name;
  uint16_t code;
};

// terminfo key capabilities and the PC codes of those keys. The keypad's
// corner keys (ka1 ...) and kfnd/kslt (Find and Select, where a VT220 has
// Home and End) count as the keys in their place.
// clang-format off
constexpr Capability kCapabilities[] = {
    {"kcuu1", Key::Up},    {"kcud1", Key::Down},  {"kcub1", Key::Left},
    {"kcuf1", Key::Right}, {"khome", Key::Home},  {"kend", Key::End},
    {"kpp", Key::PgUp},    {"knp", Key::PgDn},    {"kich1", Key::Insert},
    {"kdch1", Key::Delete}, {"kent", Key::Enter}, {"kbs", Key::Backspace},
    {"kcbt", 0x0F00},      {"ka1", Key::Home},    {"ka3", Key::PgUp},
    {"kb2", 0x4C00},       {"kc1", Key::End},     {"kc3", Key::PgDn},
    {"kfnd", Key::Home},   {"kslt", Key::End},    {"kf1", 0x3B00},
    {"kf2", 0x3C00},       {"kf3", 0x3D00},       {"kf4", 0x3E00},
    {"kf5", 0x3F00},       {"kf6", 0x4000},       {"kf7", 0x4100},
    {"kf8", 0x4200},       {"kf9", 0x4300},       {"kf10", 0x4400},
    {"kf11", 0x8500},      {"kf12", 0x8600},
};

// What terminals send when their description says otherwise or nothing:
// normal and application cursor mode, VT220 editing keys, xterm and Linux
// console function keys, the application keypad.
const KeySequence kBuiltin[] = {
    {"\x1b[A", Key::Up},      {"\x1b[B", Key::Down},     {"\x1b[C", Key::Right},
    {"\x1b[D", Key::Left},    {"\x1bOA", Key::Up},       {"\x1bOB", Key::Down},
    {"\x1bOC", Key::Right},   {"\x1bOD", Key::Left},     {"\x1b[H", Key::Home},
    {"\x1b[F", Key::End},     {"\x1bOH", Key::Home},     {"\x1bOF", Key::End},
    {"\x1b[1~", Key::Home},   {"\x1b[4~", Key::End},     {"\x1b[7~", Key::Home},
    {"\x1b[8~", Key::End},    {"\x1b[2~", Key::Insert},  {"\x1b[3~", Key::Delete},
    {"\x1b[5~", Key::PgUp},   {"\x1b[6~", Key::PgDn},    {"\x1b[E", 0x4C00},
    {"\x1b[G", 0x4C00},       {"\x1bOE", 0x4C00},        {"\x1b[Z", 0x0F00},
    {"\x1bOP", 0x3B00},       {"\x1bOQ", 0x3C00},        {"\x1bOR", 0x3D00},
    {"\x1bOS", 0x3E00},       {"\x1b[11~", 0x3B00},      {"\x1b[12~", 0x3C00},
    {"\x1b[13~", 0x3D00},     {"\x1b[14~", 0x3E00},      {"\x1b[15~", 0x3F00},
    {"\x1b[17~", 0x4000},     {"\x1b[18~", 0x4100},      {"\x1b[19~", 0x4200},
    {"\x1b[20~", 0x4300},     {"\x1b[21~", 0x4400},      {"\x1b[23~", 0x8500},
    {"\x1b[24~", 0x8600},     {"\x1b[[A", 0x3B00},       {"\x1b[[B", 0x3C00},
    {"\x1b[[C", 0x3D00},      {"\x1b[[D", 0x3E00},       {"\x1b[[E", 0x3F00},
    {"\x1bOM", Key::Enter},   {"\x1bOj", '*'},           {"\x1bOk", '+'},
    {"\x1bOl", ','},          {"\x1bOm", '-'},           {"\x1bOn", '.'},
    {"\x1bOo", '/'},          {"\x1bOp", '0'},           {"\x1bOq", '1'},
    {"\x1bOr", '2'},          {"\x1bOs", '3'},           {"\x1bOt", '4'},
    {"\x1bOu", '5'},          {"\x1bOv", '6'},           {"\x1bOw", '7'},
    {"\x1bOx", '8'},          {"\x1bOy", '9'},           {"\x1bOX", '='},
};
// clang-format on

// Alt+letter and Alt+digit: the BIOS scan code of the key.
constexpr uint8_t kAltLetter[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

uint16_t AltKey(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<uint16_t>(kAltLetter[ch - 'a'] << 8);
  if (ch >= 'A' && ch <= 'Z') return static_cast<uint16_t>(kAltLetter[ch - 'A'] << 8);
  if (ch >= '1' && ch <= '9') return static_cast<uint16_t>((0x78 + ch - '1') << 8);
  if (ch == '0') return 0x8100;
  return 0;
}

// Meta-V sent as a byte with the high bit set (0xF6), or as that byte's
// character U+00F6 by a terminal in UTF-8 mode. Only V: it is the one Alt key
// the program answers, and the other Meta letters are the accented letters
// people type.
constexpr uint8_t kMetaV = 0x80 | 'v';

// The button byte of a report: the low two bits the button (3: released, in
// X10), 32 motion, 64 the wheel; 4, 8 and 16 are Shift, Meta and Ctrl.
MouseReport MouseFromButton(int b, int column, int row, bool released) {
  MouseReport m{MouseReport::Press, b & 3, row - 1, column - 1};
  if (b & 64) {
    m.kind = (b & 1) ? MouseReport::WheelDown : MouseReport::WheelUp;
    m.button = -1;
  } else if (b & 32) {
    m.kind = MouseReport::Motion;
  } else if (released || m.button == 3) {
    m.kind = MouseReport::Release;
    if (m.button == 3) m.button = -1;
  }
  return m;
}

uint16_t FromUnicode(char32_t u) {
  const int b = UnicodeToCp437(u);
  return b > 0 ? static_cast<uint16_t>(b) : kSkip;
}

// The bytes before count decoded.
void Drop(std::string& buffer, std::size_t count) { buffer.erase(0, count); }

// ESC [ M, then the button, column and row, each as a byte of 32 more.
uint16_t DecodeX10Mouse(std::string& buffer, MouseReport& mouse, bool timedOut) {
  if (buffer.size() < 6) {
    if (!timedOut) return 0;
    Drop(buffer, buffer.size());  // a torn report: none of it is a key
    return kSkip;
  }
  auto value = [&buffer](std::size_t i) { return static_cast<uint8_t>(buffer[i]) - 32; };
  mouse = MouseFromButton(value(3), value(4), value(5), false);
  Drop(buffer, 6);
  return kMouseReportKey;
}

// ESC [ < button ; column ; row, then M (pressed, moved, the wheel) or m
// (released).
uint16_t DecodeSgrMouse(std::string& buffer, MouseReport& mouse, std::size_t final) {
  int values[3] = {0, 0, 0};
  int count = 0;
  bool valid = true;
  for (std::size_t i = 3; i < final && valid; ++i) {
    const char c = buffer[i];
    if (c == ';') {
      valid = ++count < 3;
    } else if (c >= '0' && c <= '9') {
      values[count] = values[count] * 10 + (c - '0');
      valid = values[count] < 100000;
    } else {
      valid = false;
    }
  }
  const bool released = buffer[final] == 'm';
  Drop(buffer, final + 1);
  if (!valid || count != 2) return kSkip;
  mouse = MouseFromButton(values[0], values[1], values[2], released);
  return kMouseReportKey;
}

// 0: nothing decided yet (wait); otherwise the code, or kSkip.
uint16_t DecodeEscape(std::string& buffer, MouseReport& mouse, bool timedOut) {
  if (buffer.size() == 1) {
    if (!timedOut) return 0;
    Drop(buffer, 1);
    return Key::Esc;
  }
  const auto second = static_cast<uint8_t>(buffer[1]);
  if (second == '[') {
    if (buffer.size() >= 3 && buffer[2] == 'M') return DecodeX10Mouse(buffer, mouse, timedOut);
    // A control sequence nobody named: parameters and intermediates up to
    // the final byte, all of it consumed.
    std::size_t i = 2;
    while (i < buffer.size() && static_cast<uint8_t>(buffer[i]) >= 0x20 &&
           static_cast<uint8_t>(buffer[i]) <= 0x3F)
      ++i;
    if (i == buffer.size()) {
      if (!timedOut) return 0;
      Drop(buffer, i);
      return kSkip;
    }
    const auto final = static_cast<uint8_t>(buffer[i]);
    if (buffer[2] == '<' && (final == 'M' || final == 'm')) return DecodeSgrMouse(buffer, mouse, i);
    Drop(buffer, final >= 0x40 && final <= 0x7E ? i + 1 : i);
    return kSkip;
  }
  if (second == 'O') {
    if (buffer.size() == 2) {
      if (!timedOut) return 0;
      Drop(buffer, 2);
      return AltKey('O');
    }
    Drop(buffer, 3);
    return kSkip;
  }
  if (const uint16_t alt = AltKey(second)) {
    Drop(buffer, 2);
    return alt;
  }
  // Esc followed by anything else: the Esc key, and the rest on its own.
  Drop(buffer, 1);
  return Key::Esc;
}

uint16_t DecodeMultibyte(std::string& buffer, bool utf8, bool timedOut) {
  const auto lead = static_cast<uint8_t>(buffer[0]);
  if (lead == kMetaV) {  // no text in UTF-8 (no sequence starts so)
    Drop(buffer, 1);
    return Key::AltV;
  }
  if (!utf8) {
    // An 8-bit locale: taken as ISO 8859-1, which is what most of them extend.
    Drop(buffer, 1);
    return FromUnicode(lead);
  }
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1) {  // a stray continuation byte
    Drop(buffer, 1);
    return kSkip;
  }
  std::size_t have = 1;
  while (have < length && have < buffer.size() &&
         (static_cast<uint8_t>(buffer[have]) & 0xC0) == 0x80)
    ++have;
  if (have < length) {
    if (have == buffer.size() && !timedOut) return 0;
    Drop(buffer, have);  // broken sequence
    return kSkip;
  }
  char32_t u = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) u = (u << 6) | (static_cast<uint8_t>(buffer[i]) & 0x3F);
  Drop(buffer, length);
  if (u == kMetaV) return Key::AltV;
  return FromUnicode(u);
}
}  // namespace

std::vector<KeySequence> MakeKeyTable(CapabilityLookup lookup) {
  std::vector<KeySequence> table;
  auto add = [&table](std::string bytes, uint16_t code) {
    if (bytes.empty()) return;
    for (const auto& k : table)
      if (k.bytes == bytes) return;
    table.push_back({std::move(bytes), code});
  };
  if (lookup)
    for (const auto& cap : kCapabilities)
      if (const char* s = lookup(cap.name)) add(s, cap.code);
  for (const auto& k : kBuiltin) add(k.bytes, k.code);
  return table;
}

KeyDecoder::KeyDecoder(std::vector<KeySequence> table, bool utf8)
    : table_(std::move(table)), utf8_(utf8) {}

void KeyDecoder::Feed(const uint8_t* bytes, std::size_t count) {
  buffer_.append(reinterpret_cast<const char*>(bytes), count);
}

uint16_t KeyDecoder::Next(bool timedOut) {
  while (!buffer_.empty()) {
    // The table first: the longest sequence the buffer begins with, unless
    // the buffer is still the start of a longer one.
    const KeySequence* best = nullptr;
    bool longer = false;
    for (const auto& k : table_) {
      if (k.bytes.size() <= buffer_.size()) {
        if (buffer_.compare(0, k.bytes.size(), k.bytes) == 0 &&
            (!best || k.bytes.size() > best->bytes.size()))
          best = &k;
      } else if (k.bytes.compare(0, buffer_.size(), buffer_) == 0) {
        longer = true;
      }
    }
    if (longer && !timedOut) return 0;
    uint16_t code = 0;
    if (best) {
      Drop(buffer_, best->bytes.size());
      code = best->code;
    } else if (buffer_[0] == kEsc) {
      code = DecodeEscape(buffer_, mouse_, timedOut);
    } else if (static_cast<uint8_t>(buffer_[0]) >= 0x80) {
      code = DecodeMultibyte(buffer_, utf8_, timedOut);
    } else {
      const auto b = static_cast<uint8_t>(buffer_[0]);
      Drop(buffer_, 1);
      // A terminal's Enter is CR, or LF when it translates; Backspace is DEL
      // or Ctrl-H. NUL (Ctrl-Space) is no DOS key: 0 announces an extended one.
      code = b == '\n' ? Key::Enter : b == 0x7F ? Key::Backspace : b == 0 ? kSkip : b;
    }
    if (code == 0) return 0;
    if (code != kSkip) return code;
  }
  return 0;
}
