// The figures of the real programs: setup in an 80x25 pseudo-terminal
// (TERM=xterm-256color) with a terminal emulator library keeping the screen,
// against the fewest bytes that redraw what changed and against a bare
// ncursesw program; viewtext against tr -d '\r' and cat; CPU while waiting; private
// memory. Every figure is measured side by side, BENCH_RUNS times (5).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/process_util.h"
#include "bench/screen_bound.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char kDown[] = "\x1bOB";  // xterm's cursor down in keypad mode, as setup sets it
const char kTitle[] = " Specify Hardware Configuration ";

int Runs() {
  const char* text = std::getenv("BENCH_RUNS");
  const int n = text ? std::atoi(text) : 5;
  return n > 0 ? n : 5;
}

// The demo medium's copies: the medium (CD-ROM D:) and a work folder (C:).
struct Demo {
  TempDir medium{"bench-medium-"};
  TempDir work{"bench-work-"};
  Demo() {
    fs::copy(DEMO_MEDIUM, medium.Path(), fs::copy_options::recursive);
    fs::copy_file(fs::path(DEMO_MEDIUM) / "PRINTER.LST", work.Path("PRINTER.LST"));
  }
  PtyOptions Setup(const std::vector<std::string>& words) const {
    PtyOptions options{
        SETUP_BIN,
        {"--cdrom", "D=" + medium.Path(), "--medium", medium.Path(), "--drive", "C=" + work.Path()},
        work.Path()};
    options.args.insert(options.args.end(), words.begin(), words.end());
    return options;
  }
};

// Reads output until none has come for quietMs (or timeoutMs ran out). The
// benchmarks may wait for a quiet terminal: they count what is sent, and a
// figure is no test.
void WaitQuiet(PtySession& s, int quietMs, int timeoutMs) {
  const double deadline = NowMs() + timeoutMs;
  double quietUntil = NowMs() + quietMs;
  while (NowMs() < deadline && NowMs() < quietUntil) {
    if (s.ReadOutput(std::max(1, static_cast<int>(quietUntil - NowMs()))))
      quietUntil = NowMs() + quietMs;
  }
}

// Reads output until the screen is no longer `before`, then until it is quiet.
bool WaitChangeThenQuiet(PtySession& s, const ScreenCells& before, int quietMs = 150) {
  const double deadline = NowMs() + 10000;
  while (NowMs() < deadline) {
    WaitQuiet(s, 20, 200);
    if (!SameScreen(CaptureScreen(s), before)) {
      WaitQuiet(s, quietMs, 30000);
      return true;
    }
  }
  return false;
}

bool MainMenuUp(PtySession& s) {
  if (!s.WaitForText(kTitle, 15000)) return false;
  WaitQuiet(s, 300, 10000);
  return true;
}

// One curses colour per PC colour number; -1 for the terminal's default.
int CursesColour(int pc, bool isDefault) {
  if (isDefault) return -1;
  return (pc & 0xA) | (pc & 1) << 2 | (pc & 4) >> 2;
}

uint32_t FirstCodePoint(const std::string& utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  if (utf8.empty()) return ' ';
  if (p[0] < 0x80) return p[0];
  if ((p[0] & 0xE0) == 0xC0 && utf8.size() >= 2) return (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
  if ((p[0] & 0xF0) == 0xE0 && utf8.size() >= 3)
    return (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
  return '?';
}

void WriteFrame(const ScreenCells& cells, const std::string& path) {
  std::ofstream out(path);
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      const PtyCell& cell = cells[r][c];
      out << r << ' ' << c << ' ' << CursesColour(cell.fg, cell.defaultFg) << ' '
          << CursesColour(cell.bg, cell.defaultBg) << ' ' << (cell.bold ? 1 : 0) << ' '
          << (cell.reverse ? 1 : 0) << ' ' << FirstCodePoint(cell.ch) << '\n';
    }
}

// Milliseconds from the start of the program until the screen is `frame`.
std::optional<double> TimeToFrame(const PtyOptions& options, const ScreenCells& frame,
                                  long* privateKb) {
  const double start = NowMs();
  PtySession s(options);
  const double deadline = start + 15000;
  while (NowMs() < deadline) {
    if (!s.ReadOutput(20)) continue;
    if (SameScreen(CaptureScreen(s), frame)) {
      const double elapsed = NowMs() - start;
      WaitQuiet(s, 100, 2000);
      if (privateKb) *privateKb = PrivateKb(s.Pid());
      return elapsed;
    }
  }
  return std::nullopt;
}

double CpuPercent(PtySession& s, int ms) {
  const long before = CpuTicks(s.Pid());
  SleepMs(ms);
  const long after = CpuTicks(s.Pid());
  return 100.0 * static_cast<double>(after - before) / static_cast<double>(TicksPerSecond()) /
         (ms / 1000.0);
}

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
std::optional<long> WriteCalls(const std::vector<std::string>& command, bool waitsForKey,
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

int main() {
  const int runs = Runs();
  Demo demo;
  std::printf("Terminal and process figures, %d runs each\n\n", runs);
  PrintHeader();

  // Bytes per Down, 200 Downs queued, CPU in the menu and in a notice.
  Figure down = MakeFigure(
      "bytes per Down in the main menu, against the fewest bytes that redraw the changed cells",
      "B", 1.10, "<= 1.10x");
  Figure burst = MakeFigure("200 Downs queued at once, against one Down", "B", 5, "<= 5x");
  std::vector<double> combinedBound;  // with SGR sequences combined by hand
  std::vector<double> menuCpu, noticeCpu, bannerCpu, viewtextCpu;
  ScreenCells frame;
  for (int run = 0; run < runs; ++run) {
    PtySession s(demo.Setup({"NOINIT"}));
    if (!MainMenuUp(s)) {
      std::printf("setup did not show its main menu\n%s", s.ScreenText().c_str());
      return 1;
    }
    if (run == 0) frame = CaptureScreen(s);
    menuCpu.push_back(CpuPercent(s, 1000));
    long bytes = 0, bound = 0, combined = 0;
    const int moves = 6;
    for (int k = 0; k < moves; ++k) {
      const ScreenCells before = CaptureScreen(s);
      const auto start = s.BytesReceived();
      s.SendKeys(kDown);
      if (!WaitChangeThenQuiet(s, before)) break;
      bytes += static_cast<long>(s.BytesReceived() - start);
      const ScreenCells after = CaptureScreen(s);
      bound += FewestBytes(before, after);
      combined += FewestBytes(before, after, BoundStyle::Combined);
    }
    down.ours.push_back(static_cast<double>(bytes) / moves);
    down.reference.push_back(static_cast<double>(bound) / moves);
    combinedBound.push_back(static_cast<double>(combined) / moves);

    std::string keys;
    for (int k = 0; k < 200; ++k) keys += kDown;
    const ScreenCells before = CaptureScreen(s);
    const auto start = s.BytesReceived();
    s.SendKeys(keys);
    WaitChangeThenQuiet(s, before, 500);
    burst.ours.push_back(static_cast<double>(s.BytesReceived() - start));
    burst.reference.push_back(static_cast<double>(bytes) / moves);

    s.SendKeys("\x16");  // Ctrl-V: the version notice, waiting for Enter
    if (s.WaitForText("Press ENTER", 5000)) {
      WaitQuiet(s, 200, 5000);
      noticeCpu.push_back(CpuPercent(s, 1000));
    }
  }
  down.note =
      "the fewest bytes counted with the terminal's own capabilities (terminfo); with SGR "
      "sequences combined by hand they are " +
      Number(Median(combinedBound)) + " B (" + Number(Median(down.ours) / Median(combinedBound)) +
      "x)";
  PrintFigure(down);
  burst.note = "at 1.6 KB/s the queued keys take " + Number(Median(burst.ours) / 1600) +
               " s to paint, one Down " + Number(Median(burst.reference) / 1600) + " s";
  PrintFigure(burst);

  // First full main menu after exec, and private memory there.
  const TempDir scratch("bench-");
  const std::string framePath = scratch.Path("frame.txt");
  WriteFrame(frame, framePath);
  Figure first =
      MakeFigure("first full main menu after exec (NOINIT), against a bare ncursesw program", "ms",
                 1.5, "<= 1.5x");
  Figure memory = MakeFigure("private memory at the main menu, against the bare ncursesw program",
                             "KB", 0, "reported");
  PtyOptions bare{BARE_FRAME_BIN, {framePath}, scratch.Path()};
  for (int run = 0; run < runs; ++run) {
    long setupKb = 0, bareKb = 0;
    const auto ours = TimeToFrame(demo.Setup({"NOINIT"}), frame, &setupKb);
    const auto reference = TimeToFrame(bare, frame, &bareKb);
    if (!ours || !reference) {
      std::printf("| first frame | %s did not draw the reference frame | | | |\n",
                  ours ? "bare-frame" : "setup");
      break;
    }
    first.ours.push_back(*ours);
    first.reference.push_back(*reference);
    memory.ours.push_back(static_cast<double>(setupKb));
    memory.reference.push_back(static_cast<double>(bareKb));
  }
  PrintFigure(first);
  PrintFigure(memory);

  // CPU in the banner pause and in viewtext's key wait.
  scratch.Write("SHORT.TXT", "A short text.\r\n");
  for (int run = 0; run < runs; ++run) {
    {
      PtySession s(demo.Setup({}));
      if (s.WaitForText("Install & Setup", 5000)) bannerCpu.push_back(CpuPercent(s, 700));
    }
    PtySession v({VIEWTEXT_BIN, {"SHORT.TXT"}, scratch.Path()});
    if (v.WaitForText("A short text.", 5000)) {
      WaitQuiet(v, 100, 2000);
      viewtextCpu.push_back(CpuPercent(v, 1000));
    }
    v.SendKeys("\r");
    v.WaitExit(5000);
  }
  std::printf(
      "| CPU while waiting: menu %s%%, notice %s%%, banner pause %s%%, viewtext's key %s%% "
      "(medians) | | | | 0%% %s |\n",
      Number(Median(menuCpu)).c_str(), Number(Median(noticeCpu)).c_str(),
      Number(Median(bannerCpu)).c_str(), Number(Median(viewtextCpu)).c_str(),
      Median(menuCpu) + Median(noticeCpu) + Median(bannerCpu) + Median(viewtextCpu) == 0
          ? "(met)"
          : "(MISSED)");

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
    // Each run truncates the copy the other one wrote.
    toFile.ours.push_back(TimedRun({VIEWTEXT_BIN, big}, "/dev/null", copy));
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
    const auto ours = WriteCalls({VIEWTEXT_BIN, text}, true, scratch);
    const auto reference =
        WriteCalls({"/bin/sh", "-c", "exec tr -d '\\r' < " + text}, false, scratch);
    if (!ours || !reference) break;
    writes.ours.push_back(static_cast<double>(*ours) / ttyMb);
    writes.reference.push_back(static_cast<double>(*reference) / ttyMb);
  }
  PrintFigure(writes);
  return 0;
}
