// Small helpers of the process benchmarks: timed runs of a program with its
// standard streams on files, the CPU time and private memory of a running
// process from /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Runs argv (argv[0] a path) with stdin and stdout on the given files;
// returns the wall time in milliseconds, or -1 when it could not run.
double TimedRun(const std::vector<std::string>& argv, const std::string& in,
                const std::string& out);

// User plus system time of a process so far, in clock ticks.
long CpuTicks(pid_t pid);
long TicksPerSecond();

// Private memory (clean and dirty, not shared library pages) in KB.
long PrivateKb(pid_t pid);

// Milliseconds of the steady clock.
double NowMs();
void SleepMs(int ms);
