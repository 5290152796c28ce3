/*
 * Keeps copies of the argument words and hands them out by index as writable C strings.
 */
#include "setup/host/command_line.h"

#include <string>
#include <vector>

#include "setup/base/module_state.h"

namespace {
// The words, and pointers into them as a DOS program's argv.
struct CommandLineState {
  std::vector<std::string> words;
  std::vector<char*> pointers;
};
CommandLineState state;

const ModuleReset kReset([] { state = {}; });
}  // namespace

void SetDosCommandLine(int argc, char** argv) {
  state.words.assign(argv, argv + argc);
  state.pointers.clear();
  // Pointers are taken once all words are in place, because a growing vector would move them; a
  // later call invalidates them.
  for (auto& w : state.words) state.pointers.push_back(w.data());
}

int DosArgCount() { return static_cast<int>(state.pointers.size()); }

char* DosArg(int index) {
  if (index < 0 || index >= DosArgCount()) return nullptr;
  return state.pointers[index];
}
