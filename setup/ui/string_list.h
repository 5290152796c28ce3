// StringList: a 16-bit count followed by that many NUL-terminated texts back to
// back. ChoiceList: a 16-bit count followed by that many item numbers.
#pragma once

#include <cstdint>
#include <initializer_list>

using ChoiceList = int16_t;  // ChoiceList* points at the count word

uint16_t StringListCount(const char* list);
void SetStringListCount(char* list, uint16_t count);
// Item n (from 1), or null for a null list, n = 0 or n above the count.
char* StringListItem(const char* list, int n);
// Turns the comma-separated text after the count word into a StringList.
char* StringListSplit(char* list);
// A new StringList of the given texts (NearAlloc); the program's built-in lists.
char* MakeStringList(std::initializer_list<const char*> texts);
// Entries of a ChoiceList; a null list has none.
int ChoiceCount(const ChoiceList* list);
