// The text of recorded answers: one step a line,
//
//   choose SCREEN -> ITEM     a list menu's item
//   type SCREEN -> TEXT       the text accepted in an entry field
//   press SCREEN -> KEY       a key: a question's or notice's answer, or Esc
//                             leaving a menu or a field
//
// SCREEN is the menu's title, the field's prompt or the question's first
// sentence, as the screen shows them (code page 437 as UTF-8). Blank lines
// and lines starting with # are comments. Texts match ignoring case, the
// blanks around them and a trailing " (Default)".
#pragma once

#include <cstdint>
#include <string>

enum class StepKind { Choose, Type, Press };

struct AnswerStep {
  StepKind kind = StepKind::Press;
  std::string screen;
  std::string answer;
};

// A comment or blank line, which is no step.
bool IsAnswerComment(const std::string& line);
// False with *why when the line is no step.
bool ParseAnswerStep(const std::string& line, AnswerStep* step, std::string* why);
std::string FormatAnswerStep(const AnswerStep& step);
const char* StepKindWord(StepKind kind);

// Code page 437 bytes as UTF-8, blanks around them dropped.
std::string ShownText(const char* text);
// The text without blanks around it and without a trailing "(Default)".
std::string WithoutDefault(const std::string& text);
// Lower-case ASCII, no blanks around, no trailing "(Default)".
std::string FoldedText(const std::string& text);
// The text before the first run of two or more blanks (a main-menu line's
// label before its selection); the whole text when there is none.
std::string LabelOf(const std::string& text);
// Up to and including the first full stop followed by a blank; the whole
// text when there is none.
std::string FirstSentence(const std::string& text);
// A yes/no question without the " (Y or N)" it ends with (any case), so a
// step may name it either way; other texts come back as they are.
std::string WithoutYesOrNo(const std::string& text);

// "Enter", "Esc", "Y", "F1", "Up", ...; a key without a name as 0x1234.
std::string KeyName(uint16_t key);
// The key a name gives (letters in either case give the capital); 0 when the
// name is none.
uint16_t KeyOfName(const std::string& name);
