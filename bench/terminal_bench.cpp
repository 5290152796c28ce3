// The figures of the real programs: setup in an 80x25 pseudo-terminal with a
// terminal emulator library keeping the screen, against the fewest bytes
// that redraw what changed (screen_bound) and beside dialog and whiptail
// showing the same menus in the same terminal; CPU while waiting; memory;
// viewtext against tr -d '\r' and cat. Every figure is measured side by side,
// BENCH_RUNS times (5).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/bound_caps.h"
#include "bench/figures.h"
#include "bench/menu_sessions.h"
#include "bench/peers.h"
#include "bench/printer_series.h"
#include "bench/process_util.h"
#include "bench/pty_waits.h"
#include "bench/screen_bound.h"
#include "bench/viewtext_figures.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

// Each block of main opens a fresh pseudo-terminal session per run, drives it with keys, and
// pushes one sample per run into a Figure's ours and reference vectors, from which a row is
// printed. The peers go through the same steps within the same run, and their samples end up
// mostly in the row's note. The order of the blocks matters: the main menu block captures the
// frame that the startup block later waits for, and it gathers CPU samples that are printed only
// near the end. A setup that never shows its menu ends the program in the first two blocks, while
// later blocks stop sampling and print what they have.
constexpr int kSeriesLength = 200;

// The number of runs, at least 1. atoi gives 0 for text that is no number, so BENCH_RUNS=abc, 0 or
// -3 all fall back to 5, and loops that rely on a run 0 have one.
int Runs() {
  const char* text = std::getenv("BENCH_RUNS");
  const int n = text ? std::atoi(text) : 5;
  return n > 0 ? n : 5;
}

// Milliseconds from the start of the program until the screen is frame.
std::optional<double> TimeToFrame(const PtyOptions& options, const ScreenCells& frame,
                                  long* privateDirty, long* peak) {
  // Taken before the session is constructed, so that starting the program counts too.
  const double start = NowMs();
  PtySession s(options);
  const double deadline = start + 15000;
  while (NowMs() < deadline) {
    if (!s.ReadOutput(20)) continue;
    // Compared after each read that brought output, not once the terminal is quiet, so that the
    // time ends with the read that completes the frame. One differing cell, even in style alone,
    // keeps the loop going.
    if (SameScreen(CaptureScreen(s), frame)) {
      // Read before WaitQuiet, whose 200 ms of silence would otherwise be part of the figure. The
      // memory is read after it, when the program has settled.
      const double elapsed = NowMs() - start;
      WaitQuiet(s, 200, 2000);
      *privateDirty = SmapsKb(s.Pid(), "Private_Dirty");
      *peak = StatusKb(s.Pid(), "VmHWM");
      return elapsed;
    }
  }
  // The frame did not appear within 15 seconds. The two memory values are left unwritten, so
  // callers must not use them.
  return std::nullopt;
}

// One entry per peer that has samples: its median, its minimum in brackets, and our value as a
// multiple of that median. With ours 30 and a peer median of 40 the multiple is 0.75. The prefix
// appears only when some peer has an entry.
std::string PeerNote(const std::map<std::string, std::vector<double>>& peers,
                     const std::string& unit, double ours, const std::string& prefix = "beside: ") {
  std::string note;
  for (const auto& [name, values] : peers) {
    if (values.empty()) continue;
    note += (note.empty() ? "" : "; ") + name + " " + Number(Median(values)) + " " + unit + " (" +
            Number(Minimum(values)) + "), ours " + Number(ours / Median(values)) + "x of it";
  }
  return note.empty() ? "" : prefix + note;
}

using PeerFigures = std::map<std::string, std::vector<double>>;

// CPU while waiting, gathered where each wait comes up.
struct WaitingCpu {
  std::vector<double> menu, notice, banner, viewtext;
};

// Down in a list of 200 printers that scrolls with every key. False when
// setup did not show the list.
bool MeasureListScroll(int runs, const std::vector<Peer>& peers, const BoundCaps& xterm) {
  const std::vector<std::string> series = PrinterSeries(kSeriesLength);
  Demo seriesDemo(series);
  Figure list = MakeFigure(
      "bytes per Down in a scrolling list of 200 printers whose names differ in their last "
      "digits, against the fewest bytes with the terminal's own moves",
      "B", 1.10, "<= 1.10x");
  PeerFigures peerBytes;
  for (int run = 0; run < runs; ++run) {
    PtySession s(seriesDemo.Setup());
    if (!OpenPrinterList(s, xterm)) {
      std::printf("setup did not show the printer list\n%s", s.ScreenText().c_str());
      return false;
    }
    PressOften(s, xterm.downKey, 30);
    if (const auto k = PressKeys(s, xterm.downKey, 6, xterm)) {
      list.ours.push_back(k->ours);
      list.reference.push_back(k->bound);
    }
    for (const Peer& peer : peers) {
      PtySession p(
          PeerMenu(peer, "Select Printer", PrinterEntries(series), 17, seriesDemo.work.Path()));
      WaitQuiet(p, 500, 10000);
      PressOften(p, xterm.downKey, 30);
      if (const auto k = PressKeys(p, xterm.downKey, 6, xterm))
        peerBytes[peer.name].push_back(k->ours);
    }
  }
  list.note = PeerNote(peerBytes, "B", Median(list.ours));
  PrintFigure(list);
  return true;
}

// The bytes of a Down in the peers' main menus.
void MeasurePeerDowns(const std::vector<Peer>& peers, const Demo& demo, const BoundCaps& caps,
                      PeerFigures* peerBytes) {
  for (const Peer& peer : peers) {
    PtySession p(PeerMenu(peer, kMainMenuTitle, MainMenuEntries(), 9, demo.work.Path()));
    WaitQuiet(p, 500, 10000);
    if (const auto k = PressKeys(p, caps.downKey, 6, caps))
      (*peerBytes)[peer.name].push_back(k->ours);
  }
}

// Down in the main menu under one terminal type, against the bound counted
// with its own capabilities. Under xterm-256color the menu's first frame goes
// to *frame and the CPU in the menu and the version notice to *cpu, and the
// peers are measured beside it. False when setup did not show its main menu.
bool MeasureMainMenuDown(const char* term, int runs, const std::vector<Peer>& peers,
                         const Demo& demo, ScreenCells* frame, WaitingCpu* cpu) {
  BoundCaps caps;
  if (!LoadBoundCaps(term, &caps)) return true;
  const bool xterm = std::string(term) == "xterm-256color";
  Figure down = MakeFigure(std::string("bytes per Down in the main menu, TERM=") + term +
                               ", against the fewest bytes with its capabilities",
                           "B", 1.05, "<= 1.05x");
  std::vector<double> separate, byHand;
  PeerFigures peerBytes;
  for (int run = 0; run < runs; ++run) {
    PtySession s(demo.Setup(term));
    if (!MenuUp(s, kMainMenuTitle)) {
      std::printf("setup did not show its main menu\n%s", s.ScreenText().c_str());
      return false;
    }
    if (xterm) {
      if (run == 0) *frame = CaptureScreen(s);
      cpu->menu.push_back(CpuPercent(s, 1000));
    }
    if (const auto k = PressKeys(s, caps.downKey, 6, caps)) {
      down.ours.push_back(k->ours);
      down.reference.push_back(k->bound);
      separate.push_back(k->separate);
      byHand.push_back(k->byHand);
    }
    if (!xterm) continue;
    s.SendKeys("\x16");  // Ctrl-V: the version notice, waiting for Enter
    if (s.WaitForText("Press ENTER", 5000)) {
      WaitQuiet(s, 200, 5000);
      cpu->notice.push_back(CpuPercent(s, 1000));
    }
    MeasurePeerDowns(peers, demo, caps, &peerBytes);
  }
  down.note = (caps.csiSgr ? "the capabilities joined into one SGR sequence; one at a time " +
                                 Number(Median(separate)) + " B, by hand (22, 27) " +
                                 Number(Median(byHand)) + " B (ours " +
                                 Number(Median(down.ours) / Median(byHand)) + "x)"
                           : std::string("the attributes are not all CSI m: one at a time")) +
              (peerBytes.empty() ? "" : "; " + PeerNote(peerBytes, "B", Median(down.ours)));
  PrintFigure(down);
  return true;
}

// The write calls 50 queued Downs bring; their bytes go to sent.
std::optional<double> QueuedDownWrites(PtySession& s, const BoundCaps& xterm,
                                       std::vector<double>& sent) {
  std::string keys;
  for (int k = 0; k < 50; ++k) keys += xterm.downKey;
  const ScreenCells before = CaptureScreen(s);
  const long calls = WriteCalls(s.Pid());
  const auto start = s.BytesReceived();
  s.SendKeys(keys);
  WaitChangeThenQuiet(s, before, 500);
  sent.push_back(static_cast<double>(s.BytesReceived() - start));
  const long after = WriteCalls(s.Pid());
  if (calls < 0 || after < 0) return std::nullopt;
  return static_cast<double>(after - calls);
}

// 50 Downs queued at once: the frames and bytes they bring.
void MeasureQueuedDowns(int runs, const std::vector<Peer>& peers, const Demo& demo,
                        const BoundCaps& xterm) {
  Figure burst = MakeFigure("write calls for 50 Downs queued at once in the main menu", "calls", 1,
                            "one write");
  PeerFigures peerWrites, peerBytes;
  std::vector<double> bytes;
  for (int run = 0; run < runs; ++run) {
    PtySession s(demo.Setup());
    if (!MenuUp(s, kMainMenuTitle)) break;
    if (const auto n = QueuedDownWrites(s, xterm, bytes)) {
      burst.ours.push_back(*n);
      burst.reference.push_back(1);
    }
    for (const Peer& peer : peers) {
      PtySession p(PeerMenu(peer, kMainMenuTitle, MainMenuEntries(), 9, demo.work.Path()));
      WaitQuiet(p, 500, 10000);
      if (const auto n = QueuedDownWrites(p, xterm, peerBytes[peer.name]))
        peerWrites[peer.name].push_back(*n);
    }
  }
  burst.note = "ours " + Number(Median(bytes)) + " B in all; " +
               PeerNote(peerWrites, "writes", Median(burst.ours)) + "; " +
               PeerNote(peerBytes, "B", Median(bytes), "");
  PrintFigure(burst);
}

// The peers' main menus, each session's options and first full frame.
struct PeerStarts {
  std::map<std::string, PtyOptions> options;
  std::map<std::string, ScreenCells> frames;
};

PeerStarts CapturePeerStarts(const std::vector<Peer>& peers, const Demo& demo) {
  PeerStarts starts;
  for (const Peer& peer : peers) {
    starts.options[peer.name] =
        PeerMenu(peer, kMainMenuTitle, MainMenuEntries(), 9, demo.work.Path());
    PtySession p(starts.options[peer.name]);
    WaitQuiet(p, 500, 10000);
    starts.frames[peer.name] = CaptureScreen(p);
  }
  return starts;
}

// The first-menu figures of one start: milliseconds, private dirty and peak
// memory, each kept per program.
struct FirstMenuFigures {
  Figure ms, dirty, peak;
  PeerFigures peerMs, peerDirty, peerPeak;
  std::vector<double> perRunFaster;  // the faster peer's time in each run
};

// One run of every peer: the time of the fastest of them, 0 when none showed
// its menu.
double TimePeerStarts(const std::vector<Peer>& peers, PeerStarts& starts, FirstMenuFigures* f) {
  double best = 0;
  for (const Peer& peer : peers) {
    long d = 0, h = 0;
    const auto t = TimeToFrame(starts.options[peer.name], starts.frames[peer.name], &d, &h);
    if (!t) continue;
    f->peerMs[peer.name].push_back(*t);
    f->peerDirty[peer.name].push_back(static_cast<double>(d));
    f->peerPeak[peer.name].push_back(static_cast<double>(h));
    best = best == 0 ? *t : std::min(best, *t);
    if (peer.name == "dialog") f->dirty.reference.push_back(static_cast<double>(d));
    if (peer.name == "whiptail") f->peak.reference.push_back(static_cast<double>(h));
  }
  return best;
}

// The peer that is faster over all runs (by its median), "" when none showed
// its menu in every run.
std::string FasterPeer(const FirstMenuFigures& f) {
  std::string faster;
  for (const auto& [name, values] : f.peerMs) {
    if (values.size() == f.ms.ours.size() &&
        (faster.empty() || Median(values) < Median(f.peerMs.at(faster))))
      faster = name;
  }
  return faster;
}

// The first full menu after exec, and memory there, beside the peers.
void MeasureFirstMenu(int runs, const std::vector<Peer>& peers, const Demo& demo,
                      const ScreenCells& frame) {
  FirstMenuFigures f{
      MakeFigure("first full menu after exec, against the faster peer", "ms", 1.05, "<= 1.05x"),
      MakeFigure("private dirty memory at the first menu, against dialog", "KB", 1.0, "<= 1.0x"),
      MakeFigure("peak resident memory (VmHWM) at the first menu, against whiptail", "KB", 1.0,
                 "<= 1.0x"),
      {},
      {},
      {},
      {}};
  PeerStarts starts = CapturePeerStarts(peers, demo);
  // Who goes first alternates from run to run. The reference is the peer
  // that is faster over all runs (by its median), not the faster of the two
  // in each run: the minimum of two noisy times is lower than either's
  // median, which made the figure come out higher than ours against
  // either peer alone.
  for (int run = 0; run < runs; ++run) {
    long ourDirty = 0, ourPeak = 0;
    std::optional<double> ours;
    if (run % 2 == 0) ours = TimeToFrame(demo.Setup(), frame, &ourDirty, &ourPeak);
    const double best = TimePeerStarts(peers, starts, &f);
    if (run % 2 == 1) ours = TimeToFrame(demo.Setup(), frame, &ourDirty, &ourPeak);
    if (!ours) break;
    f.ms.ours.push_back(*ours);
    f.dirty.ours.push_back(static_cast<double>(ourDirty));
    f.peak.ours.push_back(static_cast<double>(ourPeak));
    f.perRunFaster.push_back(best);
  }
  const std::string faster = FasterPeer(f);
  if (!faster.empty()) f.ms.reference = f.peerMs[faster];
  Figure againstEach = f.ms;
  againstEach.reference = f.perRunFaster;
  f.ms.note = PeerNote(f.peerMs, "ms", Median(f.ms.ours)) +
              (faster.empty() ? ""
                              : "; against the faster of the two in each run " +
                                    Number(Median(Ratios(againstEach))) + "x");
  f.dirty.note = PeerNote(f.peerDirty, "KB", Median(f.dirty.ours));
  f.peak.note = PeerNote(f.peerPeak, "KB", Median(f.peak.ours));
  PrintFigure(f.ms);
  PrintFigure(f.dirty);
  PrintFigure(f.peak);
}

// CPU in the banner pause and in viewtext's key wait.
void MeasureBannerAndViewtextCpu(int runs, const Demo& demo, const TempDir& scratch,
                                 WaitingCpu* cpu) {
  for (int run = 0; run < runs; ++run) {
    {
      PtyOptions banner = demo.Setup();
      banner.args.pop_back();  // without NOINIT: the banner first
      PtySession s(banner);
      if (s.WaitForText("Install & Setup", 5000)) cpu->banner.push_back(CpuPercent(s, 700));
    }
    PtySession v({VIEWTEXT_BIN, {"SHORT.TXT"}, scratch.Path()});
    if (v.WaitForText("A short text.", 5000)) {
      WaitQuiet(v, 100, 2000);
      cpu->viewtext.push_back(CpuPercent(v, 1000));
    }
    v.SendKeys("\r");
    v.WaitExit(5000);
  }
}

void PrintWaitingCpu(const WaitingCpu& cpu) {
  std::printf(
      "| CPU while waiting: menu %s%%, notice %s%%, banner pause %s%%, viewtext's key %s%% "
      "(medians) | | | | 0%% %s |\n",
      Number(Median(cpu.menu)).c_str(), Number(Median(cpu.notice)).c_str(),
      Number(Median(cpu.banner)).c_str(), Number(Median(cpu.viewtext)).c_str(),
      Median(cpu.menu) + Median(cpu.notice) + Median(cpu.banner) + Median(cpu.viewtext) == 0
          ? "(met)"
          : "(MISSED)");
  std::fflush(stdout);
}

}  // namespace

int main() {
  const int runs = Runs();
  const std::vector<Peer> peers = InstalledPeers();
  BoundCaps xterm;
  if (!LoadBoundCaps("xterm-256color", &xterm)) {
    std::printf("xterm-256color is not described on this machine\n");
    return 1;
  }
  // Pages of the binaries just linked are dirty in the page cache until
  // written back, and would count as the program's private dirty memory.
  sync();
  std::printf("Terminal and process figures, %d runs each; beside: %s\n\n", runs,
              peers.empty() ? "no peers installed"
                            : (peers.size() == 2 ? "dialog, whiptail" : peers[0].name.c_str()));
  PrintHeader();

  if (!MeasureListScroll(runs, peers, xterm)) return 1;
  Demo demo;
  WaitingCpu cpu;
  ScreenCells frame;
  for (const char* term : {"xterm-256color", "linux", "tmux-256color", "screen"}) {
    if (!MeasureMainMenuDown(term, runs, peers, demo, &frame, &cpu)) return 1;
  }
  MeasureQueuedDowns(runs, peers, demo, xterm);
  MeasureFirstMenu(runs, peers, demo, frame);

  const TempDir scratch("bench-");
  scratch.Write("SHORT.TXT", "A short text.\r\n");
  MeasureBannerAndViewtextCpu(runs, demo, scratch, &cpu);
  PrintWaitingCpu(cpu);
  PrintViewtextFigures(runs, scratch);
  return 0;
}
