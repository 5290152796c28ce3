// StringList: a 16-bit count followed by that many NUL-terminated texts back to
// back. ChoiceList: a 16-bit count followed by that many item numbers.
#pragma once

#include <cstdint>
#include <initializer_list>

using ChoiceList = int16_t;  // ChoiceList* points at the count word

uint16_t StringListCount(const char* list);
// Item n (from 1), or null for a null list, n = 0 or n above the count.
char* StringListItem(const char* list, int n);

// A place in a StringList for visiting many items: item n is found from the
// item looked up last when n is not before it, else from the start, so items
// visited in rising order cost one pass over the list together, where
// StringListItem would walk from the start for each.
struct StringListCursor {
  const char* list = nullptr;
  int item = 0;  // the item text is; 0 before the first look-up
  const char* text = nullptr;
};
// Item n as StringListItem gives it, null for a null list, n = 0 or n above
// the count; the cursor then stays where it was.
char* StringListSeek(StringListCursor* cursor, const char* list, int n);

// Turns the comma-separated text after the count word into a StringList.
char* StringListSplit(char* list);
// A new StringList of the given texts (NearAlloc); the program's built-in lists.
char* MakeStringList(std::initializer_list<const char*> texts);
// Entries of a ChoiceList; a null list has none.
int ChoiceCount(const ChoiceList* list);
