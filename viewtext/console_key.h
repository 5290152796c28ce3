// One key read the way DOS console input without echo reads it.
#pragma once

#include <optional>

// Key codes: the character code of an ordinary key, a negative value for an extended key (a
// function, cursor or Alt key). Only Enter matters to the caller.
constexpr int kEnterKey = 13;

// Waits for one key on fd. From a terminal the key is read raw (see key_mode.h); otherwise it is
// the next byte of the input. No value when the input has ended (or fails) before a key.
std::optional<int> WaitConsoleKey(int fd);
