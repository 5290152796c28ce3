// Bytes for the user's terminal, written whole.
#pragma once

#include <string>

// Writes all of bytes to standard output, again after a signal cut a write
// short; stops only when the terminal is gone.
void WriteToTerminal(const std::string& bytes);
