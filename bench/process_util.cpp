/*
 * Times child processes and reads counters of running ones. Both timed runs share one
 * fork-and-exec helper and differ in how they judge the wait status. The /proc readers share a
 * lookup by field name, except CPU time, which is taken by position. Counters are totals so far,
 * so a rate needs two readings by the caller.
 */
#include "bench/process_util.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {
// Runs argv in cwd (the current folder when empty) with stdin from in and
// stdout on out, stderr too when quiet; the wall time in milliseconds and
// the wait status, or -1 when it could not be started or waited for.
double Spawn(const std::vector<std::string>& argv, const std::string& cwd, const std::string& in,
             const std::string& out, bool quiet, int* status) {
  // execv wants mutable char pointers ended by a null; these copies own the text and must outlive
  // args.
  std::vector<std::string> copies = argv;
  std::vector<char*> args;
  for (auto& a : copies) args.push_back(a.data());
  args.push_back(nullptr);
  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    // Opened before chdir, so relative stream paths refer to the caller's folder, while a relative
    // argv[0] is resolved in cwd.
    const int inFd = open(in.c_str(), O_RDONLY);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit keeps the child from flushing stdio buffers copied from the parent.
    if (inFd < 0 || outFd < 0 || (!cwd.empty() && chdir(cwd.c_str()) != 0)) _exit(126);
    dup2(inFd, 0);
    dup2(outFd, 1);
    if (quiet) dup2(outFd, 2);
    execv(args[0], args.data());
    _exit(127);
  }
  if (pid < 0 || waitpid(pid, status, 0) != pid) return -1;
  return NowMs() - start;
}
}  // namespace

double TimedRunIn(const std::vector<std::string>& argv, const std::string& cwd,
                  const std::string& in, int expected) {
  int status = 0;
  const double elapsed = Spawn(argv, cwd, in, "/dev/null", true, &status);
  return elapsed >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == expected ? elapsed : -1;
}

double TimedRun(const std::vector<std::string>& argv, const std::string& in,
                const std::string& out) {
  int status = 0;
  const double elapsed = Spawn(argv, "", in, out, false, &status);
  // Statuses 126 and 127 come from the child's failed setup or execv; a program ending with 126 or
  // more itself also gives -1. Death by a signal still returns the time.
  if (elapsed < 0 || (WIFEXITED(status) && WEXITSTATUS(status) >= 126)) return -1;
  return elapsed;
}

long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces and parentheses, so fields are counted after the last one: in
  // "42 (a) b) S 1" the rest starts at S, field 3.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  // Fields 3 on: state is 3, utime 14 and stime 15.
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::stol(field);
    if (n == 15) stime = std::stol(field);
  }
  return utime + stime;
}

long TicksPerSecond() { return sysconf(_SC_CLK_TCK); }

namespace {

long FieldKb(const std::string& path, const std::string& field) {
  std::ifstream in(path);
  std::string key;
  while (in >> key) {
    if (key == field + ":") {
      long value = -1;
      in >> value;
      return value;
    }
    // Drops the rest of the line, so the next word read is a key again.
    in.ignore(1 << 20, '\n');
  }
  return -1;
}

}  // namespace

long SmapsKb(pid_t pid, const std::string& field) {
  return FieldKb("/proc/" + std::to_string(pid) + "/smaps_rollup", field);
}

long StatusKb(pid_t pid, const std::string& field) {
  return FieldKb("/proc/" + std::to_string(pid) + "/status", field);
}

long WriteCalls(pid_t pid) { return FieldKb("/proc/" + std::to_string(pid) + "/io", "syscw"); }
