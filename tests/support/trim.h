// Blanks off the ends of screen text, for comparing rows with what they say.
#pragma once

#include <string>
#include <utility>

namespace testsupport {

inline std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

inline std::string Trimmed(std::string text) {
  text = TrimRight(std::move(text));
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

}  // namespace testsupport
