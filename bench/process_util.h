// Small helpers of the process benchmarks: timed runs of a program with its
// standard streams on files, the CPU time, memory and write calls of a
// running process from /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Runs argv (argv[0] a path) with stdin and stdout on the given files;
// returns the wall time in milliseconds, or -1 when it could not run.
double TimedRun(const std::vector<std::string>& argv, const std::string& in,
                const std::string& out);

// Runs argv (argv[0] a path) in the folder cwd, with stdin from in and
// stdout and stderr on /dev/null; the wall time in milliseconds, or -1 when
// it did not end with the status expected.
double TimedRunIn(const std::vector<std::string>& argv, const std::string& cwd,
                  const std::string& in, int expected = 0);

// User plus system time of a process so far, in clock ticks.
long CpuTicks(pid_t pid);
long TicksPerSecond();

// A field of /proc/PID/smaps_rollup ("Private_Dirty") or /proc/PID/status
// ("VmHWM"), in KB; -1 when it cannot be read. Pages of a file written a
// moment ago (a binary just linked) count as dirty until the kernel has
// written them back: call sync() before measuring.
long SmapsKb(pid_t pid, const std::string& field);
long StatusKb(pid_t pid, const std::string& field);

// Write calls (write, writev, ...) of a process so far (syscw of
// /proc/PID/io); -1 when it cannot be read.
long WriteCalls(pid_t pid);

// Milliseconds of the steady clock.
double NowMs();
void SleepMs(int ms);
