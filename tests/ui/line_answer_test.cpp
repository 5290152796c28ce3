// What a typed line answers in the line interface: a menu's item by number,
// by name or by a unique beginning, then a key's name; a question's key; an
// entry field's text. A line that fits nothing says why.
#include "setup/ui/line_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/pc/keyboard.h"

namespace {

// Each test feeds typed lines to one of the answering functions and compares the whole answer:
// whether the line fits, the 1-based item position, the key code, the text, or the reason for
// refusal. Position 0 means that no item was chosen, which holds for a key as well as for a
// refusal, so the tests read it together with the other fields. This list is shared by several
// tests and its order matters: "IRQ 10" stands before "IRQ 1", and "Version Two Card" is last so
// that one test can drop it. The last tests cover the steps around an answer, cleaning the raw
// input and wording the keys that are accepted.
const std::vector<std::string> kItems = {
    "Graphics Mode  Not Selected",
    "Memory Mode  Use High Memory",
    "Music (MIDI) Device  Speaker",
    "IRQ 10",
    "IRQ 1",
    "220h (Default)",
    "Version Two Card",
};
// The item that an empty line or "Enter" picks; the position passed in comes back unchanged.
constexpr int kCurrent = 3;

// One typed line and its full expected answer. An accepted line has either a position or a key and
// an empty why; a refused one has 0 for both and the exact message.
struct MenuCase {
  const char* line;
  bool fits;
  int position;
  uint16_t key;
  const char* why;
};

// The order of the attempts shows where two could succeed: "220" is past item 7, so it goes on to
// match the start of "220h (Default)", while "8" starts no item and is refused with the range.
// "F1" is refused because a menu accepts only some keys.
TEST(LineAnswer, AMenuLineIsANumberThenATextThenAKeyName) {
  const MenuCase cases[] = {
      {"", true, kCurrent, 0, ""},
      {"Enter", true, kCurrent, 0, ""},
      {"2", true, 2, 0, ""},
      {"007", true, 7, 0, ""},
      {"  MEMORY mode ", true, 2, 0, ""},
      {"graphics mode  not selected", true, 1, 0, ""},
      {"mus", true, 3, 0, ""},
      // A whole text before a beginning: "IRQ 1" is not the start of "IRQ 10".
      {"irq 1", true, 5, 0, ""},
      {"220H (default)", true, 6, 0, ""},
      {"220h", true, 6, 0, ""},
      // A number past the last item may begin an item's text.
      {"220", true, 6, 0, ""},
      // An item's text before a key's name.
      {"version", true, 7, 0, ""},
      {"esc", true, 0, 0, ""},
      {"Down", true, 0, Key::Down, ""},
      {"pgup", true, 0, Key::PgUp, ""},
      {"irq", false, 0, 0, "\"irq\" could be item 4 or 5: type more of it"},
      {"m", false, 0, 0, "\"m\" could be item 2 or 3: type more of it"},
      {"0", false, 0, 0, "There is no item 0: the items are 1 to 7"},
      {"8", false, 0, 0, "There is no item 8: the items are 1 to 7"},
      {"F1", false, 0, 0, "No item is named \"F1\", nor is it a key here"},
      {"Y", false, 0, 0, "No item is named \"Y\", nor is it a key here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const LineAnswer answer = MenuLineAnswer(c.line, kItems, kCurrent);
    EXPECT_EQ(answer.fits, c.fits);
    EXPECT_EQ(answer.position, c.position);
    EXPECT_EQ(answer.key, c.key);
    EXPECT_EQ(answer.why, c.why);
  }
}

// In the port, IRQ and DMA menus a typed number is the value, never a
// position: "2" in IRQ 2, 5, 7 is IRQ 2, and "5" is IRQ 5.
TEST(LineAnswer, InAMenuOfValuesANumberIsTheValue) {
  // Positions and values differ here on purpose: "5" must give position 2. "1" and "3" are
  // positions that exist but not IRQs in the list, so they must be refused rather than fall back
  // to a position.
  const std::vector<std::string> irqs = {"IRQ 2", "IRQ 5 (Default)", "IRQ 7", "IRQ 10"};
  const std::vector<std::string> dmas = {"DMA Channel 0", "DMA Channel 1 (Default)",
                                         "DMA Channel 3"};
  // Port numbers are compared as hexadecimal text in several spellings: "230", "230h" and "0x230"
  // all find the third item. "3" is refused although there is a third item.
  const std::vector<std::string> ports = {"210h", "220h (Default)", "230h", "2a0h"};
  // COM numbers here equal their positions, so "1" and "3" alone could not tell the two readings
  // apart; the refusal of "5", worded as a port, shows that the value is what counts.
  const std::vector<std::string> coms = {"COM1", "COM2 (Default)", "COM3", "COM4"};
  const std::vector<std::string> lpts = {"LPT1", "LPT2", "LPT3"};
  // The numbers 1 to 3 occur under both LPT and COM, so "2" is ambiguous and needs the name. "4"
  // occurs only as COM4 and therefore finds position 7.
  const std::vector<std::string> printerPorts = {"LPT1", "LPT2", "LPT3", "COM1",
                                                 "COM2", "COM3", "COM4"};
  const struct {
    const std::vector<std::string>* items;
    const char* line;
    int position;  // 0: it does not fit
    const char* why;
  } cases[] = {
      {&irqs, "2", 1, ""},
      {&irqs, "5", 2, ""},
      {&irqs, " 7 ", 3, ""},
      {&irqs, "10", 4, ""},
      {&irqs, "irq 7", 3, ""},
      {&irqs, "IRQ7", 3, ""},
      {&irqs, "IRQ 5 (Default)", 2, ""},
      {&irqs, "1", 0, "There is no IRQ 1 in this menu"},
      {&irqs, "3", 0, "There is no IRQ 3 in this menu"},
      {&irqs, "irq 4", 0, "There is no IRQ 4 in this menu"},
      {&irqs, "", 2, ""},
      {&dmas, "1", 2, ""},
      {&dmas, "0", 1, ""},
      {&dmas, "dma 3", 3, ""},
      {&dmas, "channel 3", 3, ""},
      {&dmas, "2", 0, "There is no DMA channel 2 in this menu"},
      {&ports, "230", 3, ""},
      {&ports, "230h", 3, ""},
      {&ports, "230H", 3, ""},
      {&ports, "0x230", 3, ""},
      {&ports, "2A0", 4, ""},
      {&ports, "3", 0, "There is no port 3 in this menu"},
      {&ports, "240h", 0, "There is no port 240h in this menu"},
      {&coms, "1", 1, ""},
      {&coms, "3", 3, ""},
      {&coms, "com4", 4, ""},
      {&coms, "5", 0, "There is no port 5 in this menu"},
      {&coms, "220h", 0, "There is no port 220h in this menu"},
      {&lpts, "2", 2, ""},
      {&lpts, "lpt3", 3, ""},
      {&lpts, "com1", 0, "There is no COM1 in this menu"},
      {&printerPorts, "2", 0, "\"2\" could be LPT2 or COM2: type its name"},
      {&printerPorts, "4", 7, ""},
      {&printerPorts, "com2", 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " in " + (*c.items)[0]);
    // The current item is 2 for every list, which is what the empty line in the IRQ menu returns.
    const LineAnswer answer = MenuLineAnswer(c.line, *c.items, 2);
    // Fitting can be derived from the position because this table has no lines that name a key;
    // those are checked after the loop.
    EXPECT_EQ(answer.fits, c.position != 0);
    EXPECT_EQ(answer.position, c.position);
    EXPECT_EQ(answer.why, c.why);
  }
  // The keys still work there.
  EXPECT_EQ(MenuLineAnswer("Down", irqs, 1).key, Key::Down);
  // Esc fits and yet has position 0, so a caller can't take 0 alone as a refusal.
  EXPECT_TRUE(MenuLineAnswer("Esc", irqs, 1).fits);
  EXPECT_EQ(MenuLineAnswer("Esc", irqs, 1).position, 0);
}

// One item that is not a value, or values of two kinds, make the menu an ordinary numbered one.
// Addresses, COM and LPT names count as one kind. "Hh" ends like an address but has no hexadecimal
// digit before the h, and an empty menu has no kind.
TEST(LineAnswer, OnlyAMenuWhoseEveryItemIsAValueIsAMenuOfValues) {
  EXPECT_EQ(MenuValueKind({"IRQ 2", "IRQ 5 (Default)"}), MenuValues::Irqs);
  EXPECT_EQ(MenuValueKind({"DMA Channel 0", "DMA Channel 7"}), MenuValues::Dmas);
  EXPECT_EQ(MenuValueKind({"220h", "COM1", "LPT2 (Default)"}), MenuValues::Ports);
  EXPECT_EQ(MenuValueKind({"IRQ 2", "220h"}), MenuValues::None);
  EXPECT_EQ(MenuValueKind(kItems), MenuValues::None);
  EXPECT_EQ(MenuValueKind({"IRQ 2", "IRQ Five"}), MenuValues::None);
  EXPECT_EQ(MenuValueKind({"Hh"}), MenuValues::None);
  EXPECT_EQ(MenuValueKind({}), MenuValues::None);
  // In a numbered menu a number stays a position.
  EXPECT_EQ(MenuLineAnswer("2", {"IRQ 2", "Something else"}, 1).position, 2);
}

// An item's label first, then the beginning of its text, then any word of it.
TEST(LineAnswer, AWordOfAnItemFindsItWhenNoLabelOrBeginningDoes) {
  // "Standard" begins item 3 and is also a word inside item 2, so it shows which search comes
  // first. A word may be given by its beginning, without its punctuation: "640" finds "(640K)".
  // "andard" starts in the middle of a word and finds nothing.
  const std::vector<std::string> memory = {"Use High Memory if available",
                                           "Use Standard Memory (640K) only", "Standard Run"};
  const struct {
    const char* line;
    int position;
    const char* why;
  } cases[] = {
      {"standard memory", 2, ""},
      {"(640k)", 2, ""},
      {"640", 2, ""},
      {"high", 1, ""},
      // A beginning comes before a word.
      {"standard", 3, ""},
      {"use", 0, "\"use\" could be item 1 or 2: type more of it"},
      {"memory", 0, "\"memory\" could be item 1 or 2: type more of it"},
      {"andard", 0, "No item is named \"andard\", nor is it a key here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const LineAnswer answer = MenuLineAnswer(c.line, memory, 1);
    EXPECT_EQ(answer.position, c.position);
    EXPECT_EQ(answer.why, c.why);
  }
  // A label before a word of another item's text.
  const LineAnswer sound = MenuLineAnswer(
      "sound", {"Music (MIDI) Device  Sound Card", "Sound (Digital) Device  None"}, 1);
  // "Sound" is also a word in the first item's text, "Sound Card", but it begins the second item's
  // label, and that wins without being called ambiguous.
  EXPECT_EQ(sound.position, 2);
}

// The request comes back as a flag with no position, so the caller must look at it separately. In
// the second menu "list" begins "Listed Card", and the item takes precedence over the request.
TEST(LineAnswer, ListAsksForTheWholeMenuWhereNoItemHasThatName) {
  const LineAnswer answer = MenuLineAnswer("LIST", kItems, 1);
  EXPECT_TRUE(answer.fits);
  EXPECT_TRUE(answer.list);
  EXPECT_EQ(answer.position, 0);
  EXPECT_FALSE(MenuLineAnswer("list", {"Listed Card", "Other"}, 1).list);
}

TEST(LineAnswer, VersionIsTheNoticeWhereNoItemHasThatName) {
  // Without its last item the list has nothing that begins with "version"; with it, the same word
  // would choose item 7, as in the first test.
  const std::vector<std::string> items(kItems.begin(), kItems.end() - 1);
  const LineAnswer answer = MenuLineAnswer("VERSION", items, 1);
  EXPECT_TRUE(answer.fits);
  EXPECT_EQ(answer.key, Key::CtrlV);
}

// The current position is 0 because there is nothing to point at. Even the empty line and "Enter",
// which elsewhere take the current item, are refused.
TEST(LineAnswer, AnEmptyMenuTakesEscOnly) {
  for (const char* line : {"", "1", "Enter", "Down"}) {
    SCOPED_TRACE(line);
    const LineAnswer answer = MenuLineAnswer(line, {}, 0);
    EXPECT_FALSE(answer.fits);
    EXPECT_EQ(answer.why, "The menu has no items: only Esc answers it");
  }
  EXPECT_TRUE(MenuLineAnswer("Esc", {}, 0).fits);
}

// Case is ignored in matching, but the key returned is the one in the accepted list: "Y" against
// 'y' gives 'y'. An empty list accepts any key, and a letter then comes back in upper case, so "q"
// gives 'Q'. The empty line counts as Enter and is refused where Enter is not accepted.
TEST(LineAnswer, AQuestionTakesASingleCharacterOrAKeyName) {
  const struct {
    std::initializer_list<uint16_t> keys;
    const char* line;
    bool fits;
    uint16_t key;
    const char* why;
  } cases[] = {
      {{'Y', 'N'}, "y", true, 'Y', ""},
      {{'Y', 'N'}, " N ", true, 'N', ""},
      {{'Y', 'N'}, "", false, 0, "The key Enter does not answer this"},
      {{'Y', 'N'}, "yes", false, 0, "\"yes\" is no key's name"},
      {{'y', 'n'}, "Y", true, 'y', ""},
      {{Key::Enter}, "", true, Key::Enter, ""},
      {{Key::Enter}, "ENTER", true, Key::Enter, ""},
      {{Key::Enter}, "Esc", false, 0, "The key Esc does not answer this"},
      {{Key::Enter, Key::Esc}, "esc", true, Key::Esc, ""},
      {{}, "q", true, 'Q', ""},
      {{}, "", true, Key::Enter, ""},
      {{}, "7", true, '7', ""},
      {{}, "F2", true, static_cast<uint16_t>(Key::F1 + 0x100), ""},
      {{}, "Space", true, ' ', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const LineAnswer answer = KeyLineAnswer(c.line, c.keys);
    EXPECT_EQ(answer.fits, c.fits);
    EXPECT_EQ(answer.key, c.key);
    EXPECT_EQ(answer.why, c.why);
  }
}

// The filter handed to the field, asked about characters of the typed text. It has no space or
// asterisk, which is what the two refused-character cases rely on.
bool PathCharacter(uint16_t key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
         key == '\\' || key == ':';
}

// Outer spaces are trimmed before the text is checked, but an inner one is refused. The limit of
// 10 is inclusive: "C:\\0123456" is 10 characters and fits, one digit more does not. The text
// already held has 11 characters and is still returned by an empty line, so the limit applies to
// newly typed text. A single letter such as "E" is text, not a key.
TEST(LineAnswer, AFieldTakesItsTextOrKeepsWhatItHolds) {
  const struct {
    const char* line;
    bool fits;
    uint16_t key;
    const char* text;
    const char* why;
  } cases[] = {
      {"", true, Key::Enter, "C:\\TIDEPOOL", ""},
      {"enter", true, Key::Enter, "C:\\TIDEPOOL", ""},
      {"  d:\\games ", true, Key::Enter, "d:\\games", ""},
      {"E", true, Key::Enter, "E", ""},
      {"C:\\0123456", true, Key::Enter, "C:\\0123456", ""},
      {"Esc", true, Key::Esc, "", ""},
      {"C:\\A*", false, 0, "", "The field does not take the character \"*\""},
      {"C:\\A B", false, 0, "", "The field does not take the character \" \""},
      {"C:\\01234567", false, 0, "", "The field takes up to 10 characters, not 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const LineAnswer answer = FieldLineAnswer(c.line, "C:\\TIDEPOOL", 10, PathCharacter);
    EXPECT_EQ(answer.fits, c.fits);
    EXPECT_EQ(answer.key, c.key);
    EXPECT_EQ(answer.text, c.text);
    EXPECT_EQ(answer.why, c.why);
  }
}

// A sequence is named only when it is the whole line. Two arrows in a row are not a key, so each
// escape byte becomes "?" and the rest stays: "?[A?[A". A tab is kept, while DEL and the control
// byte 3 are replaced.
TEST(LineAnswer, KeysSentByATerminalAreNamedAndOtherControlsMadePlain) {
  const struct {
    const char* raw;
    const char* line;
  } cases[] = {
      {"\x1b", "Esc"},     {"\x1b[A", "Up"},       {"\x1bOB", "Down"},
      {"\x1b[5~", "PgUp"}, {"\x1b[6~", "PgDn"},    {"\x1b[H", "Home"},
      {"\x1b[F", "End"},   {"abc", "abc"},         {"\x1b[A\x1b[A", "?[A?[A"},
      {"a\tb", "a\tb"},    {"x\x7fy\x03", "x?y?"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedLine(c.raw), c.line) << c.line;
  // The names produced must be ones the answering functions understand; here a raw arrow goes
  // through both steps and ends as a key code.
  EXPECT_EQ(MenuLineAnswer(TypedLine("\x1b[B"), kItems, 1).key, Key::Down);
  EXPECT_TRUE(KeyLineAnswer(TypedLine("\x1b"), {Key::Enter, Key::Esc}).fits);
}

// Letters that differ only in case are one key, listed where it first occurs. An empty list reads
// "any key", in line with how a question treats an empty list.
TEST(LineAnswer, KeysAreNamedOnceEach) {
  EXPECT_EQ(KeysWords({'Y', 'N', 'y', 'n'}), "Y or N");
  EXPECT_EQ(KeysWords({Key::Enter, Key::Esc}), "Enter or Esc");
  EXPECT_EQ(KeysWords({'Q', 'R', Key::Esc}), "Q, R or Esc");
  EXPECT_EQ(KeysWords({}), "any key");
}

}  // namespace
