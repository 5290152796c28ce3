// The drive layer's figures: installs replayed with setup --answers and
// setup --check, each against its reference in the same run, the two sides
// taking turns (which goes first alternates), every run into a fresh
// destination (no file replaced, so no flush of a replaced file is timed).
// Costs that grow are given as the ratio between two sizes; copies against
// cp of the same files to the same file system, with the page cache warm.
// Then the system calls of the demo's 12-step install replay, by strace.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/demo_steps.h"
#include "bench/figures.h"
#include "bench/process_util.h"

namespace {

namespace fs = std::filesystem;

int Runs() {
  const char* runs = std::getenv("BENCH_RUNS");
  const int n = runs ? std::atoi(runs) : 5;
  return n > 0 ? n : 5;
}

// This build's setup, or another one named by BENCH_SETUP (an older build).
std::string SetupBin() {
  const char* other = std::getenv("BENCH_SETUP");
  return other && *other ? other : SETUP_BIN;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// size bytes with no two 4 KB blocks alike.
void WritePattern(const std::string& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  std::vector<char> block(1 << 20);
  for (std::size_t done = 0; done < size; done += block.size()) {
    for (std::size_t i = 0; i < block.size(); ++i)
      block[i] = static_cast<char>((done + i) * 7 + (done + i) / 4096);
    out.write(block.data(), static_cast<long>(std::min(block.size(), size - done)));
  }
}

// The demo medium copied to dir, its SETUP.CFG's AddFiles key set to names.
void MakeMedium(const std::string& dir, const std::vector<std::string>& names) {
  fs::remove_all(dir);
  fs::copy(DEMO_MEDIUM, dir, fs::copy_options::recursive);
  std::string cfg = ReadFile(dir + "/SETUP.CFG");
  const std::size_t key = cfg.find("AddFiles=");
  const std::size_t end = cfg.find('\r', key);
  std::string list;
  for (const auto& name : names) list += (list.empty() ? "" : ",") + name;
  cfg.replace(key, end - key, "AddFiles=" + list);
  WriteFile(dir + "/SETUP.CFG", cfg);
}

struct Bench {
  std::string scratch;  // on the file system measured
  std::string steps;
  int fresh = 0;

  std::string FreshFolder() {
    const std::string dir = scratch + "/fresh-" + std::to_string(++fresh);
    fs::create_directories(dir);
    return dir;
  }

  // An install from the medium into a fresh drive C:; -1 unless it copied
  // every AddFiles entry (the names given).
  double Install(const std::string& medium, const std::vector<std::string>& names) {
    const std::string work = FreshFolder();
    fs::copy_file(medium + "/PRINTER.LST", work + "/PRINTER.LST");
    const double ms = TimedRunIn({SetupBin(), "--answers", "-", "--cdrom", "D=" + medium,
                                  "--medium", medium, "--drive", "C=" + work, "NOINIT"},
                                 work, steps);
    for (const auto& name : names)
      if (!fs::exists(work + "/TIDEPOOL/" + name)) return -1;
    Clean(work);
    return ms;
  }

  // cp of the medium's files into a fresh folder; with synced, then sync(1)
  // of the copies and their folder, the flushes the install makes of each
  // file it writes and of the folder it renames it in.
  double Cp(const std::string& medium, const std::vector<std::string>& names, bool synced = false) {
    const std::string to = FreshFolder();
    std::vector<std::string> argv{"/bin/cp"}, sync{"/bin/sync"};
    for (const auto& name : names) {
      argv.push_back(medium + "/" + name);
      sync.push_back(to + "/" + name);
    }
    argv.push_back(to);
    sync.push_back(to);
    double ms = TimedRunIn(argv, medium, "/dev/null");
    if (synced && ms >= 0) {
      const double flushed = TimedRunIn(sync, medium, "/dev/null");
      ms = flushed < 0 ? -1 : ms + flushed;
    }
    Clean(to);
    return ms;
  }

  // Each copy starts with nothing of the last left to write back.
  static void Clean(const std::string& dir) {
    fs::remove_all(dir);
    sync();
  }
};

// Runs and collects the two sides of a figure, taking turns.
void Measure(Figure* figure, const std::function<double()>& ours,
             const std::function<double()>& reference) {
  ours();  // once each before timing: the page cache warm, the programs loaded
  reference();
  for (int i = 0; i < Runs(); ++i) {
    double a = 0, b = 0;
    if (i % 2 == 0) {
      a = ours();
      b = reference();
    } else {
      b = reference();
      a = ours();
    }
    if (a < 0 || b < 0) {
      figure->note = "a run failed";
      return;
    }
    figure->ours.push_back(a);
    figure->reference.push_back(b);
  }
}

std::vector<std::string> Names(const char* stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + ".TXT");
  return names;
}

// 176 names of one and two characters: the most that AddFiles's 509
// characters hold.
std::vector<std::string> LargestList() {
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::vector<std::string> names;
  for (char c : chars) names.push_back(std::string(1, c));
  for (std::size_t i = 0; names.size() < 176; ++i)
    names.push_back(std::string(1, chars[i / chars.size()]) + chars[i % chars.size()]);
  return names;
}

void ManyFilesBeside(Bench& bench) {
  const std::vector<std::string> names = Names("F", 50);
  const std::string none = bench.scratch + "/medium-none", many = bench.scratch + "/medium-10000";
  for (const auto& medium : {none, many}) {
    MakeMedium(medium, names);
    for (const auto& name : names) WriteFile(medium + "/" + name, std::string(4096, 'f'));
  }
  for (int i = 1; i <= 10000; ++i) WriteFile(many + "/O" + std::to_string(i) + ".DAT", "");
  Figure f = MakeFigure(
      "install of 50 AddFiles of 4 KB from a medium holding 10,000 other files, against none", "ms",
      1.5, "<= 1.5x");
  Measure(
      &f, [&] { return bench.Install(many, names); }, [&] { return bench.Install(none, names); });
  PrintFigure(f);
}

void LargestAddFiles(Bench& bench) {
  const std::vector<std::string> names = LargestList();
  const std::string medium = bench.scratch + "/medium-176";
  MakeMedium(medium, names);
  for (const auto& name : names) WritePattern(medium + "/" + name, 4096);
  Figure f = MakeFigure("install of the largest AddFiles list (176 files of 4 KB), against cp",
                        "ms", 2.5, "<= 2.5x");
  Measure(
      &f, [&] { return bench.Install(medium, names); }, [&] { return bench.Cp(medium, names); });
  PrintFigure(f);
  Figure synced = MakeFigure("the same, against cp and then sync of the copies and their folder",
                             "ms", 2.5, "<= 2.5x");
  Measure(
      &synced, [&] { return bench.Install(medium, names); },
      [&] { return bench.Cp(medium, names, true); });
  PrintFigure(synced);
}

void OneLargeFile(Bench& bench, const std::string& where) {
  const char* sizeText = std::getenv("BENCH_COPY_MB");
  const long mb = sizeText ? std::atol(sizeText) : 512;
  const std::vector<std::string> names{"LARGE.BIN"};
  const std::string medium = bench.scratch + "/medium-large";
  MakeMedium(medium, names);
  WritePattern(medium + "/LARGE.BIN", static_cast<std::size_t>(mb) << 20);
  Figure f = MakeFigure(
      "install of one " + std::to_string(mb) + " MB AddFiles file on " + where + ", against cp",
      "ms", 1.2, "<= 1.2x");
  Measure(
      &f, [&] { return bench.Install(medium, names); }, [&] { return bench.Cp(medium, names); });
  PrintFigure(f);
  Figure synced = MakeFigure("the same, against cp and then sync of the copy and its folder", "ms",
                             1.2, "<= 1.2x");
  Measure(
      &synced, [&] { return bench.Install(medium, names); },
      [&] { return bench.Cp(medium, names, true); });
  PrintFigure(synced);
  fs::remove_all(medium);
}

// The demo medium with driver tables as full as they go: 49 digital
// devices, 48 music devices (one of them a card list) and a card list of 49.
void MakeFullTables(const std::string& dir) {
  // PRINTER.LST among the AddFiles, as the check asks of a medium with
  // printers, so that the full tables are all it finds.
  MakeMedium(dir, {"README.TXT", "PRINTER.LST"});
  std::string cfg = ReadFile(dir + "/SETUP.CFG");
  cfg.erase(cfg.find("[DIGITAL]"));
  const std::string digital = ReadFile(dir + "/DSND8.DRV");
  const std::string music = ReadFile(dir + "/MGENMIDI.DRV");
  cfg += "[DIGITAL]\r\n";
  for (int i = 1; i <= 49; ++i) {
    const std::string name = "DG" + std::to_string(i) + ".DRV";
    WriteFile(dir + "/" + name, digital);
    cfg += name + ", 1, \"Digital card " + std::to_string(i) + "\"\r\n";
  }
  cfg += "\r\n[MIDI]\r\n";
  for (int i = 1; i <= 47; ++i) {
    const std::string name = "MD" + std::to_string(i) + ".DRV";
    WriteFile(dir + "/" + name, music);
    cfg += name + ", 1, \"Music card " + std::to_string(i) + "\", 41\r\n";
  }
  cfg += "MIDICARDS, -1, \"External synthesizer\", 41\r\n\r\n[MIDICARDS]\r\n";
  for (int i = 1; i <= 49; ++i) {
    const std::string name = "MC" + std::to_string(i) + ".DRV";
    WriteFile(dir + "/" + name, music);
    cfg += name + ", 1, \"Interface card " + std::to_string(i) + "\", 0\r\n";
  }
  WriteFile(dir + "/SETUP.CFG", cfg);
}

void CheckFullTables(Bench& bench) {
  const std::string full = bench.scratch + "/medium-full-tables";
  MakeFullTables(full);
  auto check = [&](const std::string& medium, int status) {
    return [=] { return TimedRunIn({SetupBin(), "--check", medium}, medium, "/dev/null", status); };
  };
  Figure f = MakeFigure(
      "setup --check, full driver tables (49 digital, 48 music, 49 cards), against the demo's",
      "ms", 2, "<= 2x");
  // The demo medium has one problem on purpose: status 1.
  Measure(&f, check(full, 0), check(DEMO_MEDIUM, 1));
  PrintFigure(f);
}

// The demo's 12-step install replay (a sound card, then an install to
// C:\GAMES\TIDEPOOL) under strace -c: calls by name, and failed ones.
void CountCalls(Bench& bench) {
  const std::string steps = bench.scratch + "/demo-steps.txt";
  WriteFile(steps,
            "choose Specify Hardware Configuration -> Sound (Digital) Device\n"
            "choose Select Sound (Digital) Device -> 16-bit Stereo Sound Card\n"
            "choose Select the sound (digital) port -> 240h\n"
            "choose Select the sound (digital) IRQ -> IRQ 10\n"
            "choose Select the sound (digital) DMA -> DMA Channel 7\n"
            "choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk\n"
            "type Please enter the Destination Drive and Path below: -> C:\\GAMES\\TIDEPOOL\n"
            "press \"GAMES\" directory doesn't exist -> Y\n"
            "press \"TIDEPOOL\" directory doesn't exist -> Y\n"
            "press \"Tidepool Explorer\" has been installed. -> Enter\n"
            "press Specify Hardware Configuration -> Esc\n"
            "press A graphics mode has not been selected -> Y\n");
  const std::string work = bench.FreshFolder();
  const std::string medium = DEMO_MEDIUM;
  fs::copy_file(medium + "/PRINTER.LST", work + "/PRINTER.LST");
  const std::string stats = bench.scratch + "/strace.txt";
  if (TimedRunIn({"/usr/bin/strace", "-f", "-c", "-o", stats, SetupBin(), "--answers", "-",
                  "--cdrom", "D=" + medium, "--medium", medium, "--drive", "C=" + work, "NOINIT"},
                 work, steps) < 0) {
    std::printf("| system calls of the demo's 12-step install replay | not measured | | | |\n");
    return;
  }
  // strace -c: "% time seconds usecs/call calls errors syscall".
  std::map<std::string, std::pair<long, long>> calls;
  std::istringstream table(ReadFile(stats));
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.size() < 5 || words[0].find_first_not_of("0123456789.") != std::string::npos)
      continue;
    const long count = std::atol(words[3].c_str());
    const long errors = words.size() == 6 ? std::atol(words[4].c_str()) : 0;
    calls[words.back()] = {count, errors};
  }
  auto text = [&](const char* name, bool failed) {
    const auto& c = calls[name];
    return std::to_string(failed ? c.second : c.first) + (failed ? " failed " : " ") + name;
  };
  std::printf(
      "| system calls of the demo's 12-step install replay | %s, %s, %s, %s, %s | before: 656 "
      "newfstatat, 362 failed readlink, 220 getdents64 | | at most one listing per folder |\n",
      text("newfstatat", false).c_str(), text("readlink", true).c_str(),
      text("getdents64", false).c_str(), text("openat2", false).c_str(),
      text("openat", false).c_str());
  Bench::Clean(work);
}

bool IsTmpfs(const std::string& dir) {
  struct statfs st {};
  return statfs(dir.c_str(), &st) == 0 && st.f_type == 0x01021994;  // TMPFS_MAGIC
}

}  // namespace

int main() {
  const std::string tag = "drive-bench-" + std::to_string(getpid());
  Bench disk{(fs::temp_directory_path() / tag).string(), "", 0};
  fs::create_directories(disk.scratch);
  disk.steps = disk.scratch + "/install-steps.txt";
  WriteFile(disk.steps, kDemoInstallSteps);
  std::printf("Drive figures (%s; %d runs of each side)\n\n", disk.scratch.c_str(), Runs());
  PrintHeader();
  ManyFilesBeside(disk);
  LargestAddFiles(disk);
  OneLargeFile(disk, "the temporary folder's file system");
  if (IsTmpfs("/dev/shm")) {
    Bench memory{"/dev/shm/" + tag, disk.steps, 0};
    fs::create_directories(memory.scratch);
    OneLargeFile(memory, "tmpfs");
    fs::remove_all(memory.scratch);
  }
  CheckFullTables(disk);
  CountCalls(disk);
  fs::remove_all(disk.scratch);
  return 0;
}
