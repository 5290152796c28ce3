// StringLists built by the compiler: the program's built-in texts lie in its
// data in the same form as lists read from files (a 16-bit count, then the
// NUL-terminated texts back to back), and need no heap.
#pragma once

#include <cstddef>

template <std::size_t Size>
struct BuiltInList {
  char bytes[Size];
};

// Each text's array size includes its NUL, so the sizes add up to the list's.
template <std::size_t... Sizes>
constexpr BuiltInList<2 + (Sizes + ... + 0)> MakeBuiltInList(const char (&... texts)[Sizes]) {
  BuiltInList<2 + (Sizes + ... + 0)> list{};
  constexpr std::size_t count = sizeof...(Sizes);
  list.bytes[0] = static_cast<char>(count & 0xFF);
  list.bytes[1] = static_cast<char>(count >> 8);
  std::size_t at = 2;
  auto append = [&](const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) list.bytes[at++] = text[i];
  };
  (append(texts, Sizes), ...);
  return list;
}
