/*
 * Runs the video, memory and input pickers over short lists of offered numbers and checks what
 * they leave in the field they are given. A ChoiceList starts with its count, and the numbers
 * after it select the names shown. The pickers share one signature, so Pick can drive each of
 * them: it installs a key script, calls the picker on a local field and returns the field's value.
 */
#include "setup/hardware/video_memory_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "setup/base/string_list.h"
#include "setup/pc/keyboard.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/trim.h"

namespace {

using Picker = int16_t* (*)(int16_t*, ChoiceList*);

std::string Row(int row) { return testsupport::TrimRight(testsupport::Row(row)); }

// Keys from a script; the menu's title row and first entry rows as they
// were at the first key.
class FirstScreenKeys : public KeySource {
 public:
  explicit FirstScreenKeys(std::vector<uint16_t> keys) : keys_(std::move(keys)) {}
  KeyPress WaitKey(bool mouse) override {
    // An empty title marks the first key: the menu has been drawn by then and no key has changed
    // it yet.
    if (title.empty()) {
      title = Row(9);
      for (int r = 10; r < 13; ++r) entries.push_back(Row(r));
    }
    return keys_.WaitKey(mouse);
  }
  KeyPress PollKey(bool mouse) override { return WaitKey(mouse); }
  std::string title;
  std::vector<std::string> entries;

 private:
  ScriptedKeys keys_;
};

class PickerTest : public testsupport::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    testsupport::UseMenuColours();
  }

  // Runs picker over offered with field starting at start; returns the field.
  int16_t Pick(Picker picker, ChoiceList* offered, int16_t start, std::vector<uint16_t> script,
               FirstScreenKeys** seen = nullptr) {
    // A member owns the script, so what seen points to can still be read after Pick returns, until
    // the next Pick replaces it.
    keys_ = std::make_unique<FirstScreenKeys>(std::move(script));
    KeyboardSetSource(keys_.get());
    int16_t field = start;
    EXPECT_EQ(picker(&field, offered), &field);
    if (seen) *seen = keys_.get();
    return field;
  }

 private:
  std::unique_ptr<FirstScreenKeys> keys_;
};

TEST_F(PickerTest, EachPickerShowsItsTitleAndNames) {
  // Two numbers are offered, 2 before 1, so the first row must show name 2 and Enter must store 2:
  // the menu follows the list's order, not that of the names.
  ChoiceList two[] = {2, 2, 1};
  struct Case {
    Picker picker;
    const char* title;
    const char* first;
  } cases[] = {
      {PickVideoMode, " Select Video Mode ", "Hercules Graphic Adapter 320x200 2 Color"},
      {PickMemoryMode, " Select Memory Mode ", "Use High Memory if available"},
      {PickInputDevice, " Select Input Device ", "Mouse and Keyboard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    SetUp();
    FirstScreenKeys* seen = nullptr;
    EXPECT_EQ(Pick(c.picker, two, 0, {Key::Enter}, &seen), 2);
    EXPECT_NE(seen->title.find(c.title), std::string::npos);
    EXPECT_NE(seen->entries[0].find(c.first), std::string::npos);
  }
}

TEST_F(PickerTest, StoresTheNumberOnEnterAndKeepsTheValueOnEsc) {
  ChoiceList graf[] = {2, 8, 9};
  struct Case {
    int16_t start;
    std::vector<uint16_t> keys;
    int16_t want;
  } cases[] = {
      {-2, {Key::Down, Key::Enter}, 9},  // the number, not the position
      {-2, {Key::Esc}, -2},
      {9, {Key::Enter}, 9},  // opens on the current value
      {3, {Key::Esc}, 3},    // no longer offered: stays until confirmed
      {3, {Key::Enter}, 8},  // ... and the menu opened on its first entry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.want);
    SetUp();
    EXPECT_EQ(Pick(PickVideoMode, graf, c.start, c.keys), c.want);
  }
}

TEST_F(PickerTest, NoListLeavesTheFieldAlone) {
  // A null list is accepted: the picker still returns the field's address, which Pick checks, and
  // the value stays the same whether Enter or Esc is waiting.
  EXPECT_EQ(Pick(PickMemoryMode, nullptr, 2, {Key::Enter}), 2);
  EXPECT_EQ(Pick(PickInputDevice, nullptr, 1, {Key::Esc}), 1);
}

}  // namespace
