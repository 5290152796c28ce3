#include "viewtext/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char kCtrlZ = 0x1A;

// Reads up to size bytes; 0 at the end of the file and on a read error, which ends the text
// the same way.
std::size_t ReadSome(int fd, char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd, into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return 0;
  }
}

}  // namespace

bool TextOpen(TextFile* file, const char* name) {
  *file = TextFile{};
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // DOS refuses to open a directory as a file; the host would open it and fail on the read.
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return false;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  file->fd = fd;
  return true;
}

std::size_t TextReadBlock(TextFile* file, TextBlock* block) {
  for (;;) {
    if (file->ended) {
      // A CR at the very end of the file stays a CR.
      if (file->heldCr) {
        file->heldCr = false;
        block->text[0] = '\r';
        return 1;
      }
      return 0;
    }
    char* from = block->read + kTextReadOffset;
    std::size_t size = ReadSome(file->fd, from, kTextBlockSize);
    if (size == 0) {
      file->ended = true;
      continue;
    }
    if (file->heldCr) {
      *--from = '\r';
      ++size;
    }
    // A Ctrl-Z ends the text: nothing after it is shown, and no more is read.
    if (const void* stop = std::memchr(from, kCtrlZ, size)) {
      size = static_cast<std::size_t>(static_cast<const char*>(stop) - from);
      file->ended = true;
      file->heldCr = false;
    } else {
      // The next block tells what a CR at the end of this one is.
      file->heldCr = from[size - 1] == '\r';
      size -= file->heldCr ? 1 : 0;
    }
    const std::size_t text = ConvertNewlines(from, size, block->text);
    if (text > 0) return text;
  }
}

void TextClose(TextFile* file) {
  if (file->fd >= 0) close(file->fd);
  *file = TextFile{};
}
