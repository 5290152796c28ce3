#include "setup/platform/command_line.h"
#include "setup/startup/exit_to_dos.h"

namespace {
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares over the length of word only, so a longer argument that begins
// with it matches; a shorter one differs at its end.
bool BeginsWith(const char* argument, const char* word) {
  for (; *word; ++argument, ++word) {
    if (*argument == '\0' || FoldCase(*argument) != FoldCase(*word)) return false;
  }
  return true;
}
}  // namespace

char* FindSwitch(const char* word) {
  for (int i = 1; i < DosArgCount(); ++i) {
    char* argument = DosArg(i);
    if (argument && BeginsWith(argument, word)) return argument;
  }
  return nullptr;
}
