// viewtext FILE: shows a text file, waits for one key, and tells the caller whether it was Enter.
//
// Exit status: 0 when the key is Enter; 1 for any other key, for a wrong argument count or a file
// that cannot be opened (no key is waited for then), and also when the input ends before a key
// arrives (no key is not Enter). Ctrl-C during the wait kills the program with SIGINT.
// "viewtext --version" prints the version and ends with 0 (a file of that name is ./--version).
#include "viewtext/console_key.h"
#include "viewtext/text_file.h"

#include <unistd.h>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("viewtext " PROGRAM_VERSION "\n", stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs("Usage: viewtext FILENAME\n", stdout);
    return 1;
  }
  // The text goes out in blocks, to a terminal too (one write per block, not per line). The DOS
  // program read lines of at most 79 characters and wrote each piece unchanged: the output is the
  // same.
  static char block[TextBufferSize];
  std::setvbuf(stdout, nullptr, _IOFBF, TextBlockSize);
  TextFile file;
  if (!TextOpen(file, argv[1])) {
    std::printf("Can't open %s !!\n", argv[1]);
    return 1;
  }
  std::size_t count = 0;
  while ((count = TextReadBlock(file, block)) > 0) {
    std::fwrite(block, 1, count, stdout);
  }
  TextClose(file);
  std::fflush(stdout);

  std::optional<int> key = WaitConsoleKey(STDIN_FILENO);
  return key == EnterKey ? 0 : 1;
}
