/*
 * Tests the item codes of four lists against the range each list allows and reports what setup
 * would do with a bad one. CheckItemLists takes the lists in kLists that have a line and a value
 * and passes them to CheckList, which splits the value and judges its codes one by one. The
 * main-menu list gets one more test, since setup ends when it yields no choices.
 */
#include "setup/check/check_item_lists.h"

#include <cstring>
#include <string>

#include "setup/base/heap.h"
#include "setup/base/string_list.h"
#include "setup/files/cfg_file.h"
#include "setup/files/cfg_text.h"
#include "setup/startup/program_init.h"

namespace {

struct ItemList {
  const char* key;
  int highest;         // codes run from 1 to highest
  const char* what;    // what a code names
  const char* beyond;  // what setup does with a code it has no name for
};

constexpr ItemList kLists[] = {
    {"MainMenuItemList", 10, "main-menu entry", "is not supported"},
    {"GrafItemList", 9, "video mode", "shows an empty line"},
    {"MemItemList", 2, "memory mode", "shows an empty line"},
    {"InputItemList", 4, "input device", "shows an empty line"},
};

constexpr const char* kBadMainMenu = "ERROR:  Invalid MainMenuItemList field in SETUP.CFG.";

// Reads value's comma-separated items the way start-up splits them.
void CheckList(const CheckContext& context, const ItemList& list, long line,
               const std::string& value) {
  char buffer[kCfgMaxLine + 3];
  std::memcpy(buffer + 2, value.c_str(), value.size() + 1);
  const char* items = StringListSplit(buffer);
  const bool mainMenu = std::strcmp(list.key, "MainMenuItemList") == 0;
  const int count = StringListCount(items);
  bool zero = false;
  for (int i = 1; i <= count; ++i) {
    const char* item = StringListItem(items, i);
    const int code = DecimalValue(item);
    // Only the first 0 is reported, as one already spoils the list. A later 0 falls through to the
    // range test and passes it, being neither negative nor above highest.
    if (code == 0 && !zero) {
      zero = true;
      context.AtLine(line, std::string(list.key) + " entry " + Quoted(item) +
                               " is 0 or no number: " +
                               (mainMenu ? "setup ends with " + Quoted(kBadMainMenu)
                                         : std::string("setup discards the whole list")));
    } else if (code < 0 || code > list.highest) {
      context.AtLine(line, std::string(list.key) + " entry " + std::to_string(code) + " is no " +
                               list.what + " (1 to " + std::to_string(list.highest) + "): setup " +
                               list.beyond);
    }
  }
  if (!mainMenu || zero) return;
  // The program's own builder decides here: a list such as 1,2,3 has no entry above 5 and gives
  // null. A list that does come back is not needed further and has to be freed. After a 0 this is
  // skipped, as setup has ended already.
  ChoiceList* choices = ChoicesFromList(items, 1);
  if (choices) {
    NearFree(choices);
  } else {
    context.AtLine(line, std::string(list.key) +
                             " has no entry above 5, where the sound and "
                             "music entries go: setup ends with " +
                             Quoted(kBadMainMenu));
  }
}

}  // namespace

void CheckItemLists(const CheckContext& context, const KeyLines& keys) {
  for (const ItemList& list : kLists) {
    const auto at = keys.find(list.key);
    std::string value;
    if (at == keys.end() || !SetupValue(context, list.key, &value)) continue;
    CheckList(context, list, at->second, value);
  }
}
