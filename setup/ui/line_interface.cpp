#include "setup/ui/line_interface.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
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

namespace {
constexpr std::size_t kLongestLine = 4096;  // the rest of a longer line is dropped
constexpr int kStatusRow = 24;

bool utf8 = true;
bool endedOnInput = false;
bool menuAgain = false;  // the menu asks again after a move or a notice
long linesRead = 0;
std::string asked;  // what setup asks now, for the end-of-input message

void Write(const std::string& text) {
  std::fputs(text.c_str(), stdout);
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
  for (; text && *text; ++text) out += Cp437ToLocaleText(static_cast<uint8_t>(*text), utf8);
  return Trimmed(out);
}

// A main-menu line's label and the selection after it, read as "label: selection".
std::string Spoken(const std::string& text) {
  const std::string label = LabelOf(text);
  if (label == text) return text;
  return label + ": " + Trimmed(text.substr(text.find("  ")));
}

std::string StatusText() {
  char row[kScreenColumns + 1];
  VideoRowText(kStatusRow, row);
  return LocaleText(row);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

[[noreturn]] void InputEnded() {
  std::fflush(stdout);
  const std::string where =
      linesRead == 0 ? "before its first line" : "after line " + std::to_string(linesRead);
  std::fprintf(stderr, "setup: standard input ends %s, while setup asks %s: nothing is saved\n",
               where.c_str(), PrintableText(asked).c_str());
  endedOnInput = true;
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
  ++linesRead;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return TypedLine(line);
}

std::string MenuAsks(const std::vector<std::string>& items, int current) {
  if (items.empty()) return "The menu is empty: type Esc to go back.\n";
  return "Type 1 to " + std::to_string(items.size()) + " or an item's name; Enter takes " +
         std::to_string(current) + ", Esc goes back, version shows the version.\n";
}

MenuAnswer AskMenu(const char* title, const std::vector<std::string>& items, int current) {
  const std::string name = LocaleText(title);
  std::vector<std::string> shown;
  for (const auto& item : items) shown.push_back(LocaleText(item.c_str()));
  asked = "the menu " + Quoted(name);
  std::string out;
  const bool inList = current >= 1 && current <= static_cast<int>(shown.size());
  if (menuAgain) {
    out += "Back in " + name;
    if (inList) out += ", at " + std::to_string(current) + ". " + Spoken(shown[current - 1]);
    out += "\n";
  } else {
    out += name + "\n";
    for (std::size_t i = 0; i < shown.size(); ++i) {
      out += "  " + std::to_string(i + 1) + ". " + Spoken(shown[i]);
      if (static_cast<int>(i + 1) == current) out += "  [current]";
      out += "\n";
    }
    const std::string status = StatusText();
    if (!status.empty()) out += status + "\n";
  }
  menuAgain = false;
  const std::string asks = MenuAsks(shown, current);
  Write(out + asks);
  for (;;) {
    const LineAnswer answer = MenuLineAnswer(ReadLine(), shown, current);
    if (answer.fits) {
      menuAgain = answer.key != 0;
      return MenuAnswer{answer.position, answer.key};
    }
    Write(PrintableText(answer.why) + ".\n" + asks);
  }
}

std::string KeyAsks(std::initializer_list<uint16_t> keys) {
  bool enter = keys.size() == 0;
  for (uint16_t k : keys) enter = enter || k == Key::Enter;
  if (keys.size() == 0)
    return "Type a key: a letter, a digit or a key's name; an empty line is Enter.\n";
  return "Type " + KeysWords(keys) + (enter ? "; an empty line is Enter" : "") + ".\n";
}

uint16_t AskKeyLine(const char* line1, const char* line2, std::initializer_list<uint16_t> keys) {
  std::string out;
  std::string first;
  for (const char* line : {line1, line2}) {
    const std::string text = LocaleText(line);
    if (text.empty()) continue;
    if (first.empty()) first = text;
    out += text + "\n";
  }
  asked = "the question " + Quoted(first);
  const std::string asks = KeyAsks(keys);
  Write(out + asks);
  for (;;) {
    const LineAnswer answer = KeyLineAnswer(ReadLine(), keys);
    if (answer.fits) return answer.key;
    Write(PrintableText(answer.why) + ".\n" + asks);
  }
}

FieldAnswer AskField(const char* prompt, const char* shown, std::size_t maxLength,
                     bool (*accepted)(uint16_t), std::string* text) {
  const std::string name = LocaleText(prompt);
  const std::string holds = LocaleText(shown);
  asked = "the field " + Quoted(name);
  const std::string asks = "Type the text (letters, digits, \\ and :, up to " +
                           std::to_string(maxLength) + " characters); an empty line " +
                           (holds.empty() ? "leaves it empty" : "keeps " + holds) +
                           ", Esc goes back.\n";
  Write(name + "\n" + (holds.empty() ? "The field is empty." : "The field holds " + holds + ".") +
        "\n" + asks);
  for (;;) {
    const LineAnswer answer = FieldLineAnswer(ReadLine(), holds, maxLength, accepted);
    if (answer.fits && answer.key == Key::Esc) return FieldAnswer::Esc;
    if (answer.fits) {
      *text = answer.text;
      return FieldAnswer::Text;
    }
    Write(PrintableText(answer.why) + ".\n" + asks);
  }
}

const AnswerFrontEnd kLines{AskMenu, AskKeyLine, AskField};

// What the final screen, or a screen the program pauses on without asking
// (the start-up banner), says: its rows down to the cursor.
std::string ScreenWords() {
  const std::string text = ScreenTranscript(utf8);
  const std::size_t begin = text.find_first_not_of('\n');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of('\n') - begin + 1) + "\n";
}

struct PausedScreen : VideoDisplay {
  void Present() override { Write(ScreenWords()); }
};
PausedScreen pausedScreen;
}  // namespace

void StartLineInterface() {
  std::setlocale(LC_CTYPE, "");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  SetAnswerFrontEnd(&kLines);
  VideoSetDisplay(&pausedScreen);
}

void EndLineInterface() {
  VideoSetDisplay(nullptr);
  if (!endedOnInput) Write(ScreenWords());
}

void ResetLineInterface() {
  if (CurrentAnswerFrontEnd() == &kLines) {
    SetAnswerFrontEnd(nullptr);
    VideoSetDisplay(nullptr);
  }
  utf8 = true;
  endedOnInput = false;
  menuAgain = false;
  linesRead = 0;
  asked.clear();
}
const ModuleReset kReset(ResetLineInterface);
