// The in-process figures, by Google Benchmark: opening a list menu of 9,000
// entries against one of 500 (the work should grow with the entries, not
// with their square), and CopyFile of a 256 MB file against cp. Repetitions
// of the two sides are interleaved; each figure's ratio is taken per
// repetition, as in the terminal figures.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "setup/dos/copy_file.h"
#include "setup/dos/dos_drives.h"
#include "setup/pc/video.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/screen.h"
#include "tests/support/temp_dir.h"

namespace {

// A StringList of count texts "Entry n" and the ChoiceList 1..count.
struct MenuLists {
  std::vector<char> items;
  std::vector<ChoiceList> choices;
  explicit MenuLists(int count) {
    items = {static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    choices.push_back(static_cast<ChoiceList>(count));
    for (int i = 1; i <= count; ++i) {
      const std::string text = "Entry " + std::to_string(i);
      items.insert(items.end(), text.begin(), text.end());
      items.push_back('\0');
      choices.push_back(static_cast<ChoiceList>(i));
    }
  }
};

void OpenListMenu(benchmark::State& state) {
  MenuLists lists(static_cast<int>(state.range(0)));
  VideoReset();
  TextAttr = 0x3F;
  BackAttr = 0x1F;
  HighlightAttr = 0x4F;
  for (auto _ : state) {
    ListMenu* menu =
        CreateListMenu(" Select an entry ", 9, lists.choices.data(), lists.items.data(), nullptr);
    DrawListMenu(menu);
    CloseListMenu(menu);
    FreeListMenu(menu);
  }
}
BENCHMARK(OpenListMenu)->Arg(500)->Arg(9000)->Unit(benchmark::kMicrosecond);

// The 256 MB source on a drive C: of its own.
struct CopyFixture {
  TempDir dir{"bench-copy-"};
  CopyFixture() {
    std::ofstream out(dir.Path("SOURCE.BIN"), std::ios::binary);
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 + i / 4096);
    for (int i = 0; i < 256; ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    ResetDrives();
    MountDrive(2, DriveKind::HardDisk, dir.Path());
    SetCurrentDrive(2);
    // One copy of each kind before any is timed: the first buffered copy in
    // a process runs many times slower than the ones after it.
    CopyFile("C:\\SOURCE.BIN", "C:\\COPY.BIN");
    std::filesystem::remove(dir.Path("COPY.BIN"));
    std::filesystem::copy_file(dir.Path("SOURCE.BIN"), dir.Path("COPY.BIN"));
    std::filesystem::remove(dir.Path("COPY.BIN"));
    sync();
  }
};

CopyFixture& Copy() {
  static CopyFixture fixture;
  return fixture;
}

void CopyFileOf256Mb(benchmark::State& state) {
  CopyFixture& f = Copy();
  for (auto _ : state) {
    if (CopyFile("C:\\SOURCE.BIN", "C:\\COPY.BIN") != kCopyOk) state.SkipWithError("copy failed");
    state.PauseTiming();
    std::filesystem::remove(f.dir.Path("COPY.BIN"));
    sync();  // each copy starts with nothing left to write back
    state.ResumeTiming();
  }
}
BENCHMARK(CopyFileOf256Mb)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void CpOf256Mb(benchmark::State& state) {
  CopyFixture& f = Copy();
  const std::string from = f.dir.Path("SOURCE.BIN"), to = f.dir.Path("COPY.BIN");
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      execl("/bin/cp", "cp", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("cp failed");
    state.PauseTiming();
    std::filesystem::remove(to);
    sync();
    state.ResumeTiming();
  }
}
BENCHMARK(CpOf256Mb)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Keeps the time of every repetition, by benchmark name.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration)
        times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::vector<double>> times;
};

}  // namespace

int main(int argc, char** argv) {
  const char* runsText = std::getenv("BENCH_RUNS");
  std::string repetitions = "--benchmark_repetitions=" + std::string(runsText ? runsText : "5");
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.push_back(repetitions.data());
  args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Collector collector;
  collector.SetOutputStream(&std::cerr);
  collector.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  std::printf("\nIn-process figures (Google Benchmark)\n\n");
  PrintHeader();
  Figure menu = MakeFigure("opening a list menu of 9,000 entries, against one of 500", "us", 30,
                           "<= 30x (linear: 18x)");
  menu.ours = collector.times["OpenListMenu/9000"];
  menu.reference = collector.times["OpenListMenu/500"];
  PrintFigure(menu);
  Figure copy = MakeFigure("CopyFile of a 256 MB file, against cp", "ms", 1.3, "<= 1.3x");
  copy.ours = collector.times["CopyFileOf256Mb/iterations:1/real_time"];
  copy.reference = collector.times["CpOf256Mb/iterations:1/real_time"];
  PrintFigure(copy);
  return 0;
}
