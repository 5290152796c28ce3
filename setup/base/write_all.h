// The one loop that writes a whole buffer to a file descriptor: the terminal,
// standard error, the record of answers, a signal handler's bytes. A write cut
// short by a signal (EINTR) is tried again, a short write goes on from where
// it stopped, and a descriptor that would block (a terminal shared with a
// non-blocking input) is waited on for up to a second at a time.
// Async-signal-safe: write and poll only.
#pragma once

#include <cstddef>

// True when every byte went; false with errno set otherwise (EIO where write
// took nothing without saying why, ETIMEDOUT when the descriptor stayed full).
bool WriteAllBytes(int fd, const void* data, std::size_t size);
