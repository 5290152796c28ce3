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

constexpr int kSeriesLength = 200;

int Runs() {
  const char* text = std::getenv("BENCH_RUNS");
  const int n = text ? std::atoi(text) : 5;
  return n > 0 ? n : 5;
}

// Milliseconds from the start of the program until the screen is frame.
std::optional<double> TimeToFrame(const PtyOptions& options, const ScreenCells& frame,
                                  long* privateDirty, long* peak) {
  const double start = NowMs();
  PtySession s(options);
  const double deadline = start + 15000;
  while (NowMs() < deadline) {
    if (!s.ReadOutput(20)) continue;
    if (SameScreen(CaptureScreen(s), frame)) {
      const double elapsed = NowMs() - start;
      WaitQuiet(s, 200, 2000);
      *privateDirty = SmapsKb(s.Pid(), "Private_Dirty");
      *peak = StatusKb(s.Pid(), "VmHWM");
      return elapsed;
    }
  }
  return std::nullopt;
}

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

  // Down in a list of 200 printers that scrolls with every key.
  const std::vector<std::string> series = PrinterSeries(kSeriesLength);
  Demo seriesDemo(series);
  {
    Figure list = MakeFigure(
        "bytes per Down in a scrolling list of 200 printers whose names differ in their last "
        "digits, against the fewest bytes with the terminal's own moves",
        "B", 1.10, "<= 1.10x");
    std::map<std::string, std::vector<double>> peerBytes;
    for (int run = 0; run < runs; ++run) {
      PtySession s(seriesDemo.Setup());
      if (!OpenPrinterList(s, xterm)) {
        std::printf("setup did not show the printer list\n%s", s.ScreenText().c_str());
        return 1;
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
  }

  // Down in the main menu under four terminal types, each against the bound
  // counted with its own capabilities.
  Demo demo;
  std::vector<double> menuCpu, noticeCpu, bannerCpu, viewtextCpu;
  ScreenCells frame;
  for (const char* term : {"xterm-256color", "linux", "tmux-256color", "screen"}) {
    BoundCaps caps;
    if (!LoadBoundCaps(term, &caps)) continue;
    Figure down = MakeFigure(std::string("bytes per Down in the main menu, TERM=") + term +
                                 ", against the fewest bytes with its capabilities",
                             "B", 1.05, "<= 1.05x");
    std::vector<double> separate, byHand;
    std::map<std::string, std::vector<double>> peerBytes;
    for (int run = 0; run < runs; ++run) {
      PtySession s(demo.Setup(term));
      if (!MenuUp(s, kMainMenuTitle)) {
        std::printf("setup did not show its main menu\n%s", s.ScreenText().c_str());
        return 1;
      }
      if (std::string(term) == "xterm-256color") {
        if (run == 0) frame = CaptureScreen(s);
        menuCpu.push_back(CpuPercent(s, 1000));
      }
      if (const auto k = PressKeys(s, caps.downKey, 6, caps)) {
        down.ours.push_back(k->ours);
        down.reference.push_back(k->bound);
        separate.push_back(k->separate);
        byHand.push_back(k->byHand);
      }
      if (std::string(term) != "xterm-256color") continue;
      s.SendKeys("\x16");  // Ctrl-V: the version notice, waiting for Enter
      if (s.WaitForText("Press ENTER", 5000)) {
        WaitQuiet(s, 200, 5000);
        noticeCpu.push_back(CpuPercent(s, 1000));
      }
      for (const Peer& peer : peers) {
        PtyOptions options = PeerMenu(peer, kMainMenuTitle, MainMenuEntries(), 9, demo.work.Path());
        PtySession p(options);
        WaitQuiet(p, 500, 10000);
        if (const auto k = PressKeys(p, caps.downKey, 6, caps))
          peerBytes[peer.name].push_back(k->ours);
      }
    }
    down.note = (caps.csiSgr ? "the capabilities joined into one SGR sequence; one at a time " +
                                   Number(Median(separate)) + " B, by hand (22, 27) " +
                                   Number(Median(byHand)) + " B (ours " +
                                   Number(Median(down.ours) / Median(byHand)) + "x)"
                             : std::string("the attributes are not all CSI m: one at a time")) +
                (peerBytes.empty() ? "" : "; " + PeerNote(peerBytes, "B", Median(down.ours)));
    PrintFigure(down);
  }

  // 50 Downs queued at once: the frames and bytes they bring.
  {
    Figure burst = MakeFigure("write calls for 50 Downs queued at once in the main menu", "calls",
                              1, "one write");
    std::map<std::string, std::vector<double>> peerWrites, peerBytes;
    std::vector<double> bytes;
    // The write calls the queued keys bring; their bytes go to sent.
    auto queued = [&](PtySession& s, std::vector<double>& sent) -> std::optional<double> {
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
    };
    for (int run = 0; run < runs; ++run) {
      PtySession s(demo.Setup());
      if (!MenuUp(s, kMainMenuTitle)) break;
      if (const auto n = queued(s, bytes)) {
        burst.ours.push_back(*n);
        burst.reference.push_back(1);
      }
      for (const Peer& peer : peers) {
        PtySession p(PeerMenu(peer, kMainMenuTitle, MainMenuEntries(), 9, demo.work.Path()));
        WaitQuiet(p, 500, 10000);
        if (const auto n = queued(p, peerBytes[peer.name])) peerWrites[peer.name].push_back(*n);
      }
    }
    burst.note = "ours " + Number(Median(bytes)) + " B in all; " +
                 PeerNote(peerWrites, "writes", Median(burst.ours)) + "; " +
                 PeerNote(peerBytes, "B", Median(bytes), "");
    PrintFigure(burst);
  }

  // The first full menu after exec, and memory there, beside the peers.
  {
    Figure first =
        MakeFigure("first full menu after exec, against the faster peer", "ms", 1.05, "<= 1.05x");
    Figure dirty =
        MakeFigure("private dirty memory at the first menu, against dialog", "KB", 1.0, "<= 1.0x");
    Figure peak = MakeFigure("peak resident memory (VmHWM) at the first menu, against whiptail",
                             "KB", 1.0, "<= 1.0x");
    std::map<std::string, std::vector<double>> peerMs, peerDirty, peerPeak;
    std::map<std::string, ScreenCells> frames;
    std::map<std::string, PtyOptions> options;
    for (const Peer& peer : peers) {
      options[peer.name] = PeerMenu(peer, kMainMenuTitle, MainMenuEntries(), 9, demo.work.Path());
      PtySession p(options[peer.name]);
      WaitQuiet(p, 500, 10000);
      frames[peer.name] = CaptureScreen(p);
    }
    // Who goes first alternates from run to run. The reference is the peer
    // that is faster over all runs (by its median), not the faster of the two
    // in each run: the minimum of two noisy times is lower than either's
    // median, which made the figure come out higher than ours against
    // either peer alone.
    std::vector<double> perRunFaster;
    for (int run = 0; run < runs; ++run) {
      long ourDirty = 0, ourPeak = 0;
      std::optional<double> ours;
      if (run % 2 == 0) ours = TimeToFrame(demo.Setup(), frame, &ourDirty, &ourPeak);
      double best = 0;
      for (const Peer& peer : peers) {
        long d = 0, h = 0;
        const auto t = TimeToFrame(options[peer.name], frames[peer.name], &d, &h);
        if (!t) continue;
        peerMs[peer.name].push_back(*t);
        peerDirty[peer.name].push_back(static_cast<double>(d));
        peerPeak[peer.name].push_back(static_cast<double>(h));
        best = best == 0 ? *t : std::min(best, *t);
        if (peer.name == "dialog") dirty.reference.push_back(static_cast<double>(d));
        if (peer.name == "whiptail") peak.reference.push_back(static_cast<double>(h));
      }
      if (run % 2 == 1) ours = TimeToFrame(demo.Setup(), frame, &ourDirty, &ourPeak);
      if (!ours) break;
      first.ours.push_back(*ours);
      dirty.ours.push_back(static_cast<double>(ourDirty));
      peak.ours.push_back(static_cast<double>(ourPeak));
      perRunFaster.push_back(best);
    }
    std::string faster;
    for (const auto& [name, values] : peerMs) {
      if (values.size() == first.ours.size() &&
          (faster.empty() || Median(values) < Median(peerMs[faster])))
        faster = name;
    }
    if (!faster.empty()) first.reference = peerMs[faster];
    Figure againstEach = first;
    againstEach.reference = perRunFaster;
    first.note = PeerNote(peerMs, "ms", Median(first.ours)) +
                 (faster.empty() ? ""
                                 : "; against the faster of the two in each run " +
                                       Number(Median(Ratios(againstEach))) + "x");
    dirty.note = PeerNote(peerDirty, "KB", Median(dirty.ours));
    peak.note = PeerNote(peerPeak, "KB", Median(peak.ours));
    PrintFigure(first);
    PrintFigure(dirty);
    PrintFigure(peak);
  }

  // CPU in the banner pause and in viewtext's key wait.
  const TempDir scratch("bench-");
  scratch.Write("SHORT.TXT", "A short text.\r\n");
  for (int run = 0; run < runs; ++run) {
    {
      PtyOptions banner = demo.Setup();
      banner.args.pop_back();  // without NOINIT: the banner first
      PtySession s(banner);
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
  std::fflush(stdout);

  PrintViewtextFigures(runs, scratch);
  return 0;
}
