// The list menu's answers while a run is recorded or replayed.
#include <algorithm>

#include "setup/ui/answers.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/list_menu_internal.h"

using namespace list_menu_detail;

std::vector<std::string> MenuEntryTexts(const ListMenu* menu) {
  std::vector<std::string> texts;
  // Without recording, replay or a front end the texts are not needed, so the list stays empty.
  if (CurrentAnswersMode() == AnswersMode::Off && !CurrentAnswerFrontEnd()) return texts;
  for (int p = 1; p <= menu->count; ++p) {
    const char* text = EntryText(menu, p);
    // An entry without text keeps its place as "", so texts[p - 1] is position p.
    texts.emplace_back(text ? text : "");
  }
  return texts;
}

namespace {
// The front end's answer: the moves it asks for made as keys make them, then
// its choice, recorded.
int FrontEndChoice(ListMenu* menu, const AnswerFrontEnd& front,
                   const std::vector<std::string>& texts) {
  for (;;) {
    const MenuAnswer answer = front.menu(menu->title, texts, menu->current);
    const int before = menu->current;
    if (answer.key == 0) {
      // Noted here because MenuKeyLoop returns a front end's choice without calling
      // MenuNoteResult.
      NoteMenuChoice(menu->title, texts, answer.position);
      // The status line as the keys to that entry would have left it.
      if (menu->helpLines && answer.position >= 1 && answer.position != before)
        ShowItemHelp(menu->helpLines, EntryItem(menu, answer.position));
      return answer.position;
    }
    // The result can be dropped: moves and Ctrl-V give Continue, and the choice comes as a later
    // answer with key 0.
    MenuApplyKey(menu, answer.key, 0);
    if (menu->helpLines && menu->current != before)
      ShowItemHelp(menu->helpLines, EntryItem(menu, menu->current));
  }
}
}  // namespace

MenuKeyResult MenuReplayedResult(ListMenu* menu, const std::vector<std::string>& texts) {
  const AnswerFrontEnd* front = CurrentAnswerFrontEnd();
  if (CurrentAnswersMode() != AnswersMode::Replay && !front) return MenuKeyResult::Continue;
  // A replay goes before the front end when both are there.
  const int position = CurrentAnswersMode() == AnswersMode::Replay
                           ? ReplayedMenuChoice(menu->title, texts)
                           : FrontEndChoice(menu, *front, texts);
  // Position 0 stands for Esc; a position past the list cancels too.
  if (position < 1 || position > menu->count) return MenuKeyResult::Cancelled;
  const int old = menu->current;
  menu->current = static_cast<int16_t>(position);
  // Scrolls when the entry is outside the window: with 25 entries, 10 visible and first 1,
  // position 20 gives first 16. An entry already in view needs two lines redrawn at most.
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
