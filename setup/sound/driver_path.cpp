/*
 * Asks for the path where drivers are, edits it in a one-line field and checks its drive.
 * SelectOtherDriver drives the flow: it clears RetryPath, prompts, checks the drive, and goes
 * round again while a notice has set RetryPath and PickerGoOn is still 1. Those two flags carry
 * the user's decision between the functions, because the editor and the notices return nothing.
 * The editor first asks for a replayed answer and reads the keyboard only when there is none.
 */
#include "setup/sound/driver_path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "setup/dos/dos_files.h"
#include "setup/dos/dos_services.h"
#include "setup/pc/keyboard.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_notice.h"
#include "setup/ui/answers.h"
#include "setup/ui/screen.h"

namespace {

constexpr TextRect kNoticeWindow = {9, 3, 12, 75};
constexpr TextRect kNoticeText = {10, 8, 11, 71};
constexpr int kPromptRow = 10;
constexpr int kFieldRow = 11;
constexpr TextRect kPromptWindow = {9, 9, 12, 68};
constexpr int kFieldMinWidth = 8;

// Tests the whole 16-bit key code, so a code above the ASCII range never passes as a letter. A dot
// is refused as well, though the text already in the field may contain one.
bool Accepted(uint16_t key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
         key == '\\' || key == ':';
}

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The field's cells from column: the end of the text when it is longer than
// the field (a cell kept for the cursor after it), then blanks to the
// field's end; the cursor after the text shown.
void ShowField(int column, int row, int width, const char* buffer) {
  const int length = static_cast<int>(std::strlen(buffer));
  const int shown = std::min(length, width - 1);
  // Skips the head of a long text: with width 8 and 10 characters, 7 are shown starting at buffer
  // + 3, and the cursor goes to column + 7.
  const char* from = buffer + (length - shown);
  SetCursor(column, row);
  // Writes all width cells each time, so nothing of a longer text remains after it is shortened.
  for (int i = 0; i < width; ++i) PutChar(i < shown ? static_cast<uint8_t>(from[i]) : ' ');
  SetCursor(column + shown, row);
}
}  // namespace

void EditPathField(int column, int row, int width, char* buffer, int size, const char* prompt) {
  ShowField(column, row, width, buffer);
  std::string answer;
  // The limit is size - 1 characters, which leaves room for the NUL.
  switch (
      ReplayedFieldAnswer(prompt, static_cast<std::size_t>(size - 1), Accepted, &answer, buffer)) {
    case FieldAnswer::Esc:
      PickerGoOn = 0;
      SetCursor(0, 26);
      return;
    case FieldAnswer::Text:
      // The extra byte is the NUL; the copy relies on the answer keeping to the limit passed
      // above.
      std::memcpy(buffer, answer.c_str(), answer.size() + 1);
      ShowField(column, row, width, buffer);
      SetCursor(0, 26);
      return;
    case FieldAnswer::Keys:
      break;
  }
  // From here on length is the text's length and stays between 0 and size - 1, so buffer[length]
  // is a valid place for the NUL.
  int length = static_cast<int>(std::strlen(buffer));
  for (;;) {
    const uint16_t key = GetKey();
    if (key == Key::Enter) {
      NoteFieldText(prompt, buffer);
      break;
    }
    if (key == Key::Esc) {
      // The edits made so far stay in buffer, so a caller must look at PickerGoOn before using the
      // text.
      NoteFieldEsc(prompt);
      PickerGoOn = 0;
      break;
    }
    if (key == Key::Backspace || key == Key::Delete) {
      length = 0;
    } else if (key == Key::Left) {
      if (length > 0) --length;
    } else if (length < size - 1 && Accepted(key)) {
      buffer[length++] = static_cast<char>(key);
    } else {
      // An ignored key changes nothing, so the redraw is skipped.
      continue;
    }
    buffer[length] = '\0';
    ShowField(column, row, width, buffer);
  }
  SetCursor(0, 26);
}

void PromptDriverPath(char* out, const char* what) {
  char prompt[160];
  // The finished text is also the name under which EditPathField records the answer, so a change
  // of wording changes that name too.
  std::snprintf(prompt, sizeof prompt,
                "Enter the path of %s%s below: ", CardListMode ? "the file " : "", what);
  TextRect window = kPromptWindow;
  OpenWindow(&window);
  const int column = CenterColumn(prompt);
  SetCursor(column, kPromptRow);
  PutString(prompt);
  // The field starts under the prompt and ends inside the frame; a longer
  // path scrolls within it.
  const int width = std::max(kFieldMinWidth, window.right - column);
  // WorkDir can be two characters longer than the field takes.
  const std::size_t length = std::min(std::strlen(WorkDir), std::size_t{kDriverPathSize - 1});
  std::memcpy(out, WorkDir, length);
  out[length] = '\0';
  EditPathField(column, kFieldRow, width, out, kDriverPathSize, prompt);
  CloseWindow(&window);
}

// Only Enter asks for another try; every other key that ends the notice counts as a cancel.
void ShowInvalidPathNotice() {
  ChangeDir(WorkDir);
  const uint16_t key = ShowDriverNotice(
      "The path you have entered is invalid.  Press ENTER to try again or press ESC to return "
      "to the main menu of this program.",
      kNoticeWindow, kNoticeText, 0x4F, true);
  if (key == Key::Enter)
    RetryPath = 1;
  else
    PickerGoOn = 0;
}

void ShowInsertDisksNotice(const char* path) {
  char text[120];
  std::snprintf(text, sizeof text,
                "Insert the disk that contains the other drivers into drive %c.  Press ENTER to "
                "continue...",
                UpperLetter(path[0]));
  // Here only Esc cancels, unlike the invalid-path notice, where only Enter goes on.
  if (ShowDriverNotice(text, kNoticeWindow, kNoticeText, kCurrentAttr, true) == Key::Esc)
    PickerGoOn = 0;
}

// On success the path's drive stays selected, so the caller has to return to WorkDir when it is
// done.
PathDrive CheckPathDrive(const char* path) {
  if (SelectDrive(path[0]) != kDosOk) {
    ShowInvalidPathNotice();
    return PathDrive::Invalid;
  }
  // Either letter case works: "b:" becomes 'B', below 'C', and is a floppy, while "D:" is fixed.
  return UpperLetter(path[0]) < 'C' ? PathDrive::Floppy : PathDrive::Fixed;
}

int SelectOtherDriver(const char* what) {
  if (ActiveDeviceKind == kDeviceKindSound)
    PrevDigitalDriverIndex = DigitalDriverIndex;
  else
    PrevMusicDriverIndex = MusicDriverIndex;
  char path[kDriverPathSize];
  do {
    // Cleared in each round; otherwise one Enter in the invalid-path notice would keep the loop
    // going after a valid path.
    RetryPath = 0;
    PromptDriverPath(path, what);
    if (PickerGoOn != 1) break;
    // Invalid needs no case here, because CheckPathDrive has already shown its notice and set the
    // flags that the loop tests.
    if (CheckPathDrive(path) == PathDrive::Floppy) ShowInsertDisksNotice(path);
  } while (RetryPath == 1 && PickerGoOn == 1);
  ChangeDir(WorkDir);
  return 0;
}
