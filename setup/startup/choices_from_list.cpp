/*
 * Makes one pass over the texts, writing each value behind a leading count word, and gives the
 * block back to the heap when the list is refused.
 */
#include "setup/base/heap.h"
#include "setup/files/cfg_text.h"
#include "setup/startup/program_init.h"

namespace {
constexpr int16_t kSoundEntry = 4;
constexpr int16_t kMusicEntry = 5;
}  // namespace

ChoiceList* ChoicesFromList(const char* list, int insertSoundAndMusic) {
  const uint16_t texts = StringListCount(list);
  const int count = texts + (insertSoundAndMusic ? 2 : 0);
  auto* choices = static_cast<ChoiceList*>(NearAlloc(static_cast<uint16_t>((count + 1) * 2)));
  choices[0] = static_cast<int16_t>(count);
  int at = 1;
  // Starts true when nothing is to be inserted, which also disarms the check after the loop.
  bool inserted = !insertSoundAndMusic;
  for (int n = 1; n <= texts; ++n) {
    const int16_t value = DecimalValue(StringListItem(list, n));
    // Texts 1, 3, 6 give the words 5, 1, 3, 4, 5, 6.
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
