// The newline conversion of a DOS text-mode read: CR LF becomes LF.
#pragma once

#include <cstddef>

// Bytes past the end of its input that ConvertNewlines may read, and past the end of its output
// that it may write. What it reads there does not count; what it writes there is not text.
constexpr std::size_t kNewlineSlack = 32;

// Copies size bytes at from into out, which may not overlap them, leaving out each CR that an LF
// follows, and returns how many bytes out holds. Every other byte is copied, a CR at the very end
// too (what follows it is not known here). Both from and out need kNewlineSlack bytes of room
// past size.
std::size_t ConvertNewlines(const char* from, std::size_t size, char* out);

// The ways the conversion can step through the bytes: one at a time, or 16 or 32 at once with
// the vector instructions of the machine. ConvertNewlines takes the widest the machine has.
enum class NewlineStep { Byte, Sse2, Avx2 };

// Whether this machine can take that step.
bool HasNewlineStep(NewlineStep step);

// ConvertNewlines by the given step, which the machine must have.
std::size_t ConvertNewlinesBy(NewlineStep step, const char* from, std::size_t size, char* out);
