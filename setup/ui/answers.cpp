/*
 * Answers the program's questions from a file of steps, or writes the user's answers to such a
 * file, depending on the mode held in one shared state record. In a replay an asking routine
 * describes what it wants, takes the next step, checks its screen and kind, and turns its text
 * into a menu position, a key or field text. Whatever does not fit goes to Misfit, which prints
 * the reason and ends the program. In a recording the answer is obtained first and then handed to
 * Note. EndReplay still reads from the input, so it has to run before ResetAnswers closes it.
 */
#include "setup/ui/answers.h"

#include <cstdio>
#include <cstring>

#include "setup/base/module_state.h"
#include "setup/base/printable_text.h"
#include "setup/base/terminate.h"
#include "setup/host/answer_file.h"
#include "setup/host/answer_lines.h"
#include "setup/pc/cell_text.h"
#include "setup/pc/keyboard.h"
#include "setup/ui/answer_text.h"

// Set by the pickers, a floor above: a routine pointer, kept apart from the
// record.
void (*MisfitCleanup)() = nullptr;

void EndOnUnfitAnswers() {
  if (MisfitCleanup) {
    // The pointer is cleared before the call, so a cleanup that itself runs into a misfit is not
    // started a second time.
    void (*cleanup)() = MisfitCleanup;
    MisfitCleanup = nullptr;
    cleanup();
  }
  DosTerminate(2);
}

namespace {
constexpr char kHeader[] =
    "# setup answers: one step a line, \"choose|type|press SCREEN -> ANSWER\".\n"
    "# Replay with: setup --answers FILE (the same drive and medium options)";

// Leftover lines looked at when the program has ended before the answers,
// and how long a silent writer is waited for (one that waits for the
// program's end before it closes its end of the pipe).
constexpr std::size_t kLeftoverLines = 10000;
constexpr int kLeftoverWaitMs = 1000;

struct Replay {
  std::string source;  // the file's name for messages
  AnswerLines in;
};

struct AnswersState {
  AnswersMode mode = AnswersMode::Off;
  Replay replay;  // its file is a host handle, closed by the reset
  // A count and not a flag, so that nested QuietAnswers objects each take back only their own step
  // and recording resumes when the last one is gone.
  int quietDepth = 0;
  // Borrowed: the front end is never freed here and must stay alive for as long as it is set.
  const AnswerFrontEnd* frontEnd = nullptr;
  // Set by Misfit before it ends the program; EndReplay then prints neither the screen nor the
  // leftover steps.
  bool endedOnMisfit = false;
};
AnswersState state;

// What the program asks at the moment, as a misfit's message names it.
struct Asked {
  std::string what;     // "the menu \"Select Printer\"", ...
  std::string choices;  // "\"A\", \"B\" or Esc", ...
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// With last set, the names are joined by commas and last follows "or": A and B with "Esc" give "A,
// B or Esc". With last null the final name takes the "or": "Y or N". No names at all leave just
// last.
std::string JoinedChoices(const std::vector<std::string>& names, const char* last) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() && !last ? " or " : ", ";
    out += names[i];
  }
  if (last) out += names.empty() ? last : std::string(" or ") + last;
  return out;
}

// Runs of blanks (a main-menu line's padding) shown as two.
std::string Compact(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The test looks at what was already written, not at the input, so the third and later blanks
    // of a run are dropped: five blanks come out as two.
    if (text[i] == ' ' && out.size() >= 2 && out[out.size() - 1] == ' ' &&
        out[out.size() - 2] == ' ')
      continue;
    out += text[i];
  }
  return out;
}

[[noreturn]] void Misfit(const std::string& where, const std::string& why, const Asked& asked) {
  // Steps already printed must come out ahead of the message when both streams go to the same
  // place.
  std::fflush(stdout);
  std::fprintf(stderr, "setup: %s\nsetup: %s\nsetup: setup asks %s: %s\n",
               PrintableText(where).c_str(), PrintableText(why).c_str(),
               PrintableText(Compact(asked.what)).c_str(), PrintableText(asked.choices).c_str());
  // Has to precede the call below, which does not return.
  state.endedOnMisfit = true;
  EndOnUnfitAnswers();
}

struct Taken {
  AnswerStep step;
  std::size_t number;  // its line's
  std::string line;
};

std::string LineWhere(const Taken& t) {
  return state.replay.source + " line " + std::to_string(t.number) + ": " + Quoted(t.line);
}

// The next line that is no comment. False at the end of the input; a line
// that cannot be read ends the program.
bool NextLine(Taken* t, const Asked& asked) {
  for (;;) {
    const LineRead read = ReadAnswerLine(&state.replay.in, &t->line);
    t->number = state.replay.in.number;
    switch (read) {
      case LineRead::Line:
        // This continue belongs to the for loop: a comment is skipped by reading another line.
        if (IsAnswerComment(t->line)) continue;
        return true;
      // Neither this case nor the next needs a break, since Misfit does not return.
      case LineRead::TooLong:
        Misfit(state.replay.source + " line " + std::to_string(t->number),
               "the line is longer than " + std::to_string(kAnswerLineMax) + " bytes", asked);
      case LineRead::Failed:
        Misfit(state.replay.source + " after line " + std::to_string(t->number),
               std::string("the answers cannot be read: ") + std::strerror(state.replay.in.failure),
               asked);
      case LineRead::End:
      case LineRead::NotYet:
        return false;
    }
  }
}

// The next step, or the end of the program on a line that is none or when
// the steps have run out.
Taken NextStep(const Asked& asked) {
  Taken taken;
  // Asked is built before the step is read, so that even an input that has run out yields a
  // message saying what was wanted.
  if (!NextLine(&taken, asked))
    Misfit(state.replay.source + " ends at line " + std::to_string(state.replay.in.number),
           "the answers have run out", asked);
  std::string why;
  if (!ParseAnswerStep(taken.line, &taken.step, &why))
    Misfit(LineWhere(taken), "the line cannot be read: " + why, asked);
  return taken;
}

// The step must be of kind on the screen named screen.
void CheckScreen(const Taken& t, StepKind kind, const std::string& screen, const Asked& asked) {
  // The screen is compared before the kind, so a step that has slipped out of place is reported by
  // its screen's name. Both sides are folded first.
  if (FoldedText(t.step.screen) != FoldedText(screen))
    Misfit(LineWhere(t), "the step is for " + Quoted(t.step.screen) + ", not this screen", asked);
  // A press of Esc also answers a menu or a field, as their cancel. On a field, "press" with Esc
  // passes, while "press" with another key or a "choose" step is a misfit. Callers rely on this:
  // after the check, a Press step on a menu or field can only be Esc.
  const bool escape = t.step.kind == StepKind::Press && KeyOfName(t.step.answer) == Key::Esc;
  if (t.step.kind != kind && !(escape && kind != StepKind::Press))
    Misfit(LineWhere(t),
           std::string("a ") + StepKindWord(t.step.kind) + " step does not answer this screen",
           asked);
}

void PrintStep(const std::string& shown, const std::string& answer) {
  std::printf("%s -> %s\n", Compact(shown).c_str(), Compact(answer).c_str());
  std::fflush(stdout);
}

void Note(StepKind kind, const std::string& screen, const std::string& answer) {
  // The one place that decides whether an answer is recorded, so the callers need not test the
  // mode or the quiet count.
  if (state.mode != AnswersMode::Record || state.quietDepth > 0) return;
  AppendRecordLine(FormatAnswerStep(AnswerStep{kind, screen, answer}));
}

// The item a menu's record names: the label alone (a main-menu line without
// its selection) when no other item has that label, else the whole text.
std::string ItemAnswer(const std::vector<std::string>& items, std::size_t index) {
  const std::string label = LabelOf(ShownText(items[index].c_str()));
  // The count includes the item itself, so 1 means that its label is unique in the menu. An empty
  // label is never used as the answer; the whole text is.
  int same = 0;
  for (const auto& item : items)
    if (FoldedText(LabelOf(ShownText(item.c_str()))) == FoldedText(label)) ++same;
  if (same == 1 && !FoldedText(label).empty()) return WithoutDefault(label);
  return WithoutDefault(ShownText(items[index].c_str()));
}

std::string KeysTaken(std::initializer_list<uint16_t> keys) {
  if (keys.size() == 0) return "any key";
  std::vector<std::string> names;
  for (uint16_t k : keys) names.push_back(KeyName(k));
  return JoinedChoices(names, nullptr);
}

// Replay's keyboard: the program waits for a key at a place no step answers.
class UnansweredKeys : public KeySource {
 public:
  // Returns no key on either path, as both end in Misfit. NextLine is used and not NextStep, so
  // the pending line is quoted as it stands even if it would not parse.
  KeyPress WaitKey(bool /*mouse*/) override {
    const Asked asked{"for a key", "a screen that takes no recorded answers"};
    Taken t;
    if (NextLine(&t, asked)) Misfit(LineWhere(t), "no step can answer this screen", asked);
    Misfit(state.replay.source + " ends", "no step can answer this screen", asked);
  }
  // Polling ends the run too, so replayed code must not look at the keyboard outside the asking
  // routines.
  KeyPress PollKey(bool mouse) override { return WaitKey(mouse); }
};
UnansweredKeys unansweredKeys;
}  // namespace

QuietAnswers::QuietAnswers() { ++state.quietDepth; }
QuietAnswers::~QuietAnswers() { --state.quietDepth; }

AnswersMode CurrentAnswersMode() { return state.mode; }

void SetAnswerFrontEnd(const AnswerFrontEnd* front) { state.frontEnd = front; }
const AnswerFrontEnd* CurrentAnswerFrontEnd() { return state.frontEnd; }

bool StartRecordingAnswers(const std::string& path, std::string* error) {
  // The mode changes only once the file is open; after a failure the program goes on as if no
  // recording had been asked for.
  if (!OpenRecordFile(path, error)) return false;
  state.mode = AnswersMode::Record;
  AppendRecordLine(kHeader);
  return true;
}

bool StartReplayingAnswers(const std::string& path, std::string* error) {
  if (!OpenAnswerLines(path, &state.replay.in, error)) return false;
  state.replay.source = path == "-" ? "standard input" : path;
  state.mode = AnswersMode::Replay;
  // Installed last, after the input is open, so a failed start leaves the keyboard as it was.
  KeyboardSetSource(&unansweredKeys);
  return true;
}

void FinishAnswers() {
  if (state.mode != AnswersMode::Record) return;
  // A failure is only reported here; the caller gets no result to act on.
  if (!FinishRecordFile())
    std::fprintf(stderr, "setup: the answers were not recorded: %s\n", RecordFileFailure().c_str());
}

namespace {
// Steps left when the program has ended: the first one's line, looking at no
// more than kLeftoverLines of the rest, while the writer goes on writing.
void ReportLeftoverSteps() {
  std::string line;
  // Zero stands for no step found yet. Comments do not set it, so a file that ends in comments
  // alone causes no message.
  std::size_t first = 0;
  for (std::size_t looked = 0; looked < kLeftoverLines; ++looked) {
    const LineRead read = ReadAnswerLine(&state.replay.in, &line, kLeftoverWaitMs);
    // The end of the input, a read failure and a writer silent for the whole wait all stop the
    // search alike.
    if (read != LineRead::Line && read != LineRead::TooLong) {
      if (first != 0)
        std::fprintf(stderr, "setup: %s line %zu and after were not needed: setup has ended\n",
                     PrintableText(state.replay.source).c_str(), first);
      return;
    }
    // A line too long to read counts as a leftover step without being tested for a comment.
    if (first == 0 && (read == LineRead::TooLong || !IsAnswerComment(line)))
      first = state.replay.in.number;
  }
  if (first != 0)
    std::fprintf(stderr,
                 "setup: %s line %zu and after were not needed: setup has ended (not read beyond "
                 "line %zu)\n",
                 PrintableText(state.replay.source).c_str(), first, state.replay.in.number);
}
}  // namespace

void EndReplay() {
  if (state.mode != AnswersMode::Replay || state.endedOnMisfit) return;
  std::string text = ScreenTranscript(true);
  // Blank lines around the text are cut and one newline is put back; a screen of nothing but
  // newlines prints nothing.
  const std::size_t begin = text.find_first_not_of('\n');
  if (begin != std::string::npos) {
    const std::size_t end = text.find_last_not_of('\n');
    std::fputs((text.substr(begin, end - begin + 1) + "\n").c_str(), stdout);
  }
  // Flushed before the leftover check, which may wait for a silent writer.
  std::fflush(stdout);
  ReportLeftoverSteps();
}

int ReplayedMenuChoice(const char* title, const std::vector<std::string>& items) {
  const std::string screen = ShownText(title);
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(Quoted(Compact(ShownText(item.c_str()))));
  const Asked asked{"the menu " + Quoted(screen), JoinedChoices(names, "Esc")};
  const Taken t = NextStep(asked);
  CheckScreen(t, StepKind::Choose, screen, asked);
  if (t.step.kind == StepKind::Press) {
    PrintStep(screen, "Esc");
    return 0;
  }
  const std::string wanted = FoldedText(t.step.answer);
  // A match on the whole text wins at once, while a match on the label is only remembered, the
  // first one being kept. If item 2 fits by label and item 5 by its whole text, the result is 5;
  // if items 2 and 4 both fit by label alone, it is 2.
  int byLabel = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string shown = ShownText(items[i].c_str());
    if (FoldedText(shown) == wanted) {
      PrintStep(screen, shown);
      return static_cast<int>(i + 1);
    }
    if (byLabel == 0 && FoldedText(LabelOf(shown)) == wanted) byLabel = static_cast<int>(i + 1);
  }
  if (byLabel == 0) Misfit(LineWhere(t), "the menu has no item " + Quoted(t.step.answer), asked);
  PrintStep(screen, ShownText(items[static_cast<std::size_t>(byLabel - 1)].c_str()));
  return byLabel;
}

void NoteMenuChoice(const char* title, const std::vector<std::string>& items, int position) {
  // Any position outside the list, not just 0, is recorded as Esc; this also keeps the index
  // passed to ItemAnswer in range.
  if (position < 1 || static_cast<std::size_t>(position) > items.size()) {
    Note(StepKind::Press, ShownText(title), "Esc");
    return;
  }
  Note(StepKind::Choose, ShownText(title),
       ItemAnswer(items, static_cast<std::size_t>(position - 1)));
}

uint16_t AskKey(const char* line1, const char* line2, std::initializer_list<uint16_t> keys,
                uint16_t (*read)()) {
  // The question goes by line1, or by line2 when line1 is null. Just the first sentence is used
  // for matching and recording, while a replay's messages show both lines.
  const char* first = line1 ? line1 : line2;
  const std::string screen = FirstSentence(ShownText(first));
  const auto answers = [&](uint16_t key) {
    // With no keys listed every code but 0 answers, so 0 can stand for no key.
    if (keys.size() == 0) return key != 0;
    for (uint16_t k : keys)
      if (k == key) return true;
    return false;
  };
  if (state.mode == AnswersMode::Replay) {
    std::string shown = ShownText(first);
    if (line1 && line2) shown += " / " + ShownText(line2);
    const Asked asked{"the question " + Quoted(shown), KeysTaken(keys)};
    Taken t = NextStep(asked);
    // A question is named with or without its "(Y or N)".
    if (FoldedText(t.step.screen) == FoldedText(WithoutYesOrNo(screen))) t.step.screen = screen;
    CheckScreen(t, StepKind::Press, screen, asked);
    // A name that stands for no key gives 0, which is refused even where any key would do.
    const uint16_t key = KeyOfName(t.step.answer);
    if (!answers(key))
      Misfit(LineWhere(t), "the key " + t.step.answer + " does not answer it", asked);
    PrintStep(shown, KeyName(key));
    return key;
  }
  // Tested after the replay, so a replay takes precedence over a front end. The key it returns is
  // not checked against keys: the front end has to return one that answers.
  if (state.frontEnd) {
    const uint16_t key = state.frontEnd->key(line1, line2, keys);
    Note(StepKind::Press, screen, KeyName(key));
    return key;
  }
  uint16_t key = 0;
  // Keys that do not answer are dropped here and never reach the record.
  do key = read();
  while (!answers(key));
  Note(StepKind::Press, screen, KeyName(key));
  return key;
}

FieldAnswer ReplayedFieldAnswer(const char* prompt, std::size_t maxLength,
                                bool (*accepted)(uint16_t), std::string* text, const char* shown) {
  if (state.frontEnd && state.mode != AnswersMode::Replay) {
    // The front end's outcome is noted here, so the caller must not note it again. With Keys,
    // returned below when there is neither front end nor replay, the caller reads the field and
    // does the noting.
    const FieldAnswer answer = state.frontEnd->field(prompt, shown, maxLength, accepted, text);
    if (answer == FieldAnswer::Text) NoteFieldText(prompt, text->c_str());
    if (answer == FieldAnswer::Esc) NoteFieldEsc(prompt);
    return answer;
  }
  if (state.mode != AnswersMode::Replay) return FieldAnswer::Keys;
  const std::string screen = ShownText(prompt);
  const Asked asked{
      "the field " + Quoted(screen),
      "letters, digits, \\ and : (up to " + std::to_string(maxLength) + "), then Enter; or Esc"};
  const Taken t = NextStep(asked);
  CheckScreen(t, StepKind::Type, screen, asked);
  if (t.step.kind == StepKind::Press) {
    PrintStep(screen, "Esc");
    return FieldAnswer::Esc;
  }
  bool fits = t.step.answer.size() <= maxLength;
  // The cast keeps a byte above 127 in the range 0 to 255. Where char is signed, 0x84 would
  // otherwise reach accepted as 0xFF84.
  for (char c : t.step.answer) fits = fits && accepted(static_cast<uint8_t>(c));
  if (!fits) Misfit(LineWhere(t), "the field does not take " + Quoted(t.step.answer), asked);
  PrintStep(screen, t.step.answer);
  *text = t.step.answer;
  return FieldAnswer::Text;
}

void NoteFieldText(const char* prompt, const char* text) {
  Note(StepKind::Type, ShownText(prompt), text);
}

void NoteFieldEsc(const char* prompt) { Note(StepKind::Press, ShownText(prompt), "Esc"); }

void ResetAnswers() {
  // Needs the old mode, so it comes before the state is cleared. Outside a replay the keyboard's
  // source is left alone.
  if (state.mode == AnswersMode::Replay) KeyboardSetSource(nullptr);
  // Must precede the assignment below, which would lose the open file.
  CloseAnswerLines(&state.replay.in);
  state = {};
  MisfitCleanup = nullptr;
}
const ModuleReset kReset(ResetAnswers);
