/*
 * Reads, walks and builds packed lists of texts. The count is copied with memcpy, so the block
 * needs no 16-bit alignment, and no offsets are stored, so reaching an item means stepping over
 * the texts before it.
 */
#include "setup/base/string_list.h"

#include <cstring>

#include "setup/base/heap.h"

uint16_t StringListCount(const char* list) {
  uint16_t count;
  std::memcpy(&count, list, 2);
  return count;
}

namespace {

void SetStringListCount(char* list, uint16_t count) { std::memcpy(list, &count, 2); }

}  // namespace

char* StringListItem(const char* list, int n) {
  if (!list || n <= 0 || n > StringListCount(list)) return nullptr;
  const char* p = list + 2;
  for (int i = 1; i < n; ++i) p += std::strlen(p) + 1;
  return const_cast<char*>(p);
}

char* StringListSeek(StringListCursor* cursor, const char* list, int n) {
  if (!list || n <= 0 || n > StringListCount(list)) return nullptr;
  // Another list, an unused cursor or a step backwards starts again at item 1; a list is known by
  // its address alone.
  if (cursor->list != list || cursor->item < 1 || n < cursor->item) {
    cursor->list = list;
    cursor->item = 1;
    cursor->text = list + 2;
  }
  for (; cursor->item < n; ++cursor->item) cursor->text += std::strlen(cursor->text) + 1;
  return const_cast<char*>(cursor->text);
}

char* StringListSplit(char* list) {
  uint16_t count = 1;
  // Only commas raise the count, so "A,,B" gives 3 items with an empty second one, and an empty
  // text gives 1.
  for (char* p = list + 2; *p; ++p) {
    if (*p == ',') {
      *p = '\0';
      ++count;
    }
  }
  SetStringListCount(list, count);
  return list;
}

char* MakeStringList(std::initializer_list<const char*> texts) {
  size_t size = 2;
  for (const char* t : texts) size += std::strlen(t) + 1;
  char* list = static_cast<char*>(NearAlloc(static_cast<uint16_t>(size)));
  SetStringListCount(list, static_cast<uint16_t>(texts.size()));
  char* p = list + 2;
  for (const char* t : texts) {
    const size_t n = std::strlen(t) + 1;
    std::memcpy(p, t, n);
    p += n;
  }
  return list;
}

int ChoiceCount(const ChoiceList* list) { return list ? list[0] : 0; }
