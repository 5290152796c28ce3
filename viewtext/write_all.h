// Writing to a file descriptor until every byte is out.
#pragma once

#include <cstddef>

// Writes size bytes of data to fd, as many calls as a short write takes; false on an error, with
// errno telling which. Into a pipe whose reader has gone, SIGPIPE ends the program first unless
// it is ignored; then the error is EPIPE.
bool WriteAll(int fd, const char* data, std::size_t size);
