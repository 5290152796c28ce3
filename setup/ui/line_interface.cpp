#include "setup/ui/line_interface.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "setup/base/module_state.h"
#include "setup/base/printable_text.h"
#include "setup/pc/cell_text.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/video.h"
#include "setup/ui/answer_text.h"
#include "setup/ui/answers.h"
#include "setup/ui/line_answer.h"
#include "setup/ui/line_words.h"

namespace {
constexpr std::size_t kLongestLine = 4096;  // the rest of a longer line is dropped
constexpr int kStatusRow = 24;
constexpr int kTitleFirstRow = 2;  // the title box's text, inside its frame
constexpr int kTitleLastRow = 5;
constexpr int kDefaultColumns = 80;
constexpr char kNothingSaved[] = "setup has ended without saving the selections.";
constexpr char kAlsoWords[] = "; also Esc, list, version.\n";

// The menus open, outermost first, with their items as last read: one asked
// again is back from the menus it opened.
struct ShownMenu {
  std::string title;
  std::vector<std::string> items;
};

// The question answered last, and with which key: the same question asked
// again at once refused that key.
struct LastQuestion {
  bool valid = false;
  std::string line1;
  std::string line2;
  uint16_t key = 0;
};

struct LineInterfaceState {
  bool running = false;
  bool utf8 = true;
  bool endedOnInput = false;
  bool menuAgain = false;  // the menu asks again after a move or a notice
  bool titleSaid = false;
  long linesRead = 0;
  int (*columnsNow)() = nullptr;
  std::string asked;  // what setup asks now, for the end-of-input message
  // The last choice read back before whatever comes next, unless that says
  // it already: its line and the words that say it.
  std::string pendingLine;
  std::string pendingWords;
  // What was told since the last menu (a device with its settings): a
  // changed menu line that it says is not read again.
  std::string told;
  // The selection of the main-menu line chosen last, which the menu it opens
  // marks as set now.
  std::string setNow;
  std::vector<ShownMenu> openMenus;
  LastQuestion lastQuestion;
  // The line said on leaving, prepared in ordinary context so that an ending
  // signal can write it as it is.
  char leavingLine[512] = {};
  volatile std::size_t leavingLength = 0;
  volatile sig_atomic_t leavingSaid = 0;
};
LineInterfaceState state;

int Width() {
  const int columns = state.columnsNow ? state.columnsNow() : kDefaultColumns;
  // One column is kept free: a terminal without a pending wrap would start
  // an empty line after a full one.
  return columns > 1 ? columns - 1 : 1;
}

// Lines of a menu's items ("  12. text") go on under their text.
std::string Fitted(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    std::size_t i = line.find_first_not_of(' ');
    int indent = 0;
    if (i != std::string::npos && i < line.size() && line[i] >= '0' && line[i] <= '9') {
      const std::size_t stop = line.find(". ", i);
      if (stop != std::string::npos && line.find_first_not_of("0123456789", i) == stop)
        indent = static_cast<int>(stop + 2);
    }
    out += WrappedLines(line, Width(), indent);
    start = end + 1;
  }
  return out;
}

void Write(const std::string& text) {
  std::string out;
  if (!state.pendingLine.empty() && !HoldsFolded(text, state.pendingWords))
    out = state.pendingLine + "\n";
  state.pendingLine.clear();
  state.pendingWords.clear();
  out += text;
  std::fputs(Fitted(out).c_str(), stdout);
  std::fflush(stdout);
}

std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Code page 437 bytes as the locale shows them, blanks around dropped.
std::string LocaleText(const char* text) {
  std::string out;
  for (; text && *text; ++text) out += Cp437ToLocaleText(static_cast<uint8_t>(*text), state.utf8);
  return Trimmed(out);
}

// A main-menu line's label and the selection after it, read as "label: selection".
std::string Spoken(const std::string& text) {
  const std::string label = LabelOf(text);
  if (label == text) return text;
  // A line such as "Sound     None" is told as "Sound: None".
  return label + ": " + Trimmed(text.substr(text.find("  ")));
}

// The selection of a main-menu line; empty for a line that has none.
std::string SelectionOf(const std::string& text) {
  const std::string label = LabelOf(text);
  if (label == text) return "";
  return Trimmed(text.substr(text.find("  ")));
}

std::string StatusText() {
  char row[kScreenColumns + 1];
  VideoRowText(kStatusRow, row);
  for (int c = 0; c < kScreenColumns; ++c)
    if (row[c] == '\0') row[c] = ' ';
  return LocaleText(row);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The maker and product of the title box, once, before the first screen that
// asks: its rows inside the frame, without the frame's characters.
void SayTitleOnce() {
  if (state.titleSaid) return;
  state.titleSaid = true;
  std::string out;
  for (int r = kTitleFirstRow; r <= kTitleLastRow; ++r) {
    char row[kScreenColumns + 1];
    VideoRowText(r, row);
    for (int c = 0; c < kScreenColumns; ++c) {
      const auto b = static_cast<uint8_t>(row[c]);
      if (b == 0 || (b >= 0xB0 && b <= 0xDF)) row[c] = ' ';  // the frame's lines and shades
    }
    const std::string text = LocaleText(row);
    if (!text.empty()) out += text + "\n";
  }
  if (!out.empty()) Write(out);
}

[[noreturn]] void InputEnded() {
  std::fflush(stdout);
  const std::string where = state.linesRead == 0 ? "before its first line"
                                                 : "after line " + std::to_string(state.linesRead);
  std::fprintf(stderr, "setup: standard input ends %s, while setup asks %s: nothing is saved\n",
               where.c_str(), PrintableText(state.asked).c_str());
  state.endedOnInput = true;
  EndOnUnfitAnswers();
}

// The next line of standard input without its line end; the end of the
// program when there is none.
std::string ReadLine() {
  std::string line;
  bool any = false;
  for (;;) {
    const int c = std::getc(stdin);
    if (c == EOF) {
      if (std::ferror(stdin) && errno == EINTR) {
        std::clearerr(stdin);
        continue;
      }
      if (!any) InputEnded();
      break;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() < kLongestLine) line += static_cast<char>(c);
  }
  ++state.linesRead;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return TypedLine(line);
}

std::string MenuAsks(const std::vector<std::string>& items, int current, MenuValues values) {
  if (items.empty()) return "The menu is empty: type Esc to go back.\n";
  const bool inList = current >= 1 && current <= static_cast<int>(items.size());
  const std::string takes =
      inList ? WithoutDefault(items[static_cast<std::size_t>(current - 1)]) : "";
  switch (values) {
    case MenuValues::Irqs:
      return "Type an IRQ number; Enter takes " + takes + kAlsoWords;
    case MenuValues::Dmas:
      return "Type a DMA channel number; Enter takes " + takes + kAlsoWords;
    case MenuValues::Ports: {
      const std::string first = WithoutDefault(items[0]);
      const bool named = first.size() > 3 && (FoldedText(first).rfind("com", 0) == 0 ||
                                              FoldedText(first).rfind("lpt", 0) == 0);
      const std::string example = named ? first.substr(3) + " for " + first
                                        : first.substr(0, first.size() - 1) + " or " + first;
      return "Type a port, as " + example + "; Enter takes " + takes + kAlsoWords;
    }
    case MenuValues::None:
      break;
  }
  return "Type 1 to " + std::to_string(items.size()) + " or a name; Enter takes " +
         (inList ? std::to_string(current) : std::string("nothing")) + kAlsoWords;
}

// The whole menu: its title, what is set now when no item says it, its
// items (a menu of values on one line, else numbered from 1), and the status
// line unless it only repeats the title.
std::string MenuReading(const std::string& name, const std::vector<std::string>& shown,
                        MenuValues values, const std::string& set) {
  std::string out = name + "\n";
  if (values != MenuValues::None) {
    // "IRQ 2, 5 (Default), 7": the word the items share said once.
    const std::size_t shared = values == MenuValues::Ports ? 0 : shown[0].rfind(' ') + 1;
    std::vector<std::string> said;
    for (const auto& item : shown) said.push_back(said.empty() ? item : item.substr(shared));
    out += JoinedWords(said, ", ") + ".\n";
  } else {
    bool marked = false;
    std::string items;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      items += "  " + std::to_string(i + 1) + ". " + Spoken(shown[i]);
      if (!set.empty() && !marked && FoldedText(shown[i]) == FoldedText(set)) {
        items += " (set now)";
        marked = true;
      }
      items += "\n";
    }
    if (!set.empty() && !marked) out += "Set now: " + set + ".\n";
    out += items;
  }
  const std::string status = StatusText();
  if (!status.empty() && !SaysNoMore(name, status)) out += status + "\n";
  return out;
}

bool SameLabels(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldedText(LabelOf(a[i])) != FoldedText(LabelOf(b[i]))) return false;
  return true;
}

// "The menu X has changed: Install ... is gone, Save ... is now 8."
std::string Renumbered(const std::string& name, const std::vector<std::string>& before,
                       const std::vector<std::string>& shown) {
  const auto at = [](const std::vector<std::string>& items, const std::string& label) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (FoldedText(LabelOf(items[i])) == FoldedText(label)) return static_cast<int>(i + 1);
    return 0;
  };
  std::vector<std::string> changes;
  for (const auto& item : before)
    if (at(shown, LabelOf(item)) == 0) changes.push_back(LabelOf(item) + " is gone");
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const int was = at(before, LabelOf(shown[i]));
    if (was == 0)
      changes.push_back(LabelOf(shown[i]) + " is new, " + std::to_string(i + 1));
    else if (was != static_cast<int>(i + 1))
      changes.push_back(LabelOf(shown[i]) + " is now " + std::to_string(i + 1));
  }
  return "The menu " + name + " has changed: " + JoinedWords(changes) + ".\n";
}

// What the menu says as it appears: all of it the first time; back from the
// menus it opened, the lines that changed; a menu whose items were taken
// away or moved is said to be so, and read whole.
std::string MenuAppears(const std::string& name, const std::vector<std::string>& shown, int current,
                        MenuValues values) {
  int open = -1;
  for (int i = static_cast<int>(state.openMenus.size()) - 1; i >= 0 && open < 0; --i)
    if (state.openMenus[static_cast<std::size_t>(i)].title == name) open = i;
  std::vector<std::string> before;
  if (open >= 0) {
    before = state.openMenus[static_cast<std::size_t>(open)].items;
    state.openMenus.resize(static_cast<std::size_t>(open));
  }
  state.openMenus.push_back({name, shown});
  const bool inList = current >= 1 && current <= static_cast<int>(shown.size());
  if (open >= 0 && !SameLabels(before, shown)) {
    state.setNow.clear();
    return Renumbered(name, before, shown) + MenuReading(name, shown, values, "");
  }
  if (open >= 0 && state.menuAgain) {
    std::string out = "Back in " + name;
    if (inList) {
      const std::string& item = shown[static_cast<std::size_t>(current - 1)];
      out += ", at " +
             (values == MenuValues::None ? std::to_string(current) + ". " + Spoken(item) : item);
    }
    return out + "\n";
  }
  if (open >= 0) {
    std::string out = "Back in " + name + ".\n";
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == before[i] || HoldsFolded(state.told, Spoken(shown[i]))) continue;
      out += "  " + std::to_string(i + 1) + ". " + Spoken(shown[i]) + "\n";
    }
    return out;
  }
  const std::string set = state.setNow;
  state.setNow.clear();
  return MenuReading(name, shown, values, set);
}

MenuAnswer AskMenu(const char* title, const std::vector<std::string>& items, int current) {
  SayTitleOnce();
  state.lastQuestion.valid = false;
  const std::string name = LocaleText(title);
  std::vector<std::string> shown;
  for (const auto& item : items) shown.push_back(LocaleText(item.c_str()));
  const MenuValues values = MenuValueKind(shown);
  state.asked = "the menu " + Quoted(name);
  const std::string out = MenuAppears(name, shown, current, values);
  state.told.clear();
  state.menuAgain = false;
  const std::string asks = MenuAsks(shown, current, values);
  Write(out + asks);
  for (;;) {
    const LineAnswer answer = MenuLineAnswer(ReadLine(), shown, current);
    if (answer.fits && answer.list) {
      Write(MenuReading(name, shown, values, "") + asks);
      continue;
    }
    if (answer.fits) {
      state.menuAgain = answer.key != 0;
      if (answer.key == 0 && answer.position >= 1) {
        const std::string& item = shown[static_cast<std::size_t>(answer.position - 1)];
        const std::string selection = SelectionOf(item);
        state.pendingWords = selection.empty() ? WithoutDefault(item) : LabelOf(item);
        state.pendingLine = "Chosen: " + state.pendingWords + ".";
        state.setNow = selection;
      }
      return MenuAnswer{answer.position, answer.key};
    }
    Write(PrintableText(answer.why) + ".\n" + asks);
  }
}

// The keys a question names at its end, as "(Y or N)" or "(Q or R)".
std::vector<std::string> NamedKeys(const std::string& text) {
  const std::size_t open = text.rfind('(');
  if (open == std::string::npos || text.empty() || text.back() != ')') return {};
  std::vector<std::string> keys;
  const std::string inside = text.substr(open + 1, text.size() - open - 2);
  std::size_t start = 0;
  for (;;) {
    const std::size_t or_ = inside.find(" or ", start);
    const std::string key =
        Trimmed(inside.substr(start, or_ == std::string::npos ? or_ : or_ - start));
    if (key.size() != 1) return {};
    keys.push_back(key);
    if (or_ == std::string::npos) break;
    start = or_ + 4;
  }
  return keys.size() >= 2 ? keys : std::vector<std::string>{};
}

std::string KeyAsks(std::initializer_list<uint16_t> keys, const std::vector<std::string>& named) {
  bool enter = keys.size() == 0;
  for (uint16_t k : keys) enter = enter || k == Key::Enter;
  if (keys.size() == 0 && !named.empty()) return "Type " + JoinedWords(named, " or ") + ".\n";
  if (keys.size() == 0)
    return "Type a key: a letter, a digit or a key's name; an empty line is Enter.\n";
  return "Type " + KeysWords(keys) + (enter ? "; an empty line is Enter" : "") + ".\n";
}

uint16_t AskKeyLine(const char* line1, const char* line2, std::initializer_list<uint16_t> keys) {
  SayTitleOnce();
  std::string out;
  std::string first;
  std::string last;
  for (const char* line : {line1, line2}) {
    const std::string text = LocaleText(line);
    if (text.empty()) continue;
    if (first.empty()) first = text;
    last = text;
    out += text + "\n";
  }
  const std::vector<std::string> named = NamedKeys(last);
  const std::string asks = KeyAsks(keys, named);
  // The same question again at once: the key was not one it takes.
  const bool refused = state.lastQuestion.valid && state.lastQuestion.line1 == LocaleText(line1) &&
                       state.lastQuestion.line2 == LocaleText(line2) && !named.empty() && [&] {
                         for (const auto& k : named)
                           if (KeyOfName(k) == state.lastQuestion.key) return false;
                         return true;
                       }();
  if (refused) out = "The key " + KeyName(state.lastQuestion.key) + " does not answer this.\n";
  state.asked = "the question " + Quoted(first);
  Write(out + asks);
  for (;;) {
    const LineAnswer answer = KeyLineAnswer(ReadLine(), keys);
    if (answer.fits) {
      state.lastQuestion = {true, LocaleText(line1), LocaleText(line2), answer.key};
      const auto upper = static_cast<uint16_t>(
          answer.key >= 'a' && answer.key <= 'z' ? answer.key - 'a' + 'A' : answer.key);
      state.lastQuestion.key = upper;
      return answer.key;
    }
    Write(PrintableText(answer.why) + ".\n" + asks);
  }
}

FieldAnswer AskField(const char* prompt, const char* shown, std::size_t maxLength,
                     bool (*accepted)(uint16_t), std::string* text) {
  SayTitleOnce();
  state.lastQuestion.valid = false;
  const std::string name = LocaleText(prompt);
  const std::string holds = LocaleText(shown);
  state.asked = "the field " + Quoted(name);
  const std::string asks = "Type up to " + std::to_string(maxLength) +
                           " letters, digits, \\ and :; an empty line " +
                           (holds.empty() ? "leaves it empty" : "keeps it") + "; Esc goes back.\n";
  Write(name + "\n" + (holds.empty() ? "The field is empty." : "The field holds " + holds + ".") +
        "\n" + asks);
  for (;;) {
    const LineAnswer answer = FieldLineAnswer(ReadLine(), holds, maxLength, accepted);
    if (answer.fits && answer.key == Key::Esc) return FieldAnswer::Esc;
    if (answer.fits) {
      *text = answer.text;
      state.pendingWords = answer.text;
      state.pendingLine =
          "Taken: " + (answer.text.empty() ? std::string("an empty field") : answer.text) + ".";
      return FieldAnswer::Text;
    }
    Write(PrintableText(answer.why) + ".\n" + asks);
  }
}

void PrepareLeaving(const std::string& text) {
  const std::string line = Fitted(text + "\n");
  const std::size_t n =
      line.size() < sizeof state.leavingLine ? line.size() : sizeof state.leavingLine - 1;
  state.leavingLength = 0;
  std::memcpy(state.leavingLine, line.data(), n);
  if (n > 0 && state.leavingLine[n - 1] != '\n') state.leavingLine[n - 1] = '\n';
  state.leavingLength = n;
}

void WriteOut(const char* bytes, std::size_t length) {
  for (std::size_t done = 0; done < length;) {
    const ssize_t w = write(STDOUT_FILENO, bytes + done, length - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    done += static_cast<std::size_t>(w);
  }
}

const AnswerFrontEnd kLines{AskMenu, AskKeyLine, AskField};

// What the final screen, or a screen the program pauses on without asking
// (the start-up banner), says: its rows down to the cursor.
std::string ScreenWords() {
  const std::string text = ScreenTranscript(state.utf8);
  const std::size_t begin = text.find_first_not_of('\n');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of('\n') - begin + 1) + "\n";
}

struct PausedScreen : VideoDisplay {
  void Present() override { Write(ScreenWords()); }
};
PausedScreen pausedScreen;
}  // namespace

void StartLineInterface(int (*columns)()) {
  std::setlocale(LC_CTYPE, "");
  state.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  state.columnsNow = columns;
  state.running = true;
  PrepareLeaving(kNothingSaved);
  SetAnswerFrontEnd(&kLines);
  VideoSetDisplay(&pausedScreen);
}

void EndLineInterface() {
  VideoSetDisplay(nullptr);
  if (!state.endedOnInput) Write(ScreenWords());
  SayLeavingLine();
}

void TellLine(const char* text) {
  if (!state.running) return;
  const std::string line = LocaleText(text);
  state.told += line + "\n";
  Write(line + "\n");
}

void NoteSelectionsSaved(const char* dosDirectory) {
  if (!state.running) return;
  PrepareLeaving("setup has ended: the selections were saved in " + LocaleText(dosDirectory) +
                 " (SETUP.DAT and CONFIG.DAT).");
}

void SayLeavingLine() {
  if (!state.running || state.leavingSaid) return;
  state.leavingSaid = 1;
  WriteOut(state.leavingLine, state.leavingLength);
}

void SayLeavingLineOnSignal() {
  if (!state.running || state.leavingSaid) return;
  // The interrupt key's echo ends no line.
  WriteOut("\n", 1);
  SayLeavingLine();
}

void ResetLineInterface() {
  if (CurrentAnswerFrontEnd() == &kLines) {
    SetAnswerFrontEnd(nullptr);
    VideoSetDisplay(nullptr);
  }
  state = {};
}
const ModuleReset kReset(ResetLineInterface);
