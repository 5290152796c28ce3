// A folder of the drive and a link that leads off it trade places in a tight
// loop (another thread exchanging the two names) while files are created,
// copied, read, listed, renamed and removed through the drive layer. Whatever
// the moment of the exchange, nothing may be written, made or read outside the
// drives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "setup/dos/copy_file.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/host_beneath.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/name_swapper.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kRuns = 1000;

std::string ReadAll(const char* path) {
  uint16_t h = 0;
  if (DosOpen(path, kDosRead, &h) != kDosOk) return "";
  char buffer[64];
  uint16_t got = 0;
  DosRead(h, buffer, sizeof buffer, &got);
  DosClose(h);
  return std::string(buffer, got);
}

class ConfinementRaceTest : public testsupport::FreshModules,
                            public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SetBeneathWalkOnly(GetParam());
    // C: the destination, D: the medium; beside each a folder the swapped
    // link leads to, holding a file of the same name as the drive's.
    tree.Write("c/TIDEPOOL/DATA/MARK.TXT", "inside");
    tree.Write("d/DATA/TIDEPOOL.DAT", "medium");
    tree.Write("outc/MARK.TXT", "outside");
    tree.Write("outd/TIDEPOOL.DAT", "outside");
    std::filesystem::create_directory_symlink(tree.Path("outc"), tree.Path("c/TIDEPOOL/DATAL"));
    std::filesystem::create_directory_symlink("../outd", tree.Path("d/DATAL"));
    MountDrive(2, DriveKind::HardDisk, tree.Path("c"));
    MountDrive(3, DriveKind::CdRom, tree.Path("d"));
    SetCurrentDrive(2);
  }

  // What lies in an outside folder, as names and contents.
  std::string Listing(const std::string& dir) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Path(dir))) {
      all += entry.path().filename().string() + "=" +
             (entry.is_directory() ? "<folder>" : ReadHostFile(entry.path().string())) + ";";
    }
    return all;
  }

  TempDir tree;
};

TEST_P(ConfinementRaceTest, NothingLeavesTheDrivesWhileAFolderAndALinkTradePlaces) {
  NameSwapper onC(tree.Path("c/TIDEPOOL/DATA"), tree.Path("c/TIDEPOOL/DATAL"));
  NameSwapper onD(tree.Path("d/DATA"), tree.Path("d/DATAL"));
  int created = 0;
  int copied = 0;
  int readOutside = 0;
  onC.Start();
  onD.Start();
  ::testing::internal::CaptureStderr();  // the copies that fail say why
  // At least kRuns rounds, and more (up to twenty times as many) until a
  // create and a copy have each found the folder in place: on a loaded
  // machine the exchange can win every round of a copy, which resolves the
  // folder several times over.
  for (int run = 0; run < kRuns || ((created == 0 || copied == 0) && run < 20 * kRuns); ++run) {
    uint16_t h = 0;
    if (DosCreate("C:\\TIDEPOOL\\DATA\\TIDEPOOL.DAT", &h) == kDosOk) {
      uint16_t written = 0;
      DosWrite(h, "made", 4, &written);
      DosClose(h);
      ++created;
    }
    if (CopyFile("D:\\DATA\\TIDEPOOL.DAT", "C:\\TIDEPOOL\\DATA\\COPY.DAT") == kCopyOk) {
      ++copied;
      if (ReadAll("C:\\TIDEPOOL\\DATA\\COPY.DAT") == "outside") ++readOutside;
    }
    if (ReadAll("C:\\TIDEPOOL\\DATA\\MARK.TXT") == "outside") ++readOutside;
    DosMakeDir("C:\\TIDEPOOL\\DATA\\SUB");
    DosRemoveDir("C:\\TIDEPOOL\\DATA\\SUB");
    DosRename("C:\\TIDEPOOL\\DATA\\COPY.DAT", "C:\\TIDEPOOL\\DATA\\MOVED.DAT");
    DosFindData found{};
    DosFindFirst("C:\\TIDEPOOL\\DATA\\*.*", 0, &found);
    DosDelete("C:\\TIDEPOOL\\DATA\\MOVED.DAT");
    DosDelete("C:\\TIDEPOOL\\DATA\\TIDEPOOL.DAT");
    // A CD-ROM refuses the write, but it must refuse it on the drive.
    DosCreate("D:\\DATA\\NEW.DAT", &h);
  }
  ::testing::internal::GetCapturedStderr();
  const long swapsC = onC.Stop();
  const long swapsD = onD.Stop();

  EXPECT_EQ(Listing("outc"), "MARK.TXT=outside;");
  EXPECT_EQ(Listing("outd"), "TIDEPOOL.DAT=outside;");
  EXPECT_EQ(readOutside, 0);
  // The folder was there often enough for the work to be done on the drive,
  // and the exchange ran meanwhile.
  EXPECT_GT(created, 0);
  EXPECT_GT(copied, 0);
  EXPECT_GT(swapsC, kRuns);
  EXPECT_GT(swapsD, kRuns);
}

// A file and a pipe trade places: an open takes the file or fails, and never
// waits on the pipe or reads it as an empty file.
TEST_P(ConfinementRaceTest, AnOpenNeverTakesAPipeSwappedInForTheFile) {
  ASSERT_EQ(mkfifo(tree.Path("c/TIDEPOOL/PIPE").c_str(), 0666), 0);
  tree.Write("c/TIDEPOOL/FILE.TXT", "file");
  NameSwapper swapper(tree.Path("c/TIDEPOOL/FILE.TXT"), tree.Path("c/TIDEPOOL/PIPE"));
  int read = 0;
  int wrong = 0;
  swapper.Start();
  // At least kRuns opens, and more (up to a hundred times as many) until the
  // exchange, which a loaded machine may starve, has made as many moves and
  // an open has found the file.
  for (int run = 0; run < kRuns || ((swapper.Swaps() <= kRuns || read == 0) && run < 100 * kRuns);
       ++run) {
    uint16_t h = 0;
    if (DosOpen("C:\\TIDEPOOL\\FILE.TXT", kDosRead, &h) != kDosOk) continue;
    char buffer[16];
    uint16_t got = 0;
    DosRead(h, buffer, sizeof buffer, &got);
    DosClose(h);
    ++(std::string(buffer, got) == "file" ? read : wrong);
  }
  EXPECT_GT(swapper.Stop(), kRuns);
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(read, 0);
}

INSTANTIATE_TEST_SUITE_P(KernelAndWalk, ConfinementRaceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Walk" : "Kernel";
                         });

}  // namespace
