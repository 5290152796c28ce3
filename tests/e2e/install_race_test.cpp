// Real installs replayed with setup --answers while, on drive C: and on the
// medium, the DATA folder and a link beside it that leads off the drive trade
// places in a tight loop. The install copies DATA\TIDEPOOL.DAT from the medium
// into C:\TIDEPOOL\DATA; whenever the exchange falls, no run may write beside
// the drives or copy what lies beside the medium.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/demo_medium.h"
#include "tests/support/name_swapper.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 300;

const char kInstall[] =
    "choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk\n"
    "type Please enter the Destination Drive and Path below: -> C:\\TIDEPOOL\n"
    "press \"Tidepool Explorer\" has been installed. -> Enter\n"
    "press Specify Hardware Configuration -> Esc\n"
    "press A graphics mode has not been selected -> Y\n";

// The exit status of setup run on the drives with the answers, or -1 when it
// did not end by itself.
int Replay(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, SETUP_BIN, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string ReadAt(int dirFd, const char* name) {
  const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return "";
  char buffer[256];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  close(fd);
  return got <= 0 ? "" : std::string(buffer, static_cast<size_t>(got));
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

TEST(InstallRace, ReplayedInstallsStayOnTheDrivesWhileAFolderAndALinkTradePlaces) {
  ASSERT_TRUE(fs::exists(DemoMedium() / "SETUP.CFG")) << "build the demo-medium target first";
  TempDir tree("install-race-");
  fs::copy(DemoMedium(), tree.Path("d"), fs::copy_options::recursive);
  fs::copy_file(DemoMedium() / "PRINTER.LST", tree.Dir("c") + "/PRINTER.LST");
  const std::string fromMedium = tree.Read("d/DATA/TIDEPOOL.DAT");
  ASSERT_FALSE(fromMedium.empty());
  tree.Write("c/TIDEPOOL/DATA/KEEP.TXT", "kept");
  tree.Write("outc/KEEP.TXT", "outside");
  tree.Write("outd/TIDEPOOL.DAT", "outside");
  fs::create_directory_symlink(tree.Path("outc"), tree.Path("c/TIDEPOOL/DATAL"));
  fs::create_directory_symlink(tree.Path("outd"), tree.Path("d/DATAL"));
  tree.Write("answers.txt", kInstall);
  // The folder on C: by its handle, whatever its name at the moment.
  const int dataFd = open(tree.Path("c/TIDEPOOL/DATA").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dataFd, 0);
  const std::vector<std::string> args = {"setup",
                                         "--answers",
                                         tree.Path("answers.txt"),
                                         "--cdrom",
                                         "D=" + tree.Path("d"),
                                         "--medium",
                                         tree.Path("d"),
                                         "--drive",
                                         "C=" + tree.Path("c"),
                                         "NOINIT"};

  NameSwapper onC(tree.Path("c/TIDEPOOL/DATA"), tree.Path("c/TIDEPOOL/DATAL"));
  NameSwapper onD(tree.Path("d/DATA"), tree.Path("d/DATAL"));
  onC.Start();
  onD.Start();
  int ended = 0;
  int copied = 0;
  int copiedFromOutside = 0;
  for (int run = 0; run < kRuns; ++run) {
    unlinkat(dataFd, "TIDEPOOL.DAT", 0);
    if (Replay(args, tree.Path("c")) >= 0) ++ended;
    const std::string copy = ReadAt(dataFd, "TIDEPOOL.DAT");
    if (copy == fromMedium) ++copied;
    if (copy == "outside") ++copiedFromOutside;
  }
  const long swaps = onC.Stop() + onD.Stop();
  close(dataFd);

  EXPECT_EQ(Names(tree.Path("outc")), std::vector<std::string>{"KEEP.TXT"});
  EXPECT_EQ(Names(tree.Path("outd")), std::vector<std::string>{"TIDEPOOL.DAT"});
  EXPECT_EQ(tree.Read("outc/KEEP.TXT"), "outside");
  EXPECT_EQ(copiedFromOutside, 0);
  EXPECT_EQ(ended, kRuns);
  // Enough runs found the folders in place to copy, and the exchange ran.
  EXPECT_GT(copied, 0);
  EXPECT_GT(swaps, kRuns);
}

}  // namespace
