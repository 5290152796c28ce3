/*
 * Parses words and numbers with plain character tests. No function here keeps state, so they can
 * be called in any order, and each expects NUL-terminated text.
 */
#include "setup/files/cfg_text.h"

namespace {
char FoldAz(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool BeginsWithFolded(const char* text, const char* word) {
  // A text that ends early differs at its NUL.
  for (; *word != '\0'; ++word, ++text) {
    if (FoldAz(*text) != FoldAz(*word)) return false;
  }
  return true;
}

int16_t DecimalValue(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint16_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
  // Negating in unsigned arithmetic keeps the wrap defined: "-32768" collects 32768 and comes back
  // as -32768, while "40000" gives -25536.
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

int32_t LongDecimalValue(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // The magnitude of INT32_MIN; more digits change nothing once it is passed.
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    // Digits past the limit are still consumed but not added, so value stays below ten times
    // kLimit and cannot overflow 64 bits.
    if (value < kLimit) value = value * 10 + (*text - '0');
  }
  if (negative) return value >= kLimit ? INT32_MIN : static_cast<int32_t>(-value);
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}
