// The bytes an xterm-like terminal sends for the keys the end-to-end tests
// type.
#pragma once

inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kUp = "\x1b[A";
inline constexpr const char* kHome = "\x1b[H";
inline constexpr const char* kEnd = "\x1b[F";
inline constexpr const char* kEnter = "\r";
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kBackspace = "\x7f";
