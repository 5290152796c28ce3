/*
 * Sends the bytes to standard output by explicit length, zero bytes included.
 */
#include "setup/terminal/terminal_write.h"

#include <unistd.h>

#include "setup/base/write_all.h"

void WriteToTerminal(const std::string& bytes) {
  WriteAllBytes(STDOUT_FILENO, bytes.data(), bytes.size());
}
