/*
 * Interprets one typed line as the answer to a menu, a question or a field, reading and printing
 * nothing itself and keeping no state between calls. TypedLine first turns the bytes a terminal
 * sends for Esc and the cursor keys into key names, so that the three answer functions deal in
 * names only. Each of them returns a LineAnswer that either fits, with a position, key or text, or
 * carries the reason why not. The order of the tests in MenuLineAnswer settles what an ambiguous
 * line means.
 */
#include "setup/ui/line_answer.h"

#include <cstdio>
#include <utility>

#include "setup/pc/keyboard.h"
#include "setup/ui/answer_text.h"

namespace {
constexpr char kVersionWord[] = "version";
constexpr char kListWord[] = "list";

// For a menu, a key of 0 means that position counts, and position 0 is then Esc; any other key is
// one for the menu to apply.
LineAnswer Fits(int position, uint16_t key) {
  LineAnswer answer;
  answer.fits = true;
  answer.position = position;
  answer.key = key;
  return answer;
}

// Returns a reason for the caller to show; unlike the routine of the same name in answers.cpp it
// does not end the program.
LineAnswer Misfit(std::string why) {
  LineAnswer answer;
  answer.why = std::move(why);
  return answer;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool AllDigits(const std::string& text) {
  // Six digits at most keep the later std::stoi within the range of an int.
  if (text.empty() || text.size() > 6) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool Alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether a word of text (after a blank or a sign) begins with start.
bool AWordBegins(const std::string& text, const std::string& start) {
  // Starts at 1 because the beginning of the text is StartsWith's business. In "big laser",
  // "laser" is found at 4, after a blank, but "aser" is not, as a letter stands before it.
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!Alphanumeric(text[i - 1]) && text.compare(i, start.size(), start) == 0) return true;
  return false;
}

// The positions whose text or label is wanted, or failing that begins with
// it, or failing that has a word that begins with it.
std::vector<int> ItemsNamed(const std::string& wanted, const std::vector<std::string>& items) {
  // The best class of match that has any items is returned alone, so an exact name is not made
  // ambiguous by longer ones that begin with it. The caller passes wanted folded and not empty; an
  // empty one would fit every item.
  std::vector<int> same;
  std::vector<int> begun;
  std::vector<int> worded;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string whole = FoldedText(items[i]);
    const std::string label = FoldedText(LabelOf(items[i]));
    const int position = static_cast<int>(i + 1);
    if (whole == wanted || label == wanted)
      same.push_back(position);
    else if (StartsWith(whole, wanted) || StartsWith(label, wanted))
      begun.push_back(position);
    else if (AWordBegins(whole, wanted))
      worded.push_back(position);
  }
  if (!same.empty()) return same;
  return begun.empty() ? worded : begun;
}

// A value of a menu of values: an I/O address ('a'), a COM ('c') or LPT
// ('l') port, an IRQ ('i') or a DMA channel ('d'), and its number.
struct Value {
  char kind = 0;
  long number = -1;
  // Kind and number both count, so COM1 and LPT1 are different values.
  bool operator==(const Value&) const = default;
};

bool ReadNumber(const std::string& text, int base, long* number) {
  // Six digits fit a long in either base. Hexadecimal letters are taken in lower case only, so the
  // text must be folded first, and *number is written only on success.
  if (text.empty() || text.size() > 6) return false;
  long n = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return false;
    n = n * base + digit;
  }
  *number = n;
  return true;
}

// What an item text (folded) is as a value; kind 0 when it is none.
Value ValueOfItem(const std::string& item) {
  const std::string text = FoldedText(item);
  long n = 0;
  if (StartsWith(text, "irq ") && ReadNumber(text.substr(4), 10, &n)) return {'i', n};
  if (StartsWith(text, "dma channel ") && ReadNumber(text.substr(12), 10, &n)) return {'d', n};
  // COM and LPT numbers are read in base 16 like addresses, so that one typed number can be
  // compared with all three kinds; ValueText prints them in hexadecimal again.
  if (StartsWith(text, "com") && ReadNumber(text.substr(3), 16, &n)) return {'c', n};
  if (StartsWith(text, "lpt") && ReadNumber(text.substr(3), 16, &n)) return {'l', n};
  // An address is digits with a closing h: "330h" becomes kind 'a' with the number 0x330.
  if (text.size() > 1 && text.back() == 'h' && ReadNumber(text.substr(0, text.size() - 1), 16, &n))
    return {'a', n};
  return {};
}

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// The values a typed line (folded) may mean in a menu of kind: none when it
// names no value.
std::vector<Value> TypedValues(const std::string& typed, MenuValues kind) {
  // Without blanks "irq 5" and "irq5" are the same.
  std::string text = WithoutBlanks(typed);
  long n = 0;
  // Strips word from the front of text if it is there and otherwise leaves text alone, so an
  // optional word can be tried without looking at the result.
  const auto after = [&](const char* word) {
    if (!StartsWith(text, word)) return false;
    text.erase(0, std::string(word).size());
    return true;
  };
  switch (kind) {
    case MenuValues::Irqs:
      after("irq");
      if (ReadNumber(text, 10, &n)) return {{'i', n}};
      return {};
    case MenuValues::Dmas:
      // The longest form goes first: taking "dma" off "dmachannel1" would leave "channel1", which
      // is no number.
      if (!after("dmachannel") && !after("dma")) after("channel");
      if (ReadNumber(text, 10, &n)) return {{'d', n}};
      return {};
    case MenuValues::Ports:
      // Once one of these words is found a number has to follow. "com" alone yields no value, and
      // the menu then tries it as the beginning of an item's name.
      for (const auto& [word, letter] : {std::pair{"com", 'c'}, {"lpt", 'l'}, {"0x", 'a'}})
        if (after(word)) {
          if (ReadNumber(text, 16, &n)) return {{letter, n}};
          return {};
        }
      if (!text.empty() && text.back() == 'h') {
        text.pop_back();
        if (ReadNumber(text, 16, &n)) return {{'a', n}};
        return {};
      }
      // A bare number does not say which kind is meant, so "1" stands for address 1h, COM1 and
      // LPT1, and the menu's items decide between them.
      if (ReadNumber(text, 16, &n)) return {{'a', n}, {'c', n}, {'l', n}};
      return {};
    case MenuValues::None:
      break;
  }
  return {};
}

std::string ValueText(const Value& v) {
  // Room for the longest case: "DMA channel " and six digits make 18 characters and the closing
  // null.
  char text[24];
  switch (v.kind) {
    case 'i':
      std::snprintf(text, sizeof text, "IRQ %ld", v.number);
      break;
    case 'd':
      std::snprintf(text, sizeof text, "DMA channel %ld", v.number);
      break;
    case 'c':
      std::snprintf(text, sizeof text, "COM%lx", v.number);
      break;
    case 'l':
      std::snprintf(text, sizeof text, "LPT%lx", v.number);
      break;
    default:
      std::snprintf(text, sizeof text, "port %lxh", v.number);
      break;
  }
  return text;
}

bool IsMove(uint16_t key) {
  return key == Key::Up || key == Key::Down || key == Key::Home || key == Key::End ||
         key == Key::PgUp || key == Key::PgDn;
}

bool Takes(std::initializer_list<uint16_t> keys, uint16_t key) {
  // An empty list takes any key but 0, the same rule as AskKey's.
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
  // The whole line must equal one of these. Up, Down, Home and End have several forms because
  // terminals differ in what they send, some according to their cursor-key mode.
  static constexpr Sent kSent[] = {
      {"\x1b", "Esc"},     {"\x1b[A", "Up"},   {"\x1bOA", "Up"},   {"\x1b[B", "Down"},
      {"\x1bOB", "Down"},  {"\x1b[H", "Home"}, {"\x1bOH", "Home"}, {"\x1b[1~", "Home"},
      {"\x1b[F", "End"},   {"\x1bOF", "End"},  {"\x1b[4~", "End"}, {"\x1b[5~", "PgUp"},
      {"\x1b[6~", "PgDn"},
  };
  for (const auto& s : kSent)
    if (raw == s.bytes) return s.name;
  std::string line = raw;
  // Control characters other than tab become question marks, so an Up sequence followed by x turns
  // into "?[Ax". The cast keeps bytes above 127 from looking negative and being replaced as well.
  for (char& c : line)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = '?';
  return line;
}

MenuValues MenuValueKind(const std::vector<std::string>& items) {
  // Without this the three flags below would stay true for an empty menu and it would pass for a
  // menu of IRQs.
  if (items.empty()) return MenuValues::None;
  bool irqs = true;
  bool dmas = true;
  bool ports = true;
  for (const auto& item : items) {
    const char kind = ValueOfItem(item).kind;
    irqs = irqs && kind == 'i';
    dmas = dmas && kind == 'd';
    // Addresses, COM and LPT ports may be mixed in one menu; a single item of another sort makes
    // it an ordinary menu.
    ports = ports && (kind == 'a' || kind == 'c' || kind == 'l');
  }
  if (irqs) return MenuValues::Irqs;
  if (dmas) return MenuValues::Dmas;
  return ports ? MenuValues::Ports : MenuValues::None;
}

LineAnswer MenuLineAnswer(const std::string& line, const std::vector<std::string>& items,
                          int current) {
  const std::string wanted = FoldedText(line);
  const int count = static_cast<int>(items.size());
  if (count < 1) {
    if (!wanted.empty() && KeyOfName(WithoutDefault(line)) == Key::Esc) return Fits(0, 0);
    return Misfit("The menu has no items: only Esc answers it");
  }
  // An empty line is Enter: it takes the item the menu stands on.
  if (wanted.empty()) return Fits(current, 0);
  const MenuValues values = MenuValueKind(items);
  if (values != MenuValues::None) {
    const std::vector<Value> meant = TypedValues(wanted, values);
    if (!meant.empty()) {
      std::vector<int> found;
      for (int p = 1; p <= count; ++p)
        for (const Value& v : meant)
          if (ValueOfItem(items[static_cast<std::size_t>(p - 1)]) == v) found.push_back(p);
      if (found.size() == 1) return Fits(found[0], 0);
      // In a menu with both COM1 and LPT1, "1" fits two items, and the reply asks for the name.
      if (found.size() > 1) {
        std::vector<std::string> names;
        for (int p : found) names.push_back(WithoutDefault(items[static_cast<std::size_t>(p - 1)]));
        std::string which;
        for (std::size_t i = 0; i < names.size(); ++i)
          which += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
        return Misfit(Quoted(WithoutDefault(line)) + " could be " + which + ": type its name");
      }
      // A value that the menu lacks stops here and is not tried as an item's number or name. One
      // meaning is named in full, such as "IRQ 5"; a bare port number has three and is repeated as
      // typed.
      if (found.empty())
        return Misfit("There is no " +
                      (meant.size() == 1 ? ValueText(meant[0]) : "port " + WithoutDefault(line)) +
                      " in this menu");
    }
  }
  // Item numbers count only in ordinary menus. In a menu of IRQs "5" means IRQ 5, not the fifth
  // item.
  const bool number = values == MenuValues::None && AllDigits(wanted);
  if (number) {
    const int n = std::stoi(wanted);
    if (n >= 1 && n <= count) return Fits(n, 0);
  }
  // Digits beyond the last item get a chance as a name: with three items, "24" can still pick one
  // that begins with 24. Only if none does is the range of numbers reported.
  const std::vector<int> named = ItemsNamed(wanted, items);
  if (number && named.empty())
    return Misfit("There is no item " + wanted + ": the items are 1 to " + std::to_string(count));
  if (named.size() == 1) return Fits(named[0], 0);
  if (named.size() > 1) {
    std::string which;
    for (std::size_t i = 0; i < named.size(); ++i)
      which += (i == 0 ? "" : i + 1 == named.size() ? " or " : ", ") + std::to_string(named[i]);
    // The items are listed by name here, as a number typed into a menu of values would be read as
    // a value.
    if (values != MenuValues::None) {
      which.clear();
      for (std::size_t i = 0; i < named.size(); ++i)
        which += (i == 0                  ? ""
                  : i + 1 == named.size() ? " or "
                                          : ", ") +
                 WithoutDefault(items[static_cast<std::size_t>(named[i] - 1)]);
      return Misfit(Quoted(WithoutDefault(line)) + " could be " + which + ": type more of it");
    }
    return Misfit(Quoted(WithoutDefault(line)) + " could be item " + which + ": type more of it");
  }
  // Command words and key names come after the items, so an item's text wins: where one item alone
  // begins with "up", typing "up" chooses it and does not move the bar.
  if (wanted == kVersionWord) return Fits(0, Key::CtrlV);
  if (wanted == kListWord) {
    // Position and key are the same as for Esc, so the caller has to look at list first.
    LineAnswer again = Fits(0, 0);
    again.list = true;
    return again;
  }
  const uint16_t key = KeyOfName(WithoutDefault(line));
  if (key == Key::Enter) return Fits(current, 0);
  if (key == Key::Esc) return Fits(0, 0);
  if (IsMove(key)) return Fits(0, key);
  return Misfit("No item is named " + Quoted(WithoutDefault(line)) + ", nor is it a key here");
}

LineAnswer KeyLineAnswer(const std::string& line, std::initializer_list<uint16_t> keys) {
  const std::string typed = WithoutDefault(line);
  // Stays Enter when nothing was typed.
  uint16_t key = Key::Enter;
  if (typed.size() == 1) {
    const char c = typed[0];
    // A letter is tried as a capital first, so "y" answers a question that lists Y.
    key = static_cast<uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (c == ' ') key = ' ';
  } else if (!typed.empty()) {
    key = KeyOfName(typed);
    if (key == 0) return Misfit(Quoted(typed) + " is no key's name");
  }
  if (Takes(keys, key)) return Fits(0, key);
  // A letter the question takes in lower case only.
  const auto lower = static_cast<uint16_t>(key + ('a' - 'A'));
  // The second try: for "y" the code 'Y', 89, plus 32 gives 'y', 121.
  if (key >= 'A' && key <= 'Z' && Takes(keys, lower)) return Fits(0, lower);
  return Misfit("The key " + KeyName(key) + " does not answer this");
}

LineAnswer FieldLineAnswer(const std::string& line, const std::string& shown, std::size_t maxLength,
                           bool (*accepted)(uint16_t)) {
  std::string typed = line;
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.pop_back();
  while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.erase(0, 1);
  const uint16_t key = KeyOfName(typed);
  // The length test leaves single characters to be field text. A longer line that names Esc or
  // Enter is the key, so such a word cannot be entered as text.
  if (typed.size() > 1 && key == Key::Esc) return Fits(0, Key::Esc);
  LineAnswer answer = Fits(0, Key::Enter);
  if (typed.empty() || (typed.size() > 1 && key == Key::Enter)) {
    // Enter alone keeps the text the field holds, which is not checked again for length or
    // characters.
    answer.text = shown;
    return answer;
  }
  // Measured after the blanks at both ends are gone, so these do not count towards the limit.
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
    bool seen = false;
    // Codes that share a name are listed once, in the order of their first appearance.
    for (const auto& n : names) seen = seen || n == name;
    if (!seen) names.push_back(name);
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return out;
}
