#include "setup/dos/copy_file.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/base/heap.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/image_drive.h"
#include "tests/support/disc_images.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temp_drive.h"

namespace {

class CopyFileTest : public testsupport::FreshModules {
 protected:
  // Runs the copy and keeps what it wrote on standard error.
  int16_t Copy(const char* from, const char* to) {
    ::testing::internal::CaptureStderr();
    const int16_t code = CopyFile(from, to);
    report_ = ::testing::internal::GetCapturedStderr();
    return code;
  }

  TempDrive drive_;
  std::string report_;
};

TEST_F(CopyFileTest, CopiesEveryByteAndReplacesALongerDestination) {
  // Sizes around the buffer: empty, one piece, several pieces and a tail.
  for (std::size_t size : {0u, 1u, 4096u, 4097u, 3u * 4096u + 17u}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    drive_.Write("SRC.BIN", bytes);
    drive_.Write("DST.BIN", std::string(20000, 'x'));
    EXPECT_EQ(Copy("C:\\SRC.BIN", "DST.BIN"), kCopyOk) << size;
    EXPECT_EQ(drive_.Read("DST.BIN"), bytes) << size;
    EXPECT_EQ(report_, "");
  }
}

TEST_F(CopyFileTest, TheSmallestBufferStillCopiesEverything) {
  const std::string bytes(1000, 'q');
  drive_.Write("SRC.BIN", bytes);
  SetAllocFailCheck([](uint16_t size) { return size > 256; });  // only 256 bytes free
  EXPECT_EQ(Copy("SRC.BIN", "DST.BIN"), kCopyOk);
  SetAllocFailCheck(nullptr);
  EXPECT_EQ(drive_.Read("DST.BIN"), bytes);
}

TEST_F(CopyFileTest, NoBufferAtAll) {
  drive_.Write("SRC.BIN", "abc");
  SetAllocFailCheck([](uint16_t) { return true; });
  EXPECT_EQ(Copy("SRC.BIN", "DST.BIN"), kCopyNoMemory);
  SetAllocFailCheck(nullptr);
  EXPECT_EQ(report_.rfind("SRC.BIN: Not enough memory to copy file: ", 0), 0u) << report_;
  EXPECT_FALSE(drive_.Exists("DST.BIN"));
}

// Restoring a driver from a backup that is not there must not destroy the
// driver in place.
TEST_F(CopyFileTest, AMissingSourceLeavesTheDestinationAlone) {
  drive_.Write("DIGI.DRV", "driver");
  EXPECT_EQ(Copy("DIGI.OLD", "DIGI.DRV"), kCopyOpenInput);
  EXPECT_EQ(report_, "DIGI.OLD: open failed on input file: No such file or directory\n");
  EXPECT_EQ(drive_.Read("DIGI.DRV"), "driver");
}

TEST_F(CopyFileTest, ADestinationInAMissingDirectory) {
  drive_.Write("SRC.BIN", "abc");
  EXPECT_EQ(Copy("SRC.BIN", "NOWHERE\\DST.BIN"), kCopyCreateOutput);
  EXPECT_EQ(report_.rfind("NOWHERE\\DST.BIN: create failed on output file: ", 0), 0u) << report_;
  EXPECT_EQ(drive_.Read("SRC.BIN"), "abc");
}

// A destination name held by a link that leads off the drive, or to nothing,
// is refused (access denied to DOS), and the report says it is a link; a
// read-only destination is refused for its own reason.
TEST_F(CopyFileTest, ADestinationThatIsALinkSaysSo) {
  TempDir outside("outside-");
  drive_.Write("SRC.BIN", "abc");
  drive_.Write("LOCKED.BIN", "kept");
  std::filesystem::permissions(drive_.Path("LOCKED.BIN"), std::filesystem::perms::owner_read);
  std::filesystem::create_symlink(outside.Path("DST.BIN"), drive_.Path("OUT.BIN"));
  std::filesystem::create_symlink("MISSING.BIN", drive_.Path("DANGLING.BIN"));
  const std::string linkReport =
      ": create failed on output file: the name is a link that leads off the drive or to nothing\n";
  const struct {
    const char* destination;
    std::string report;
  } cases[] = {
      {"OUT.BIN", "OUT.BIN" + linkReport},
      {"DANGLING.BIN", "DANGLING.BIN" + linkReport},
      {"LOCKED.BIN", "LOCKED.BIN: create failed on output file: Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    EXPECT_EQ(Copy("SRC.BIN", c.destination), kCopyCreateOutput);
    EXPECT_EQ(report_, c.report);
    uint16_t h = 0;
    EXPECT_EQ(DosCreate(c.destination, &h), kDosAccessDenied);
  }
  EXPECT_FALSE(outside.Exists("DST.BIN"));
  EXPECT_EQ(drive_.Read("LOCKED.BIN"), "kept");
  // The reason goes with the refusal it belongs to.
  EXPECT_EQ(Copy("SRC.BIN", "NOWHERE\\DST.BIN"), kCopyCreateOutput);
  EXPECT_EQ(report_, "NOWHERE\\DST.BIN: create failed on output file: No such file or directory\n");
}

// A source on a CD-ROM (and a read-only host file) can be copied: only
// reading is needed.
TEST_F(CopyFileTest, CopiesFromACdRom) {
  TempDir cd("cdrom-");
  cd.Write("DRIVER.DRV", "from the medium");
  MountDrive(3, DriveKind::CdRom, cd.Path());
  EXPECT_EQ(Copy("D:\\DRIVER.DRV", "C:\\DIGI.DRV"), kCopyOk);
  EXPECT_EQ(drive_.Read("DIGI.DRV"), "from the medium");
}

// The copy is made inside the kernel, by copy_file_range, else sendfile,
// else the read/write loop. Each way is tried in a child process under a
// seccomp filter that refuses the others (write(2) too, so that a copy made
// through the loop would fail): the child's exit status says what went wrong.
// From here on, each of the calls fails with errno refusal.
bool RefuseCalls(const std::vector<long>& refused, int refusal) {
  std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (const long call : refused) {
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
    filter.push_back(
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(refusal) & 0xFFFF)));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

int CopyRefusing(const std::vector<long>& refused, int refusal, const TempDrive& drive,
                 const char* source = "SRC.BIN", const std::string& bytes = "") {
  if (!RefuseCalls(refused, refusal)) return 10;
  if (CopyFile(source, "DST.BIN") != kCopyOk) return 11;
  if (drive.Read("DST.BIN") != (bytes.empty() ? drive.Read(source) : bytes)) return 12;
  return 0;
}

// Each way to copy, and the calls refused so that no other way could succeed.
const struct {
  const char* way;
  std::vector<long> refused;
  int refusal;
} kWays[] = {
    {"copy_file_range", {SYS_write, SYS_sendfile}, EPERM},
    {"sendfile, where copy_file_range cannot cross file systems",
     {SYS_write, SYS_copy_file_range},
     EXDEV},
    {"sendfile, where there is no copy_file_range", {SYS_write, SYS_copy_file_range}, ENOSYS},
    {"the loop", {SYS_copy_file_range, SYS_sendfile}, EINVAL},
};

// Larger than one stream buffer, with no two blocks alike, and not a whole
// number of sectors.
std::string LargeBytes() {
  std::string bytes(3 * 1024 * 1024 + 4099, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + i / 4096);
  return bytes;
}

TEST_F(CopyFileTest, InsideTheKernelWhereItCanElseThroughTheLoop) {
  drive_.Write("SRC.BIN", LargeBytes());
  for (const auto& c : kWays) {
    SCOPED_TRACE(c.way);
    EXPECT_EXIT(std::exit(CopyRefusing(c.refused, c.refusal, drive_)), ::testing::ExitedWithCode(0),
                "");
  }
}

// A CD image of 2048-byte sectors, mounted as D:, holding DATA\BIG.DAT
// (LargeBytes) with another file after it; *iso is the image.
void MountImageOfLargeFile(const TempDir& tree, std::string* iso) {
  tree.Write("medium/DATA/BIG.DAT", LargeBytes());
  tree.Write("medium/DATA/NEXT.DAT", std::string(5000, 'N'));
  tree.Write("medium/README.TXT", "read me\r\n");
  *iso = tree.Path("medium.iso");
  ASSERT_TRUE(testsupport::MakeIso(testsupport::IsoMaker::Genisoimage, tree.Path("medium"), *iso));
  std::string error;
  ASSERT_TRUE(MountImageDrive(3, *iso, &error)) << error;
}

// A file of an image that lies in one run of 2048-byte sectors is copied
// from the image file inside the kernel too, the same ways: exactly its own
// bytes, though the sector's padding and the next file follow them there. On
// the image, and on a sheet whose MODE1/2048 track starts two seconds into
// its file.
TEST_F(CopyFileTest, AFileOfAnImageIsCopiedInsideTheKernelFromTheImage) {
  TempDir tree("image-");
  std::string iso;
  ASSERT_NO_FATAL_FAILURE(MountImageOfLargeFile(tree, &iso));
  tree.Write("T.BIN", std::string(150 * 2048, 'P') + tree.Read("medium.iso"));
  tree.Write("t.cue", testsupport::CueSheet("T.BIN", testsupport::kMode1Cooked, 150));
  const std::string bytes = LargeBytes();
  for (const std::string& image : {iso, tree.Path("t.cue")}) {
    SCOPED_TRACE(image);
    std::string error;
    ASSERT_TRUE(MountImageDrive(3, image, &error)) << error;
    for (const auto& c : kWays) {
      SCOPED_TRACE(c.way);
      EXPECT_EXIT(std::exit(CopyRefusing(c.refused, c.refusal, drive_, "D:\\DATA\\BIG.DAT", bytes)),
                  ::testing::ExitedWithCode(0), "");
    }
  }
}

// What fails is told as for a copy from a folder: a full disk, and an image
// cut short since it was mounted, where the loop goes on after what the
// kernel copied and never copies a byte twice.
TEST_F(CopyFileTest, ACopyFromAnImageFailsAsOneFromAFolder) {
  TempDir tree("image-");
  std::string iso;
  ASSERT_NO_FATAL_FAILURE(MountImageOfLargeFile(tree, &iso));
  const std::string bytes = LargeBytes();
  {
    testsupport::FileSizeLimit fullDisk(10000);
    ASSERT_TRUE(fullDisk.Applied());
    const int16_t code = Copy("D:\\DATA\\BIG.DAT", "DST.BIN");
    fullDisk.Lift();
    EXPECT_TRUE(code == kCopyWriteOutput || code == kCopyCloseOutput) << code;
    EXPECT_EQ(report_.rfind("DST.BIN: ", 0), 0u) << report_;
    EXPECT_NE(report_.find("failed on output file: File too large\n"), std::string::npos)
        << report_;
    EXPECT_FALSE(drive_.Exists("DST.BIN"));
  }
  const std::size_t at = tree.Read("medium.iso").find(bytes.substr(0, 4096));
  ASSERT_NE(at, std::string::npos);
  const std::size_t kept = 1024 * 1024 + 100;
  std::filesystem::resize_file(iso, at + kept);
  const int16_t code = Copy("D:\\DATA\\BIG.DAT", "DST.BIN");
  EXPECT_TRUE(code == kCopyOk || code == kCopyReadInput) << code << report_;
  if (drive_.Exists("DST.BIN")) {
    const std::string copied = drive_.Read("DST.BIN");
    EXPECT_LE(copied.size(), kept);
    EXPECT_TRUE(bytes.compare(0, copied.size(), copied) == 0);
  }
}

// A copy that replaces a file is flushed to the disk before it takes the old
// one's place, so a disk that cannot flush keeps the old file; a copy beside
// nothing has nothing to lose and goes into place unflushed, as cp leaves it.
int CopyWithoutFlushes(const TempDrive& drive) {
  if (!RefuseCalls({SYS_fsync, SYS_fdatasync}, EIO)) return 10;
  if (CopyFile("SRC.BIN", "OLD.BIN") == kCopyOk) return 11;
  if (drive.Read("OLD.BIN") != "old") return 12;
  if (CopyFile("SRC.BIN", "NEW.BIN") != kCopyOk) return 13;
  if (drive.Read("NEW.BIN") != drive.Read("SRC.BIN")) return 14;
  return 0;
}

TEST_F(CopyFileTest, OnlyAReplacementWaitsForTheDisk) {
  drive_.Write("SRC.BIN", std::string(9000, 'n'));
  drive_.Write("OLD.BIN", "old");
  EXPECT_EXIT(std::exit(CopyWithoutFlushes(drive_)), ::testing::ExitedWithCode(0), "");
}

// A full disk: a file-size limit makes the host write come up short, as DOS
// does on a full disk. The copy fails and leaves no torn file.
TEST_F(CopyFileTest, AFullDiskFailsAndLeavesNoTornFile) {
  drive_.Write("SRC.BIN", std::string(50000, 'z'));
  testsupport::FileSizeLimit fullDisk(10000);
  ASSERT_TRUE(fullDisk.Applied());
  const int16_t code = Copy("SRC.BIN", "DST.BIN");
  fullDisk.Lift();

  EXPECT_TRUE(code == kCopyWriteOutput || code == kCopyCloseOutput) << code;
  EXPECT_EQ(report_.rfind("DST.BIN: ", 0), 0u) << report_;
  EXPECT_NE(report_.find("failed on output file: File too large\n"), std::string::npos) << report_;
  EXPECT_FALSE(drive_.Exists("DST.BIN"));
}

// Over an existing file: a copy cut short by a full disk leaves the old file
// whole, and a finished one replaces a hard link's name instead of writing
// into the file it shares with a name off the drive, keeping its mode.
TEST_F(CopyFileTest, TheOldDestinationStaysUntilTheNewOneIsWhole) {
  TempDir outside("outside-");
  drive_.Write("SRC.BIN", std::string(50000, 'z'));
  drive_.Write("DST.BIN", "old driver");
  {
    testsupport::FileSizeLimit fullDisk(10000);
    ASSERT_TRUE(fullDisk.Applied());
    EXPECT_NE(Copy("SRC.BIN", "DST.BIN"), kCopyOk);
  }
  EXPECT_EQ(drive_.Read("DST.BIN"), "old driver");
  EXPECT_FALSE(drive_.Exists("DST.BI$")) << "no working file is left";

  outside.Write("README.TXT", "the user's own");
  std::filesystem::create_hard_link(outside.Path("README.TXT"), drive_.Path("LINKED.TXT"));
  std::filesystem::permissions(drive_.Path("LINKED.TXT"), std::filesystem::perms(0750));
  EXPECT_EQ(Copy("SRC.BIN", "LINKED.TXT"), kCopyOk);
  EXPECT_EQ(outside.Read("README.TXT"), "the user's own");
  EXPECT_EQ(drive_.Read("LINKED.TXT"), std::string(50000, 'z'));
  EXPECT_EQ(std::filesystem::status(drive_.Path("LINKED.TXT")).permissions(),
            std::filesystem::perms(0750));
}

}  // namespace
