#include "bench/viewtext_figures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/process_util.h"
#include "bench/pty_waits.h"
#include "tests/support/pty_session.h"

namespace {

namespace fs = std::filesystem;

// A CR LF text file of about mb megabytes.
std::string MakeText(const TempDir& dir, const std::string& name, int mb) {
  const std::string path = dir.Path(name);
  std::ofstream out(path, std::ios::binary);
  std::string block;
  for (int i = 0; block.size() < (1u << 20); ++i)
    block += "Line " + std::to_string(i) + " of the text, with some words to fill it out.\r\n";
  block.resize(1u << 20);
  for (int i = 0; i < mb; ++i) out << block;
  return path;
}

// write and writev calls of a command run in the pseudo-terminal, by strace.
std::optional<long> StracedWriteCalls(const std::vector<std::string>& command, bool waitsForKey,
                                      const TempDir& dir) {
  const std::string stats = dir.Path("strace.txt");
  PtyOptions options{
      "/usr/bin/strace", {"-c", "-e", "trace=write,writev", "-o", stats}, dir.Path()};
  options.args.insert(options.args.end(), command.begin(), command.end());
  PtySession s(options);
  if (waitsForKey) {
    WaitQuiet(s, 500, 120000);
    s.SendKeys("\r");
  }
  if (!s.WaitExit(120000)) return std::nullopt;
  std::ifstream in(stats);
  std::string line;
  long calls = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.size() >= 5 && (w.back() == "write" || w.back() == "writev")) calls += std::stol(w[3]);
  }
  return calls;
}

}  // namespace

void PrintViewtextFigures(int runs, const TempDir& scratch) {
  // viewtext against tr -d '\r' and against cat, which converts nothing: to /dev/null and to a
  // regular file; and write calls to a terminal.
  const int bigMb = 200;
  const std::string big = MakeText(scratch, "BIG.TXT", bigMb);
  const std::string copy = scratch.Path("COPY.TXT");
  Figure speed = MakeFigure("viewtext on 200 MB of CR LF text to /dev/null, against tr -d '\\r'",
                            "ms", 1.2, "<= 1.2x");
  Figure toNull =
      MakeFigure("viewtext on 200 MB of CR LF text to /dev/null, against cat", "ms", 3, "<= 3x");
  Figure toFile = MakeFigure("viewtext on 200 MB of CR LF text to a regular file, against cat",
                             "ms", 1.5, "<= 1.5x");
  for (int run = 0; run < runs; ++run) {
    speed.ours.push_back(TimedRun({VIEWTEXT_BIN, big}, "/dev/null", "/dev/null"));
    speed.reference.push_back(TimedRun({"/usr/bin/tr", "-d", "\r"}, big, "/dev/null"));
    toNull.ours.push_back(speed.ours.back());
    toNull.reference.push_back(TimedRun({"/bin/cat", big}, "/dev/null", "/dev/null"));
    // Each run writes a new file: freeing the last copy's 200 MB of pages, which truncating it
    // would take inside the timed run, is left out of both.
    fs::remove(copy);
    toFile.ours.push_back(TimedRun({VIEWTEXT_BIN, big}, "/dev/null", copy));
    fs::remove(copy);
    toFile.reference.push_back(TimedRun({"/bin/cat", big}, "/dev/null", copy));
  }
  fs::remove(copy);
  fs::remove(big);
  toFile.note =
      "cat copies a file to a file inside the kernel (copy_file_range); viewtext reads, "
      "converts and writes";
  PrintFigure(speed);
  PrintFigure(toNull);
  PrintFigure(toFile);

  const int ttyMb = 4;
  const std::string text = MakeText(scratch, "TTY.TXT", ttyMb);
  Figure writes = MakeFigure("viewtext to a terminal: write calls per MB, against tr -d '\\r'",
                             "calls", 2, "<= 2x");
  for (int run = 0; run < std::min(runs, 3); ++run) {
    const auto ours = StracedWriteCalls({VIEWTEXT_BIN, text}, true, scratch);
    const auto reference =
        StracedWriteCalls({"/bin/sh", "-c", "exec tr -d '\\r' < " + text}, false, scratch);
    if (!ours || !reference) break;
    writes.ours.push_back(static_cast<double>(*ours) / ttyMb);
    writes.reference.push_back(static_cast<double>(*reference) / ttyMb);
  }
  PrintFigure(writes);
}
