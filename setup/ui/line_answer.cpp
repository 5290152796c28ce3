/*
 * Turns a whole typed line into the answer to a menu, a key question or an entry field. TypedLine
 * gives a line that is just a cursor key's escape sequence that key's name, which the three
 * LineAnswer functions understand like a typed word. Each of them returns either a fit, with a
 * position, key or text, or a misfit whose why tells the user what was wrong. Nothing is kept
 * between calls.
 */
#include "setup/ui/line_answer.h"

#include "setup/pc/keyboard.h"
#include "setup/ui/answer_text.h"

namespace {
constexpr char kVersionWord[] = "version";

LineAnswer Fits(int position, uint16_t key) {
  LineAnswer answer;
  answer.fits = true;
  answer.position = position;
  answer.key = key;
  return answer;
}

LineAnswer Misfit(std::string why) {
  LineAnswer answer;
  answer.why = std::move(why);
  return answer;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool AllDigits(const std::string& text) {
  // At most six digits, so std::stoi in MenuLineAnswer cannot overflow: "999999" is a number,
  // "1000000" is looked up as a name.
  if (text.empty() || text.size() > 6) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The positions whose text or label is wanted, or failing that begins with it.
std::vector<int> ItemsNamed(const std::string& wanted, const std::vector<std::string>& items) {
  // wanted must come folded already and not empty, since every text begins with an empty one.
  // Exact matches outrank beginnings: with "Port" and "Port 2", "port" gives only 1, while "po"
  // gives 1 and 2.
  std::vector<int> same;
  std::vector<int> begun;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string whole = FoldedText(items[i]);
    const std::string label = FoldedText(LabelOf(items[i]));
    const int position = static_cast<int>(i + 1);
    if (whole == wanted || label == wanted)
      same.push_back(position);
    else if (StartsWith(whole, wanted) || StartsWith(label, wanted))
      begun.push_back(position);
  }
  return same.empty() ? begun : same;
}

bool IsMove(uint16_t key) {
  return key == Key::Up || key == Key::Down || key == Key::Home || key == Key::End ||
         key == Key::PgUp || key == Key::PgDn;
}

bool Takes(std::initializer_list<uint16_t> keys, uint16_t key) {
  if (keys.size() == 0) return key != 0;
  for (uint16_t k : keys)
    if (k == key) return true;
  return false;
}
}  // namespace

std::string TypedLine(const std::string& raw) {
  struct Sent {
    const char* bytes;
    const char* name;
  };
  static constexpr Sent kSent[] = {
      {"\x1b", "Esc"},     {"\x1b[A", "Up"},   {"\x1bOA", "Up"},   {"\x1b[B", "Down"},
      {"\x1bOB", "Down"},  {"\x1b[H", "Home"}, {"\x1bOH", "Home"}, {"\x1b[1~", "Home"},
      {"\x1b[F", "End"},   {"\x1bOF", "End"},  {"\x1b[4~", "End"}, {"\x1b[5~", "PgUp"},
      {"\x1b[6~", "PgDn"},
  };
  // Only a line that is one sequence from end to end is translated; within other text the escape
  // byte becomes "?" below.
  for (const auto& s : kSent)
    if (raw == s.bytes) return s.name;
  std::string line = raw;
  // Tabs stay. Without the cast, bytes from 0x80 up would be negative where char is signed and
  // would be replaced too.
  for (char& c : line)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = '?';
  return line;
}

LineAnswer MenuLineAnswer(const std::string& line, const std::vector<std::string>& items,
                          int current) {
  const std::string wanted = FoldedText(line);
  const int count = static_cast<int>(items.size());
  if (count < 1) {
    if (!wanted.empty() && KeyOfName(WithoutDefault(line)) == Key::Esc) return Fits(0, 0);
    return Misfit("The menu has no items: only Esc answers it");
  }
  // An empty line takes the current item, as the word Enter does further down.
  if (wanted.empty()) return Fits(current, 0);
  const bool number = AllDigits(wanted);
  // A number within the list is a position before it is a name. One beyond it may still name an
  // item: among three items, "12" picks "1200 baud" if that is the only match, and otherwise the
  // message gives the range.
  if (number) {
    const int n = std::stoi(wanted);
    if (n >= 1 && n <= count) return Fits(n, 0);
  }
  const std::vector<int> named = ItemsNamed(wanted, items);
  if (number && named.empty())
    return Misfit("There is no item " + wanted + ": the items are 1 to " + std::to_string(count));
  if (named.size() == 1) return Fits(named[0], 0);
  if (named.size() > 1) {
    std::string which;
    for (std::size_t i = 0; i < named.size(); ++i)
      which += (i == 0 ? "" : i + 1 == named.size() ? " or " : ", ") + std::to_string(named[i]);
    return Misfit(Quoted(WithoutDefault(line)) + " could be item " + which + ": type more of it");
  }
  // Items were looked up first, so an item named "Version" or "Home" is chosen by its name and the
  // word's other meaning applies only when no item matches.
  if (wanted == kVersionWord) return Fits(0, Key::CtrlV);
  const uint16_t key = KeyOfName(WithoutDefault(line));
  if (key == Key::Enter) return Fits(current, 0);
  if (key == Key::Esc) return Fits(0, 0);
  if (IsMove(key)) return Fits(0, key);
  return Misfit("No item is named " + Quoted(WithoutDefault(line)) + ", nor is it a key here");
}

LineAnswer KeyLineAnswer(const std::string& line, std::initializer_list<uint16_t> keys) {
  const std::string typed = WithoutDefault(line);
  // An empty line counts as Enter.
  uint16_t key = Key::Enter;
  if (typed.size() == 1) {
    const char c = typed[0];
    key = static_cast<uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (c == ' ') key = ' ';
  } else if (!typed.empty()) {
    key = KeyOfName(typed);
    if (key == 0) return Misfit(Quoted(typed) + " is no key's name");
  }
  // The capital goes first. Where only "y" (0x79) is taken, a typed "y" has become 0x59, fails
  // here, and passes below after 0x20 is added back.
  if (Takes(keys, key)) return Fits(0, key);
  // A letter the question takes in lower case only.
  const auto lower = static_cast<uint16_t>(key + ('a' - 'A'));
  if (key >= 'A' && key <= 'Z' && Takes(keys, lower)) return Fits(0, lower);
  return Misfit("The key " + KeyName(key) + " does not answer this");
}

LineAnswer FieldLineAnswer(const std::string& line, const std::string& shown, std::size_t maxLength,
                           bool (*accepted)(uint16_t)) {
  // Only outer blanks and tabs go; letter case and a trailing "(Default)" stay, because this is
  // the field's own text.
  std::string typed = line;
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.pop_back();
  while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.erase(0, 1);
  const uint16_t key = KeyOfName(typed);
  // Key names count only when longer than one character, so a single character is always text.
  if (typed.size() > 1 && key == Key::Esc) return Fits(0, Key::Esc);
  LineAnswer answer = Fits(0, Key::Enter);
  // Enter hands back the shown text as it is, without the length and character checks that typed
  // text goes through.
  if (typed.empty() || (typed.size() > 1 && key == Key::Enter)) {
    answer.text = shown;
    return answer;
  }
  if (typed.size() > maxLength)
    return Misfit("The field takes up to " + std::to_string(maxLength) + " characters, not " +
                  std::to_string(typed.size()));
  for (char c : typed)
    if (!accepted(static_cast<uint8_t>(c)))
      return Misfit(std::string("The field does not take the character ") + Quoted({c}));
  answer.text = typed;
  return answer;
}

std::string KeysWords(std::initializer_list<uint16_t> keys) {
  if (keys.size() == 0) return "any key";
  std::vector<std::string> names;
  for (uint16_t k : keys) {
    const std::string name = KeyName(k);
    // Keys that share a name are listed once. Three names come out as "A, B or C".
    bool seen = false;
    for (const auto& n : names) seen = seen || n == name;
    if (!seen) names.push_back(name);
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return out;
}
