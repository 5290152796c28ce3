// An install from a CD image against the same install from the folder the
// image was made from (genisoimage), side by side: setup --answers installs
// the demo product into a fresh work folder, the wall time of the whole run
// is measured. Twice: on the demo medium as it is (a few small files), and
// on a copy whose AddFiles data file holds BENCH_IMAGE_MB (64) MB, where
// reading the file out of the image is most of the run. The image and the
// folder are both read into the page cache by the kernel's readahead before
// the clock starts.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "demo_steps.h"
#include "figures.h"
#include "process_util.h"

namespace {

int Runs() {
  const char* runs = std::getenv("BENCH_RUNS");
  const int n = runs ? std::atoi(runs) : 5;
  return n > 0 ? n : 5;
}

int DataMegabytes() {
  const char* mb = std::getenv("BENCH_IMAGE_MB");
  const int n = mb ? std::atoi(mb) : 64;
  return n > 0 ? n : 64;
}

bool Run(const std::vector<std::string>& words) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Milliseconds of one install from medium (a folder or an image) into a
// fresh work folder; -1 when it failed.
double InstallMs(const std::string& medium, const std::string& scratch) {
  const std::string work = scratch + "/work";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  std::filesystem::copy_file(std::string(DEMO_MEDIUM) + "/PRINTER.LST", work + "/PRINTER.LST");
  const std::string steps = scratch + "/steps.txt";
  const double ms = TimedRunIn(
      {SETUP_BIN, "--answers", "-", "--cdrom", "D=" + medium, "--drive", "C=" + work, "NOINIT"},
      work, steps);
  if (ms < 0) return -1;
  return std::filesystem::exists(work + "/TIDEPOOL/DATA/TIDEPOOL.DAT") ? ms : -1;
}

// Writes the files under path to the disk and drops them from the page
// cache, so that what is read next comes in by the kernel's readahead. A
// file just written stays cached in the pieces it was written in:
// genisoimage's small writes left the fresh image in small pieces, and
// copying out of it was slower than out of the same image read back in.
void DropFromCache(const std::string& path) {
  std::vector<std::string> files;
  if (std::filesystem::is_directory(path)) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(path)) {
      if (e.is_regular_file()) files.push_back(e.path().string());
    }
  } else {
    files.push_back(path);
  }
  for (const std::string& file : files) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) continue;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
}

Figure Measure(const std::string& name, const std::string& folder, const std::string& image,
               const std::string& scratch) {
  Figure f = MakeFigure(name, "ms", 1.2, "<= 1.2x");
  for (int i = 0; i < Runs(); ++i) {
    const double reference = InstallMs(folder, scratch);
    const double ours = InstallMs(image, scratch);
    if (ours < 0 || reference < 0) break;
    f.ours.push_back(ours);
    f.reference.push_back(reference);
  }
  return f;
}

}  // namespace

int main() {
  const std::string scratch =
      (std::filesystem::temp_directory_path() / ("image-bench-" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(scratch);
  std::ofstream(scratch + "/steps.txt", std::ios::binary) << kDemoInstallSteps;

  const std::string demo = DEMO_MEDIUM;
  const std::string demoIso = scratch + "/demo.iso";
  const std::string big = scratch + "/big";
  const std::string bigIso = scratch + "/big.iso";
  std::filesystem::copy(demo, big, std::filesystem::copy_options::recursive);
  {
    std::ofstream out(big + "/DATA/TIDEPOOL.DAT", std::ios::binary | std::ios::trunc);
    std::mt19937_64 random(1);
    std::vector<uint64_t> block(1 << 17);  // 1 MB
    for (int mb = 0; mb < DataMegabytes(); ++mb) {
      for (auto& word : block) word = random();
      out.write(reinterpret_cast<const char*>(block.data()),
                static_cast<std::streamsize>(block.size() * sizeof block[0]));
    }
  }
  if (!Run({"genisoimage", "-quiet", "-R", "-J", "-o", demoIso, demo}) ||
      !Run({"genisoimage", "-quiet", "-R", "-J", "-o", bigIso, big})) {
    std::fprintf(stderr, "image-bench: genisoimage failed\n");
    return 1;
  }
  // Both sides read in alike, then warm in the page cache, as a second
  // install would find them.
  for (const std::string& medium : {demo, demoIso, big, bigIso}) {
    DropFromCache(medium);
    InstallMs(medium, scratch);
  }

  PrintHeader();
  PrintFigure(Measure("install of the demo medium: from its image, against its folder", demo,
                      demoIso, scratch));
  PrintFigure(Measure("install with a " + std::to_string(DataMegabytes()) +
                          " MB data file: from the image, against the folder",
                      big, bigIso, scratch));
  std::filesystem::remove_all(scratch);
  return 0;
}
