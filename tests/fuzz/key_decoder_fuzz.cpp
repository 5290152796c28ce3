// The key decoder on any bytes a terminal (or a line noise) may send, mouse
// reports among them, fed in pieces of any size. Every byte must be used up
// once the wait for the rest of a sequence is over: a decoder that keeps
// bytes for ever would leave the program waiting on a key that never comes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "setup/terminal/key_decoder.h"

namespace {

// A terminfo entry of an xterm in application cursor mode.
const char* XtermLookup(const char* name) {
  static const struct {
    const char* name;
    const char* bytes;
  } kEntries[] = {
      {"kcuu1", "\x1bOA"},  {"kcud1", "\x1bOB"},  {"kcub1", "\x1bOD"}, {"kcuf1", "\x1bOC"},
      {"khome", "\x1bOH"},  {"kend", "\x1bOF"},   {"kpp", "\x1b[5~"},  {"knp", "\x1b[6~"},
      {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"}, {"kbs", "\x7f"},     {"kf1", "\x1bOP"},
      {"kf10", "\x1b[21~"}, {"kmous", "\x1b[M"},
  };
  for (const auto& e : kEntries)
    if (std::strcmp(e.name, name) == 0) return e.bytes;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte: UTF-8 or not, and the size of the pieces.
  const bool utf8 = (data[0] & 1) != 0;
  const std::size_t piece = 1 + (data[0] >> 1) % 16;
  ++data;
  --size;
  static const std::vector<KeySequence> table = MakeKeyTable(XtermLookup);
  KeyDecoder decoder(table, utf8);
  for (std::size_t at = 0; at < size; at += piece) {
    decoder.Feed(data + at, size - at < piece ? size - at : piece);
    // Keys that are complete come out while more bytes are on the way.
    for (std::size_t i = 0; i <= size && decoder.Next(false) != 0; ++i) {
    }
  }
  for (std::size_t calls = 0; decoder.Pending(); ++calls) {
    if (calls > size + 1) __builtin_trap();  // bytes left that no call takes
    decoder.Next(true);
  }
  return 0;
}
