/*
 * Returns the whole matching argument, so a caller can read what follows the word.
 */
#include "setup/files/cfg_text.h"
#include "setup/host/command_line.h"
#include "setup/startup/exit_to_dos.h"

char* FindSwitch(const char* word) {
  for (int i = 1; i < DosArgCount(); ++i) {
    char* argument = DosArg(i);
    if (argument && BeginsWithFolded(argument, word)) return argument;
  }
  return nullptr;
}
