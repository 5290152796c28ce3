/*
 * Reads and writes answer steps, each one line with a kind, a screen and an answer, and brings
 * screen texts and key names into comparable forms. ParseAnswerStep takes the kind from the first
 * word, splits the remainder at an arrow and checks a key through KeyOfName; FormatAnswerStep
 * joins the same three parts again. KeyName and KeyOfName share one table, then fall back to
 * printable characters, function keys and hex codes. Nothing is kept between calls.
 */
#include "setup/ui/answer_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "setup/pc/cell_text.h"
#include "setup/pc/keyboard.h"

namespace {
constexpr char kArrow[] = " -> ";
constexpr std::size_t kArrowLength = sizeof kArrow - 1;

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Strips spaces and tabs only; a line ending would stay.
std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && Blank(text[begin])) ++begin;
  while (end > begin && Blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

struct NamedKey {
  const char* name;
  uint16_t key;
};
// Space needs a name here: a literal blank would be trimmed from a step, and KeyName's printable
// range starts above it.
constexpr NamedKey kNames[] = {
    {"Enter", Key::Enter}, {"Esc", Key::Esc},       {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},     {"Space", ' '},          {"Up", Key::Up},
    {"Down", Key::Down},   {"Left", Key::Left},     {"Right", Key::Right},
    {"Home", Key::Home},   {"End", Key::End},       {"PgUp", Key::PgUp},
    {"PgDn", Key::PgDn},   {"Insert", Key::Insert}, {"Delete", Key::Delete},
};

bool SameFolded(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  // Both must end together, so "Ent" does not match "Enter".
  return i == a.size() && b[i] == '\0';
}
}  // namespace

const char* StepKindWord(StepKind kind) {
  switch (kind) {
    case StepKind::Choose:
      return "choose";
    case StepKind::Type:
      return "type";
    case StepKind::Press:
      return "press";
  }
  return "";
}

bool IsAnswerComment(const std::string& line) {
  const std::string text = Trimmed(line);
  return text.empty() || text[0] == '#';
}

bool ParseAnswerStep(const std::string& line, AnswerStep* step, std::string* why) {
  const std::string text = Trimmed(line);
  // The blank found here stays at the front of the remainder, so "type -> abc" still has a full
  // arrow and yields an empty screen.
  const std::size_t space = text.find_first_of(" \t");
  const std::string word = text.substr(0, space);
  StepKind kind;
  if (SameFolded(word, "choose")) {
    kind = StepKind::Choose;
  } else if (SameFolded(word, "type")) {
    kind = StepKind::Type;
  } else if (SameFolded(word, "press")) {
    kind = StepKind::Press;
  } else {
    *why = "it does not start with choose, type or press";
    return false;
  }
  // A trailing blank so that an empty answer still follows an arrow.
  const std::string rest = (space == std::string::npos ? "" : text.substr(space)) + " ";
  // An item may hold the arrow; a field's text and a key name cannot.
  const std::size_t arrow = kind == StepKind::Choose ? rest.find(kArrow) : rest.rfind(kArrow);
  if (arrow == std::string::npos) {
    *why = "it has no \" -> \" between the screen and the answer";
    return false;
  }
  step->kind = kind;
  // "choose A -> B -> C" gives screen "A" and answer "B -> C"; with type the screen is "A -> B"
  // and the answer "C". The checks below can still fail after *step has been filled in.
  step->screen = Trimmed(rest.substr(0, arrow));
  step->answer = Trimmed(rest.substr(arrow + kArrowLength));
  if (kind == StepKind::Press && KeyOfName(step->answer) == 0) {
    *why = "\"" + step->answer + "\" is no key";
    return false;
  }
  if (kind == StepKind::Choose && step->answer.empty()) {
    *why = "it names no item";
    return false;
  }
  return true;
}

std::string FormatAnswerStep(const AnswerStep& step) {
  return std::string(StepKindWord(step.kind)) + " " + step.screen + kArrow + step.answer;
}

std::string ShownText(const char* text) {
  std::string out;
  for (; text && *text; ++text) out += Cp437ToLocaleText(static_cast<uint8_t>(*text), true);
  return Trimmed(out);
}

std::string WithoutDefault(const std::string& text) {
  std::string out = Trimmed(text);
  constexpr char kDefault[] = "(default)";
  constexpr std::size_t n = sizeof kDefault - 1;
  // The word must stand apart: "Disk (default)" becomes "Disk", "Disk(default)" stays, and
  // "(default)" alone becomes empty.
  if (out.size() >= n && SameFolded(out.substr(out.size() - n), kDefault) &&
      (out.size() == n || Blank(out[out.size() - n - 1])))
    out = Trimmed(out.substr(0, out.size() - n));
  return out;
}

// Folds ASCII letters only, whatever the locale, so the bytes of a multibyte character are left as
// they are.
std::string FoldedText(const std::string& text) {
  std::string out = WithoutDefault(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string LabelOf(const std::string& text) {
  // Two spaces end the label: "Copy  F5" gives "Copy". Text without such a run comes back
  // untrimmed.
  const std::size_t run = text.find("  ");
  return run == std::string::npos ? text : Trimmed(text.substr(0, run));
}

std::string FirstSentence(const std::string& text) {
  // The full stop is kept, and one without a space after it does not count: "Use 1.5 now. Go on"
  // gives "Use 1.5 now."
  const std::size_t stop = text.find(". ");
  return Trimmed(stop == std::string::npos ? text : text.substr(0, stop + 1));
}

std::string WithoutYesOrNo(const std::string& text) {
  const std::string out = Trimmed(text);
  constexpr char kHint[] = "(y or n)";
  constexpr std::size_t n = sizeof kHint - 1;
  // Strictly longer, unlike WithoutDefault: a text that is only the hint is kept, and the index
  // below stays in range.
  if (out.size() > n && SameFolded(out.substr(out.size() - n), kHint) &&
      Blank(out[out.size() - n - 1]))
    return Trimmed(out.substr(0, out.size() - n));
  return out;
}

std::string KeyName(uint16_t key) {
  for (const auto& n : kNames)
    if (n.key == key) return n.name;
  if (key > ' ' && key < 0x7F) {
    const char c = static_cast<char>(key);
    return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (key >= Key::F1 && key <= Key::F10) {
    char name[4];
    // Function keys lie 0x100 apart: F1 + 0x100 shifts down to 1 and prints "F2". "F10" with its
    // terminator fills the buffer.
    std::snprintf(name, sizeof name, "F%d", ((key - Key::F1) >> 8) + 1);
    return name;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", key);
  return hex;
}

// Returns 0 for no key. Table names are tried first, in either case; a single letter gives its
// upper-case code, matching KeyName.
uint16_t KeyOfName(const std::string& name) {
  for (const auto& n : kNames)
    if (SameFolded(name, n.name)) return n.key;
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) {
    const char c = name[0];
    return static_cast<uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    const int n = std::atoi(name.c_str() + 1);
    // Rebuilding the name from the number rejects what atoi lets through, such as "F01" or "F1x".
    if (n >= 1 && n <= 10 && name == name.substr(0, 1) + std::to_string(n))
      return static_cast<uint16_t>(Key::F1 + ((n - 1) << 8));
  }
  // Six characters is the length KeyName writes, "0x" and four digits. Zero is refused because it
  // already means no key.
  if (name.size() == 6 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    char* end = nullptr;
    const long value = std::strtol(name.c_str() + 2, &end, 16);
    // Ctrl-Z suspends a terminal run and never reaches the program as a key.
    if (end && *end == '\0' && value > 0 && value <= 0xFFFF && value != Key::CtrlZ)
      return static_cast<uint16_t>(value);
  }
  return 0;
}
