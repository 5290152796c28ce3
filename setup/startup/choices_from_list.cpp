#include "setup/platform/heap.h"
#include "setup/startup/program_init.h"

namespace {
// The C library's atoi as DOS programs had it: blanks and tabs, a sign, then
// digits up to the first other character, in 16-bit arithmetic.
int16_t DecimalValue(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  uint16_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

constexpr int16_t kSoundEntry = 4;
constexpr int16_t kMusicEntry = 5;
}  // namespace

ChoiceList* ChoicesFromList(const char* list, int insertSoundAndMusic) {
  const uint16_t texts = StringListCount(list);
  const int count = texts + (insertSoundAndMusic ? 2 : 0);
  auto* choices = static_cast<ChoiceList*>(NearAlloc(static_cast<uint16_t>((count + 1) * 2)));
  choices[0] = static_cast<int16_t>(count);
  int at = 1;
  bool inserted = !insertSoundAndMusic;
  for (int n = 1; n <= texts; ++n) {
    const int16_t value = DecimalValue(StringListItem(list, n));
    if (!inserted && value > kMusicEntry) {
      choices[at++] = kSoundEntry;
      choices[at++] = kMusicEntry;
      inserted = true;
    }
    if (value == 0) {
      NearFree(choices);
      return nullptr;
    }
    choices[at++] = value;
  }
  // Without a value above 5 the two counted words would stay unfilled.
  if (!inserted) {
    NearFree(choices);
    return nullptr;
  }
  return choices;
}
