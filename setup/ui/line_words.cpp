/*
 * Breaks text to a width counted in characters and compares phrases with letter case folded,
 * keeping no state between calls. Wrapping splits the text at its newlines first, then cuts each
 * piece at blanks, using byte offsets that stay on UTF-8 character starts. Of the two comparisons,
 * one looks for a run of bytes anywhere, even inside a word, while the other works on whole words
 * in any order.
 */
#include "setup/ui/line_words.h"

#include <cstddef>

namespace {
// A status line that adds no more words than these to its title repeats it.
constexpr int kMoreWords = 2;

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t Characters(const std::string& text, std::size_t from, std::size_t to) {
  std::size_t n = 0;
  for (std::size_t i = from; i < to; ++i)
    if (!Continuation(text[i])) ++n;
  return n;
}

// The byte after count characters from from (or the end).
std::size_t AfterCharacters(const std::string& text, std::size_t from, std::size_t count) {
  std::size_t i = from;
  for (std::size_t n = 0; i < text.size() && n < count; ++n) {
    ++i;
    while (i < text.size() && Continuation(text[i])) ++i;
  }
  return i;
}

std::string WrappedLine(const std::string& line, std::size_t width, std::size_t indent) {
  // Keeps the room of later lines at least one character; an indent above the width would wrap the
  // unsigned subtraction below to a huge room.
  if (width <= indent + 1) indent = 0;
  if (width < 1) width = 1;
  std::string out;
  std::size_t start = 0;
  bool first = true;
  for (;;) {
    const std::size_t room = first ? width : width - indent;
    const std::string lead = first ? "" : std::string(indent, ' ');
    if (Characters(line, start, line.size()) <= room) {
      out += lead + line.substr(start) + "\n";
      return out;
    }
    const std::size_t limit = AfterCharacters(line, start, room);  // first byte that does not fit
    // The search includes the byte at limit, so a word that exactly fills the room stays whole:
    // "abc def" at width 3 has limit 3, a blank, and gives "abc" and "def".
    std::size_t cut = line.rfind(' ', limit);
    std::size_t next;
    if (cut == std::string::npos || cut <= start) {
      cut = limit;  // one word longer than the room
      next = limit;
    } else {
      next = cut + 1;
      while (cut > start && line[cut - 1] == ' ') --cut;
    }
    out += lead + line.substr(start, cut - start) + "\n";
    while (next < line.size() && line[next] == ' ') ++next;
    start = next;
    first = false;
    // Blanks left at the end make no further line.
    if (start >= line.size()) return out;
  }
}

// Bytes outside A-Z pass unchanged, so accented letters match only in the same case.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added blank ends the last word, which would otherwise be lost.
  for (char c : text + " ") {
    if (c == ' ' || c == '\t') {
      if (!word.empty() && word != "the") words.push_back(word);
      word.clear();
    } else {
      word += Folded(c);
    }
  }
  return words;
}
}  // namespace

std::string WrappedLines(const std::string& text, int width, int indent) {
  std::string out;
  std::size_t start = 0;
  // A final newline adds no empty line, but one between two others does; empty text gives an empty
  // result.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += WrappedLine(text.substr(start, end - start),
                       static_cast<std::size_t>(width < 1 ? 1 : width),
                       static_cast<std::size_t>(indent < 0 ? 0 : indent));
    start = end + 1;
  }
  return out;
}

bool HoldsFolded(const std::string& text, const std::string& part) {
  if (part.empty()) return true;
  if (part.size() > text.size()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    std::size_t j = 0;
    while (j < part.size() && Folded(text[i + j]) == Folded(part[j])) ++j;
    if (j == part.size()) return true;
  }
  return false;
}

bool SaysNoMore(const std::string& title, const std::string& text) {
  const std::vector<std::string> titleWords = Words(title);
  const auto inTitle = [&](const std::string& w) {
    for (const auto& t : titleWords)
      if (t == w) return true;
    return false;
  };
  const std::vector<std::string> words = Words(text);
  for (const auto& w : titleWords) {
    bool found = false;
    for (const auto& x : words) found = found || x == w;
    if (!found) return false;
  }
  // Repeated extra words count each time: for the title "Select IRQ", "Select IRQ now now" adds
  // two and passes, a third "now" fails.
  int more = 0;
  for (const auto& w : words) more += inTitle(w) ? 0 : 1;
  return more <= kMoreWords;
}

std::string JoinedWords(const std::vector<std::string>& words, const char* last) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i)
    out += (i == 0 ? "" : i + 1 == words.size() ? last : ", ") + words[i];
  return out;
}
