// Waiting for a program in the pseudo-terminal to be done drawing. The
// benchmarks may wait for a quiet terminal: they count what is sent, and a
// figure is no test.
#pragma once

#include "bench/screen_bound.h"
#include "tests/support/pty_session.h"

// Reads output until none has come for quietMs (or timeoutMs ran out).
void WaitQuiet(PtySession& s, int quietMs, int timeoutMs);
// Reads output until the screen is no longer before, then until it is quiet.
bool WaitChangeThenQuiet(PtySession& s, const ScreenCells& before, int quietMs = 150);
// The CPU a process takes over ms milliseconds, in per cent of one core.
double CpuPercent(PtySession& s, int ms);
