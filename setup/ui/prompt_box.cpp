#include "setup/ui/prompt_box.h"

#include <initializer_list>

#include "setup/base/module_state.h"
#include "setup/pc/keyboard.h"
#include "setup/ui/answers.h"
#include "setup/ui/screen.h"

PromptBoxState promptBoxState;
TextRect& PromptRect = promptBoxState.PromptRect;
void (*NoticeEscapeRoutine)() = nullptr;

void ResetPromptBoxState() {
  promptBoxState = {};
  NoticeEscapeRoutine = nullptr;
}
const ModuleReset kReset(ResetPromptBoxState);

namespace {
constexpr int kLine1Row = 20;
constexpr int kLine2Row = 21;

void SetForeground(int colour) { TextAttr = static_cast<uint16_t>((TextAttr & 0xFFF0) | colour); }

// Centred on the screen, not in the box: a long line runs over the frame.
// Only the row itself is kept.
void PutCentredLine(const char* text, int row) {
  if (!text) return;
  SetCursor(CenterColumn(text), row);
  for (; *text && CursorColumn < 80; ++text) PutChar(static_cast<uint8_t>(*text));
}

// The box with its two lines until one of keys (any key when none).
uint16_t AskInBox(const char* line1, const char* line2, int attr,
                  std::initializer_list<uint16_t> keys) {
  const int16_t savedRow = CursorRow;
  const int16_t savedColumn = CursorColumn;
  const uint16_t savedAttr = TextAttr;

  TextAttr = static_cast<uint16_t>(attr);
  OpenWindow(&PromptRect);
  SetForeground(14);
  PutCentredLine(line1, kLine1Row);
  SetForeground(15);
  PutCentredLine(line2, kLine2Row);
  SetCursor(0, 25);

  const uint16_t key = AskKey(line1, line2, keys, GetKey);

  CloseWindow(&PromptRect);
  TextAttr = savedAttr;
  SetCursor(savedColumn, savedRow);
  return key;
}
}  // namespace

uint16_t PromptBox(const char* line1, const char* line2, int attr) {
  return AskInBox(line1, line2, attr, {});
}

void ShowNotice(const char* line1, const char* line2, int attr) {
  for (;;) {
    const uint16_t key = AskInBox(line1, line2, attr, {Key::Enter, Key::Esc});
    if (key == Key::Esc && NoticeEscapeRoutine) NoticeEscapeRoutine();
    if (key == Key::Enter) return;
  }
}
