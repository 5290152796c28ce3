// Recorded answers: every place that asks the user something goes through
// here. In a recording run each answer is added to the record as a step
// (answer_text.h); in a replay each answer is the next step of the file,
// matched by text, and the program never reads a key. A step that does not fit
// what the program asks ends the program: a message on standard error, exit
// status 2, nothing saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

enum class AnswersMode { Off, Record, Replay };
AnswersMode CurrentAnswersMode();

// A record for path (answer_file.h). False with *error.
bool StartRecordingAnswers(const std::string& path, std::string* error);
// The steps of path ("-": standard input). From here a key the program reads
// outside the asking places below is a misfit too. False with *error.
bool StartReplayingAnswers(const std::string& path, std::string* error);
// A recording run's end: the record is put in place, or standard error says
// why not. Nothing while replaying.
void FinishAnswers();
// Replay's end, for the program's shutdown routine: unless the run ended on a
// misfit, the final screen's text (an exit message) on standard output, and a
// line on standard error when steps are left that the run did not need.
void EndReplay();

// Run before the program ends on a misfit: puts back what an interrupted
// screen would have put back on a cancel (a picker's .OLD driver). Null when
// nothing is pending.
extern void (*MisfitCleanup)();

// The end of a run whose answers did not fit or ran out: MisfitCleanup once,
// then status 2, nothing saved.
[[noreturn]] void EndOnUnfitAnswers();

// While one lives nothing is recorded: screens that are no answer to the
// program (the version notice over a menu).
struct QuietAnswers {
  QuietAnswers();
  ~QuietAnswers();
  QuietAnswers(const QuietAnswers&) = delete;
  QuietAnswers& operator=(const QuietAnswers&) = delete;
};

// A list menu titled title offering items (texts in code page 437). Replay:
// the position (1 up) of the item the step names, 0 for Esc. Only while
// replaying.
int ReplayedMenuChoice(const char* title, const std::vector<std::string>& items);
// Recording: the menu's answer, the item at position or 0 for Esc.
void NoteMenuChoice(const char* title, const std::vector<std::string>& items, int position);

// A question or notice: line1 (its first sentence names it) and line2, either
// may be null. keys are the keys that answer it, none: any key. Replay: the
// step's key. Otherwise keys from read until one answers, recorded.
uint16_t AskKey(const char* line1, const char* line2, std::initializer_list<uint16_t> keys,
                uint16_t (*read)());

// An entry field named by its prompt, taking up to maxLength characters for
// which accepted holds. Replay: Text with the step's text, or Esc. Otherwise
// Keys: the field reads its keys and notes the outcome.
enum class FieldAnswer { Keys, Text, Esc };
// shown is the text the field holds, which Enter alone takes.
FieldAnswer ReplayedFieldAnswer(const char* prompt, std::size_t maxLength,
                                bool (*accepted)(uint16_t), std::string* text,
                                const char* shown = "");
void NoteFieldText(const char* prompt, const char* text);
void NoteFieldEsc(const char* prompt);

// A front end that asks the user in its own way (the line interface) in
// place of the keys: while one is set, every asking place above hands it what
// it asks and takes its answer, and a recording run records that answer as it
// records keys. Null: none.
struct MenuAnswer {
  int position = 0;  // the item chosen (1 up), 0 for Esc, when key is 0
  uint16_t key = 0;  // else a key the menu applies before asking again: a move, Ctrl-V
};
struct AnswerFrontEnd {
  MenuAnswer (*menu)(const char* title, const std::vector<std::string>& items, int current);
  uint16_t (*key)(const char* line1, const char* line2, std::initializer_list<uint16_t> keys);
  // Text (into *text) or Esc.
  FieldAnswer (*field)(const char* prompt, const char* shown, std::size_t maxLength,
                       bool (*accepted)(uint16_t), std::string* text);
};
void SetAnswerFrontEnd(const AnswerFrontEnd* frontEnd);
const AnswerFrontEnd* CurrentAnswerFrontEnd();

// Back to no answers at all.
void ResetAnswers();
