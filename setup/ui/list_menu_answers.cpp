// The list menu's answers while a run is recorded or replayed.
#include <algorithm>

#include "setup/ui/answers.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/list_menu_internal.h"

using namespace list_menu_detail;

std::vector<std::string> MenuEntryTexts(const ListMenu* menu) {
  std::vector<std::string> texts;
  if (CurrentAnswersMode() == AnswersMode::Off) return texts;
  for (int p = 1; p <= menu->count; ++p) {
    const char* text = EntryText(menu, p);
    texts.emplace_back(text ? text : "");
  }
  return texts;
}

MenuKeyResult MenuReplayedResult(ListMenu* menu, const std::vector<std::string>& texts) {
  if (CurrentAnswersMode() != AnswersMode::Replay) return MenuKeyResult::Continue;
  const int position = ReplayedMenuChoice(menu->title, texts);
  if (position < 1 || position > menu->count) return MenuKeyResult::Cancelled;
  const int old = menu->current;
  menu->current = static_cast<int16_t>(position);
  if (position < menu->first || position >= menu->first + menu->visible) {
    menu->first = static_cast<int16_t>(std::min(position, LastFirst(menu)));
    DrawMenuItems(menu);
  } else if (old != position) {
    RedrawMove(menu, old);
  }
  return MenuKeyResult::Chosen;
}

void MenuNoteResult(const ListMenu* menu, const std::vector<std::string>& texts,
                    MenuKeyResult result) {
  NoteMenuChoice(menu->title, texts, result == MenuKeyResult::Chosen ? menu->current : 0);
}
