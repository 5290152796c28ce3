// viewtext FILE: shows a text file, waits for one key, and tells the caller whether it was Enter.
//
// Exit status: 0 when the key is Enter; 1 for any other key, for a wrong argument count or a file
// that cannot be opened (no key is waited for then), and also when the input ends before a key
// arrives (no key is not Enter); 2 when the text cannot be written (no key is waited for, and a
// batch file's IF ERRORLEVEL 1 still reads it as not Enter). Ctrl-C during the wait kills the
// program with SIGINT; a write into a pipe whose reader has gone kills it with SIGPIPE, quietly,
// unless the caller ignores SIGPIPE (that is a write error then).
// "viewtext --help" prints how to use it and "viewtext --version" the version, both ending with 0
// (files of those names are ./--help and ./--version).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "viewtext/console_key.h"
#include "viewtext/help_text.h"
#include "viewtext/text_copy.h"
#include "viewtext/text_file.h"
#include "viewtext/write_all.h"

namespace {

constexpr int kWriteFailed = 2;

// Writes text to standard output; on an error says what could not be written and why.
bool Put(const char* text, std::size_t size, const char* what) {
  if (WriteAll(STDOUT_FILENO, text, size)) return true;
  std::fprintf(stderr, "viewtext: cannot write the %s: %s\n", what, std::strerror(errno));
  return false;
}

bool Put(const char* text, const char* what) { return Put(text, std::strlen(text), what); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    return Put(kHelpText, "help text") ? 0 : kWriteFailed;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    return Put("viewtext " PROGRAM_VERSION "\n", "version") ? 0 : kWriteFailed;
  if (argc != 2) {
    std::fputs("Usage: viewtext FILENAME\n", stdout);
    return 1;
  }
  TextFile file;
  if (!TextOpen(&file, argv[1])) {
    std::printf("Can't open %s !!\n", argv[1]);
    return 1;
  }
  // The text goes out in blocks, to a terminal too (one write per block, not per line). The DOS
  // program read lines of at most 79 characters and wrote each piece unchanged: the output is the
  // same.
  if (const int error = CopyText(&file, STDOUT_FILENO); error != 0) {
    TextClose(&file);
    std::fprintf(stderr, "viewtext: cannot write the text: %s\n", std::strerror(error));
    return kWriteFailed;
  }
  TextClose(&file);

  std::optional<int> key = WaitConsoleKey(STDIN_FILENO);
  return key == kEnterKey ? 0 : 1;
}
