/*
 * Waits for a terminal session to settle, by silence or by a changed screen, and measures its CPU
 * use.
 */
#include "bench/pty_waits.h"

#include <algorithm>

#include "bench/process_util.h"

void WaitQuiet(PtySession& s, int quietMs, int timeoutMs) {
  const double deadline = NowMs() + timeoutMs;
  double quietUntil = NowMs() + quietMs;
  while (NowMs() < deadline && NowMs() < quietUntil) {
    // Output restarts the quiet period; the wait is kept to at least 1 ms.
    if (s.ReadOutput(std::max(1, static_cast<int>(quietUntil - NowMs()))))
      quietUntil = NowMs() + quietMs;
  }
}

bool WaitChangeThenQuiet(PtySession& s, const ScreenCells& before, int quietMs) {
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

double CpuPercent(PtySession& s, int ms) {
  const long before = CpuTicks(s.Pid());
  SleepMs(ms);
  const long after = CpuTicks(s.Pid());
  // With 100 ticks a second, 5 ticks in 500 ms give 10 percent.
  return 100.0 * static_cast<double>(after - before) / static_cast<double>(TicksPerSecond()) /
         (ms / 1000.0);
}
