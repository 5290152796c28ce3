// The lines of an answers file (or of standard input), read one at a time
// when the program needs the next one: a fixed buffer and a line of bounded
// length, whatever the size of the input, and no read ahead that would wait
// for a writer still to come.
#pragma once

#include <cstddef>
#include <string>

// Longer lines are none: they are cut off and reported by their number.
constexpr std::size_t kAnswerLineMax = 4096;

struct AnswerLines {
  int fd = -1;
  bool owned = false;      // closed at the end (standard input is not)
  bool ended = false;      // the input has ended, or failed
  bool skipping = false;   // within a line too long, whose rest is no line
  int failure = 0;         // errno of a failed read
  std::size_t number = 0;  // lines read so far
  std::size_t begin = 0;   // the unread bytes of buffer
  std::size_t end = 0;
  char buffer[65536];
};

// NotYet: only with a bounded wait, nothing more was written meanwhile.
enum class LineRead { Line, TooLong, End, Failed, NotYet };

// Opens path ("-": standard input). False with *error when it cannot be read.
bool OpenAnswerLines(const std::string& path, AnswerLines* in, std::string* error);
// The next line without its line end (LF or CR LF; a byte-order mark first
// in the input is dropped). TooLong: a line of more than kAnswerLineMax
// bytes, of which *line holds the first ones; the rest of it is skipped by
// the next read, so that a line that never ends is never waited for.
// Failed: a read failed (in->failure says why). With waitMs of 0 or more, a
// writer silent for that long is not waited for (NotYet; a part of a line
// read before is then lost).
LineRead ReadAnswerLine(AnswerLines* in, std::string* line, int waitMs = -1);
void CloseAnswerLines(AnswerLines* in);
