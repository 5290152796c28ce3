// The memory of a replay: setup --answers on many steps against the same run
// on a few, each in a fresh work folder (with the medium's printer list) on
// the demo medium. The figure is the
// peak resident size of the whole run (the child's ru_maxrss), so that input
// held while it is read counts.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "figures.h"

namespace {

int Runs() {
  const char* runs = std::getenv("BENCH_RUNS");
  const int n = runs ? std::atoi(runs) : 5;
  return n > 0 ? n : 5;
}

// A file of rounds pairs of steps (the graphics-mode menu opened and left),
// then the exit.
std::string StepsFile(const std::string& dir, int rounds) {
  const std::string path = dir + "/steps-" + std::to_string(rounds) + ".txt";
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < rounds; ++i)
    out << "choose Specify Hardware Configuration -> Graphics Mode\n"
           "press Select Video Mode -> Esc\n";
  out << "press Specify Hardware Configuration -> Esc\n"
         "press A graphics mode has not been selected -> Y\n";
  return path;
}

// Peak resident KB of setup --answers - reading steps, -1 when it failed.
double PeakKb(const std::string& steps, const std::string& scratch) {
  const std::string work = scratch + "/work";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  std::filesystem::copy_file(std::string(DEMO_MEDIUM) + "/PRINTER.LST", work + "/PRINTER.LST");
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(steps.c_str(), O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0 || chdir(work.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    const std::string medium = DEMO_MEDIUM;
    execl(SETUP_BIN, SETUP_BIN, "--answers", "-", "--cdrom", ("D=" + medium).c_str(), "--medium",
          medium.c_str(), "--drive", ("C=" + work).c_str(), "NOINIT", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_maxrss);
}

}  // namespace

int main() {
  const std::string scratch =
      (std::filesystem::temp_directory_path() / ("answers-bench-" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(scratch);
  const std::string many = StepsFile(scratch, 100000);
  const std::string few = StepsFile(scratch, 10);
  Figure memory = MakeFigure("replay of 200,000 steps (7 MB): peak resident, against 20 steps",
                             "KB", 1.1, "<= 1.1x");
  for (int i = 0; i < Runs(); ++i) {
    const double ours = PeakKb(many, scratch);
    const double reference = PeakKb(few, scratch);
    if (ours < 0 || reference < 0) break;
    memory.ours.push_back(ours);
    memory.reference.push_back(reference);
  }
  PrintHeader();
  PrintFigure(memory);
  std::filesystem::remove_all(scratch);
  return 0;
}
