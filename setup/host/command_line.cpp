/*
 * Keeps one copied argument list for the program, replaced whole by each set; DosArg hands out
 * pointers into it.
 */
#include "setup/host/command_line.h"

#include <string>
#include <vector>

#include "setup/base/module_state.h"

namespace {
std::vector<std::string> words;
std::vector<char*> pointers;

const ModuleReset kReset([] {
  words.clear();
  pointers.clear();
});
}  // namespace

void SetDosCommandLine(int argc, char** argv) {
  words.assign(argv, argv + argc);
  // Pointers are taken once words is complete: growing it could move the strings.
  pointers.clear();
  for (auto& w : words) pointers.push_back(w.data());
}

int DosArgCount() { return static_cast<int>(pointers.size()); }

char* DosArg(int index) {
  if (index < 0 || index >= DosArgCount()) return nullptr;
  return pointers[index];
}
