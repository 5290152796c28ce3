/*
 * Passes each block from TextReadBlock to WriteAll until the text ends.
 */
#include "viewtext/text_copy.h"

#include <cerrno>

#include "viewtext/write_all.h"

int CopyText(TextFile* file, int fd) {
  // Over 2 MiB, kept off the stack and shared by all calls.
  static TextBlock block;
  std::size_t size = 0;
  while ((size = TextReadBlock(file, &block)) > 0) {
    if (!WriteAll(fd, block.text, size)) return errno != 0 ? errno : EIO;
  }
  return 0;
}
