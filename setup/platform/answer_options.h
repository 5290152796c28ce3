// The answers options of the host's command line, taken out of the words
// before the other host options are read:
//
//   --record FILE     an interactive run that also writes each answer to FILE
//   --answers FILE    a run without a terminal that takes its answers from
//                     FILE ("-": standard input)
#pragma once

#include <string>
#include <vector>

enum class AnswersUse { None, Record, Replay };

struct AnswerOptions {
  AnswersUse use = AnswersUse::None;
  std::string file;
};

// Removes the two options and their values from words (argument 0 first),
// stopping at "--", which it leaves for the host options. False with *error
// when a value is missing, an option is given twice, or both are given.
bool TakeAnswerOptions(std::vector<std::string>* words, AnswerOptions* options,
                       std::string* error);
