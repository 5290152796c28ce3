/*
 * Filters the argument words in one pass, copying what is not an answers option to rest. That
 * replaces *words only on success, so a failed call leaves *words as it was.
 */
#include "setup/platform/answer_options.h"

bool TakeAnswerOptions(std::vector<std::string>* words, AnswerOptions* options,
                       std::string* error) {
  *options = AnswerOptions{};
  std::vector<std::string> rest;
  std::size_t i = 0;
  for (; i < words->size(); ++i) {
    const std::string& word = (*words)[i];
    if (word == "--") break;
    const bool record = word == "--record";
    // Word 0 is kept even when it spells an option.
    if (i == 0 || (!record && word != "--answers")) {
      rest.push_back(word);
      continue;
    }
    if (options->use != AnswersUse::None) {
      *error = "--record and --answers are given together or twice";
      return false;
    }
    if (i + 1 >= words->size() || (*words)[i + 1].empty()) {
      *error = word + " wants a file";
      return false;
    }
    options->use = record ? AnswersUse::Record : AnswersUse::Replay;
    options->file = (*words)[++i];
    if (record && options->file == "-") {
      *error = "--record wants a file, not standard output";
      return false;
    }
  }
  // Here i stands at "--" or at the end, so the tail is copied unread.
  rest.insert(rest.end(), words->begin() + static_cast<std::ptrdiff_t>(i), words->end());
  *words = std::move(rest);
  return true;
}
