#include "viewtext/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

constexpr char CtrlZ = 0x1A;

// TextSearchWidth bytes compared at once (the compiler's vector extension: SIMD registers where
// the machine has them).
using Chunk = unsigned char __attribute__((vector_size(TextSearchWidth)));
using Words = std::uint64_t[TextSearchWidth / sizeof(std::uint64_t)];

// The first CR or Ctrl-Z in [from, end), or end. Reads up to TextSearchWidth - 1 bytes past end,
// which the buffer has room for; what it finds there does not count.
char* FindMark(char* from, char* end) {
  for (; from < end; from += TextSearchWidth) {
    Chunk bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    const auto marks = (bytes == '\r') | (bytes == CtrlZ);
    Words words;
    std::memcpy(&words, &marks, sizeof words);
    for (std::size_t i = 0; i < std::size(words); ++i) {
      if (words[i] != 0) {
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(words[i])
                                                                   : std::countl_zero(words[i]);
        char* found = from + i * sizeof(std::uint64_t) + static_cast<std::size_t>(bit / 8);
        return found < end ? found : end;
      }
    }
  }
  return end;
}

// Reads up to size bytes; 0 at the end of the file and on a read error, which ends the text
// the same way.
std::size_t ReadSome(int fd, char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd, into, size);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      return 0;
    }
  }
}

// Moves the run [from, to) down to out, which is never past from, and returns the new end of out.
char* MoveRun(char* out, const char* from, const char* to) {
  const std::size_t length = static_cast<std::size_t>(to - from);
  if (out != from) {
    std::memmove(out, from, length);
  }
  return out + length;
}

}  // namespace

bool TextOpen(TextFile& file, const char* name) {
  file = TextFile{};
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  // DOS refuses to open a directory as a file; the host would open it and fail on the read.
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return false;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  file.fd = fd;
  return true;
}

// The bytes are read one place into the buffer, so that a CR held from the last block can go in
// front of them. The search stops at each CR and at a Ctrl-Z: the text between moves down in whole
// runs, and only the CR of a CR LF pair is dropped (its LF starts the next run).
std::size_t TextReadBlock(TextFile& file, char (&buffer)[TextBufferSize]) {
  for (;;) {
    if (file.ended) {
      // A CR at the very end of the file stays a CR.
      if (file.heldCr) {
        file.heldCr = false;
        buffer[0] = '\r';
        return 1;
      }
      return 0;
    }
    char* const start = buffer + 1;
    const std::size_t got = ReadSome(file.fd, start, TextBlockSize);
    if (got == 0) {
      file.ended = true;
      continue;
    }
    char* end = start + got;
    char* out = buffer;
    if (file.heldCr) {
      file.heldCr = false;
      // Before an LF the held CR goes; before anything else, a Ctrl-Z too, it stays.
      if (*start != '\n') {
        *out++ = '\r';
      }
    }
    char* run = start;  // the first byte not yet moved
    for (char* mark = FindMark(start, end); mark != end; mark = FindMark(mark + 1, end)) {
      if (*mark == CtrlZ) {
        end = mark;
        file.ended = true;
        break;
      }
      if (mark + 1 == end) {
        // The next block tells what this CR is.
        out = MoveRun(out, run, mark);
        run = end;
        file.heldCr = true;
        break;
      }
      if (mark[1] == '\n') {
        out = MoveRun(out, run, mark);
        run = mark + 1;
      }
    }
    out = MoveRun(out, run, end);
    if (out != buffer) {
      return static_cast<std::size_t>(out - buffer);
    }
  }
}

void TextClose(TextFile& file) {
  if (file.fd >= 0) {
    close(file.fd);
  }
  file = TextFile{};
}
