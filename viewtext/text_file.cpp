#include "viewtext/text_file.h"

#include <sys/stat.h>

namespace {

constexpr char CtrlZ = 0x1A;

}  // namespace

bool TextOpen(TextFile& file, const char* name) {
  file = TextFile{};
  std::FILE* stream = std::fopen(name, "rb");
  if (stream == nullptr) {
    return false;
  }
  // DOS refuses to open a directory as a file; the host would open it and fail on the read.
  struct stat info {};
  if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    return false;
  }
  file.stream = stream;
  return true;
}

std::size_t TextReadBlock(TextFile& file, char* buffer, std::size_t size) {
  if (size < 2) {
    return 0;
  }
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
    // A held CR keeps the first byte of the buffer, so the text never overtakes the bytes.
    const std::size_t start = file.heldCr ? 1 : 0;
    const std::size_t got = std::fread(buffer + start, 1, size - start, file.stream);
    if (got == 0) {
      // A read error ends the text like the end of the file does.
      file.ended = true;
      continue;
    }
    std::size_t in = start;
    const std::size_t end = start + got;
    std::size_t out = 0;
    if (file.heldCr) {
      file.heldCr = false;
      buffer[out++] = buffer[in] == '\n' ? '\n' : '\r';
      if (buffer[in] == '\n') {
        ++in;
      }
    }
    for (; in < end; ++in) {
      const char c = buffer[in];
      if (c == '\r') {
        if (in + 1 == end) {
          file.heldCr = true;
          break;
        }
        if (buffer[in + 1] == '\n') {
          ++in;
          buffer[out++] = '\n';
          continue;
        }
      } else if (c == CtrlZ) {
        file.ended = true;
        file.heldCr = false;
        break;
      }
      buffer[out++] = c;
    }
    if (out > 0) {
      return out;
    }
  }
}

void TextClose(TextFile& file) {
  if (file.stream != nullptr) {
    std::fclose(file.stream);
  }
  file = TextFile{};
}
