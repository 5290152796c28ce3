#include "setup/install/destination_field.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "setup/install/install_screen.h"
#include "setup/install/install_state.h"
#include "setup/pc/keyboard.h"
#include "setup/ui/answers.h"
#include "setup/ui/prompt_box.h"
#include "setup/ui/screen.h"

namespace {
constexpr uint16_t kFieldAttr = 0x3F;

bool Accepted(uint16_t key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
         key == '\\' || key == ':';
}

// The exit question of the main menu; staying brings the field back as it was.
void AskExit() {
  // With no routine set, Esc leaves the field as it is.
  if (NoticeEscapeRoutine) NoticeEscapeRoutine();
}

void WriteAt(FieldPosition at, const char* text) {
  SetCursor(at.column, at.row);
  PutString(text);
}

void EraseAt(FieldPosition at, const char* text) {
  SetCursor(at.column, at.row);
  EraseString(text);
}

// A replay's answer in place of the keys: false when the keys are to be read.
bool ReplayedDestination(char* buffer, const char* initial, FieldPosition position,
                         const char* prompt) {
  for (;;) {
    std::string text;
    switch (ReplayedFieldAnswer(prompt, kDestinationFieldMax, Accepted, &text, initial)) {
      case FieldAnswer::Keys:
        return false;
      case FieldAnswer::Esc:
        AskExit();
        break;
      case FieldAnswer::Text:
        EraseAt(position, initial);
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        WriteAt(position, buffer);
        HideCursor();
        return true;
    }
  }
}

// The field's old text erased and the default shown highlighted in its place.
void ShowDefault(const char* buffer, const char* initial, FieldPosition position) {
  TextAttr = kFieldAttr;
  EraseAt(position, buffer);
  TextAttr = HighlightAttr;
  WriteAt(position, initial);
  TextAttr = kFieldAttr;
  HideCursor();
}

// How far the field is: the characters in buffer (-1 while the default is on
// show), and whether Enter has ended it.
struct FieldEdit {
  int length = -1;
  bool done = false;
};

// The keys while the default is on show: Enter takes it, Backspace or Delete
// clears it, an accepted character replaces it.
FieldEdit ReadFirstKey(char* buffer, const char* initial, FieldPosition position,
                       const char* prompt) {
  FieldEdit edit;
  while (edit.length < 0 && InstallContinue == 1) {
    const uint16_t key = GetKey();
    if (key == Key::Backspace || key == Key::Delete) {
      EraseAt(position, initial);
      edit.length = 0;
    } else if (key == Key::Enter) {
      std::strcpy(buffer, initial);
      NoteFieldText(prompt, buffer);
      WriteAt(position, buffer);
      edit.length = static_cast<int>(std::strlen(buffer));
      edit.done = true;
    } else if (key == Key::Esc) {
      NoteFieldEsc(prompt);
      AskExit();
    } else if (Accepted(key)) {
      EraseAt(position, initial);
      SetCursor(position.column, position.row);
      PutChar(key);
      buffer[0] = static_cast<char>(key);
      edit.length = 1;
    }
  }
  return edit;
}

// The keys after the default is gone, up to Enter: Backspace takes back the
// last character, accepted ones are added while the field has room.
void ReadTypedText(char* buffer, FieldPosition position, const char* prompt, FieldEdit* edit) {
  int& n = edit->length;
  while (!edit->done && n >= 0 && InstallContinue == 1) {
    SetCursor(position.column + n, position.row);
    const uint16_t key = GetKey();
    if (key == Key::Backspace) {
      if (n > 0) {
        --n;
        SetCursor(position.column + n, position.row);
        PutChar(' ');
      }
    } else if (key == Key::Esc) {
      NoteFieldEsc(prompt);
      AskExit();
    } else if (key == Key::Enter) {
      buffer[n] = '\0';
      NoteFieldText(prompt, buffer);
      edit->done = true;
    } else if (Accepted(key) && n < kDestinationFieldMax) {
      buffer[n] = static_cast<char>(key);
      SetCursor(position.column + n, position.row);
      PutChar(key);
      ++n;
    }
  }
}
}  // namespace

char* EditDestinationField(char* buffer, const char* initialText, FieldPosition position,
                           const char* prompt) {
  // The default is what Enter takes, so it is cut to what the field can hold.
  char initial[kDestinationFieldMax + 1];
  std::strncpy(initial, initialText, kDestinationFieldMax);
  initial[kDestinationFieldMax] = '\0';

  ShowDefault(buffer, initial, position);
  if (ReplayedDestination(buffer, initial, position, prompt)) return buffer;
  FieldEdit edit = ReadFirstKey(buffer, initial, position, prompt);
  ReadTypedText(buffer, position, prompt, &edit);
  buffer[edit.length < 0 ? 0 : edit.length] = '\0';
  HideCursor();
  return buffer;
}
