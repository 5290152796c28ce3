// Resolving beneath a root, by the kernel and by the walk alike: links that
// stay inside are followed, relative and absolute; any way out is refused.
#include "setup/dos/host_beneath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/openat2.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <iterator>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* rel;
  const char* contents;  // what the file holds, or null when refused
  int error;             // errno when refused
};

std::string Contents(int fd) {
  char buffer[64];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  return got < 0 ? "<unreadable>" : std::string(buffer, static_cast<size_t>(got));
}

class HostBeneathTest : public testsupport::FreshModules,
                        public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SetBeneathWalkOnly(GetParam());
    tree.Write("c/SUB/IN.TXT", "in");
    tree.Write("outside/SECRET.TXT", "secret");
    fs::create_directory_symlink("SUB", tree.Path("c/REL"));
    fs::create_directory_symlink(tree.Path("c/SUB"), tree.Path("c/ABS"));
    fs::create_symlink(tree.Path("c/SUB/IN.TXT"), tree.Path("c/ABSFILE.TXT"));
    tree.Dir("c/DEEP");
    fs::create_directory_symlink(tree.Path("c/SUB"), tree.Path("c/DEEP/BACK"));
    fs::create_directory_symlink("..", tree.Path("c/SUB/UP"));
    fs::create_directory_symlink("../outside", tree.Path("c/ESCAPE"));
    fs::create_directory_symlink(tree.Path("outside"), tree.Path("c/OUT"));
    fs::create_directory_symlink(tree.Path("c/../outside"), tree.Path("c/TRICK"));
    fs::create_directory_symlink(tree.Path("c/SUB/UP/.."), tree.Path("c/ABSUP"));
    fs::create_symlink("LOOP", tree.Path("c/LOOP"));
    // A chain of 40 links reaches the file; one more is too many.
    fs::create_symlink("SUB/IN.TXT", tree.Path("c/L0"));
    for (int i = 1; i <= 40; ++i) {
      fs::create_symlink("L" + std::to_string(i - 1), tree.Path("c/L" + std::to_string(i)));
    }
    ASSERT_TRUE(OpenHostRoot(tree.Path("c"), &root));
  }

  TempDir tree;
  HostRoot root;
};

TEST_P(HostBeneathTest, LinksAreFollowedOnlyWhileTheyStayBeneathTheRoot) {
  const Case cases[] = {
      {"SUB/IN.TXT", "in", 0},
      {"REL/IN.TXT", "in", 0},                // relative, inside
      {"ABS/IN.TXT", "in", 0},                // absolute, inside
      {"ABSFILE.TXT", "in", 0},               // absolute, the last component
      {"DEEP/BACK/IN.TXT", "in", 0},          // absolute, from the root down
      {"SUB/UP/SUB/IN.TXT", "in", 0},         // ".." back to the root
      {"ABS/UP/REL/IN.TXT", "in", 0},         // one link's target through another
      {"L39", "in", 0},                       // 40 links
      {"L40", nullptr, ELOOP},                // 41
      {"LOOP", nullptr, ELOOP},               // round in a circle
      {"ESCAPE/SECRET.TXT", nullptr, EXDEV},  // relative, up past the root
      {"OUT/SECRET.TXT", nullptr, EXDEV},     // absolute, outside
      {"TRICK/SECRET.TXT", nullptr, EXDEV},   // the root's name, then up
      {"ABSUP/outside/SECRET.TXT", nullptr, EXDEV},
      {"../outside/SECRET.TXT", nullptr, EXDEV},
      {"SUB/../../outside/SECRET.TXT", nullptr, EXDEV},
      {"SUB/IN.TXT/X", nullptr, ENOTDIR},
      {"MISSING/IN.TXT", nullptr, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    errno = 0;
    const HostFd fd(OpenBeneath(root, c.rel, O_RDONLY));
    if (c.contents) {
      ASSERT_TRUE(fd.Valid()) << std::strerror(errno);
      EXPECT_EQ(Contents(fd.Get()), c.contents);
    } else {
      EXPECT_FALSE(fd.Valid());
      EXPECT_EQ(errno, c.error) << std::strerror(errno);
    }
  }
}

TEST_P(HostBeneathTest, CreatingNeverFollowsTheLastNameAndParentsStayInside) {
  // O_EXCL makes the name itself, so a link there is in the way, inside or not.
  for (const char* name : {"OUT", "ABSFILE.TXT", "LOOP"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(HostFd(OpenBeneath(root, name, O_WRONLY | O_CREAT | O_EXCL, 0666)).Valid());
    EXPECT_EQ(errno, EEXIST);
  }
  const HostFd made(OpenBeneath(root, "ABS/NEW.TXT", O_WRONLY | O_CREAT | O_EXCL, 0666));
  EXPECT_TRUE(made.Valid());
  EXPECT_TRUE(tree.Exists("c/SUB/NEW.TXT"));

  std::string name;
  EXPECT_TRUE(HostFd(OpenParentBeneath(root, "REL/UP/X.TXT", &name)).Valid());
  EXPECT_EQ(name, "X.TXT");
  EXPECT_FALSE(HostFd(OpenParentBeneath(root, "OUT/X.TXT", &name)).Valid());
  EXPECT_EQ(errno, EXDEV);
  EXPECT_FALSE(HostFd(OpenParentBeneath(root, "", &name)).Valid());
  EXPECT_EQ(errno, EINVAL);
  // The root itself, and a folder through links, open as folders.
  EXPECT_TRUE(HostFd(OpenBeneath(root, "", O_RDONLY | O_DIRECTORY)).Valid());
  EXPECT_TRUE(HostFd(OpenBeneath(root, "ABS/UP", O_RDONLY | O_DIRECTORY)).Valid());
  EXPECT_EQ(fs::directory_iterator(tree.Path("outside"))->path().filename(), "SECRET.TXT");
}

// The DOS services on a drive mounted under a name that is itself a link:
// absolute links may name the drive's folder either way.
TEST_P(HostBeneathTest, DosCallsTakeAbsoluteLinksThatNameTheDriveEitherWay) {
  fs::create_directory_symlink(tree.Path("c"), tree.Path("alias"));
  fs::create_directory_symlink(tree.Path("alias/SUB"), tree.Path("c/VIA"));
  MountDrive(2, DriveKind::HardDisk, tree.Path("alias"));
  SetCurrentDrive(2);
  for (const char* path : {"\\ABS\\IN.TXT", "\\VIA\\IN.TXT", "\\ABSFILE.TXT"}) {
    SCOPED_TRACE(path);
    uint16_t h = 0;
    ASSERT_EQ(DosOpen(path, kDosRead, &h), kDosOk);
    char buffer[8];
    uint16_t got = 0;
    EXPECT_EQ(DosRead(h, buffer, sizeof buffer, &got), kDosOk);
    EXPECT_EQ(std::string(buffer, got), "in");
    DosClose(h);
  }
  uint16_t h = 0;
  EXPECT_EQ(DosCreate("\\VIA\\MADE.TXT", &h), kDosOk);
  DosClose(h);
  EXPECT_TRUE(tree.Exists("c/SUB/MADE.TXT"));
  EXPECT_EQ(DosMakeDir("\\ABS\\NEWDIR"), kDosOk);
  EXPECT_TRUE(fs::is_directory(tree.Path("c/SUB/NEWDIR")));
  EXPECT_EQ(DosOpen("\\OUT\\SECRET.TXT", kDosRead, &h), kDosPathNotFound);
  EXPECT_EQ(DosOpen("\\TRICK\\SECRET.TXT", kDosRead, &h), kDosPathNotFound);
  EXPECT_EQ(DosMakeDir("\\ESCAPE\\NEWDIR"), kDosPathNotFound);
  EXPECT_FALSE(tree.Exists("outside/NEWDIR"));
}

// A root's resolved path is that of the folder its name opens now: after the
// name is taken to another folder, absolute links that name the new one work,
// and the host paths the drive layer reports are the new folder's.
TEST_P(HostBeneathTest, ARootNameTakenToAnotherFolderResolvesAfresh) {
  tree.Write("second/SUB/IN.TXT", "second");
  fs::create_directory_symlink(tree.Path("second/SUB"), tree.Path("second/ABS"));
  fs::create_directory_symlink(tree.Path("c"), tree.Path("drive"));
  for (const char* folder : {"c", "second"}) {
    SCOPED_TRACE(folder);
    fs::remove(tree.Path("drive"));
    fs::create_directory_symlink(tree.Path(folder), tree.Path("drive"));
    HostRoot named;
    ASSERT_TRUE(OpenHostRoot(tree.Path("drive"), &named));
    EXPECT_EQ(named.real, fs::canonical(tree.Path(folder)).string());
    const HostFd fd(OpenBeneath(named, "ABS/IN.TXT", O_RDONLY));
    ASSERT_TRUE(fd.Valid());
    EXPECT_EQ(Contents(fd.Get()), std::string(folder) == "c" ? "in" : "second");
  }
}

// Where a seccomp filter refuses openat2 (as container runtimes do, with
// ENOSYS or EPERM), the walk takes over, and links work as before. The filter
// is put on a child process, which says by its exit status what went wrong.
int CheckWithoutOpenat2(const std::string& drive, int refusal) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(refusal) & 0xFFFF)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    return 10;
  }
  open_how how{};
  if (syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how) >= 0 || errno != refusal) return 11;
  HostRoot root;
  if (!OpenHostRoot(drive, &root)) return 12;
  for (const char* inside : {"REL/IN.TXT", "ABS/IN.TXT", "DEEP/BACK/IN.TXT"}) {
    const HostFd fd(OpenBeneath(root, inside, O_RDONLY));
    if (!fd.Valid() || Contents(fd.Get()) != "in") return 13;
  }
  for (const char* outside : {"OUT/SECRET.TXT", "ESCAPE/SECRET.TXT"}) {
    if (HostFd(OpenBeneath(root, outside, O_RDONLY)).Valid() || errno != EXDEV) return 14;
  }
  return 0;
}

class WithoutOpenat2Test : public HostBeneathTest {};

TEST_P(WithoutOpenat2Test, TheWalkTakesOver) {
  for (int refusal : {ENOSYS, EPERM}) {
    SCOPED_TRACE(refusal);
    EXPECT_EXIT(std::exit(CheckWithoutOpenat2(tree.Path("c"), refusal)),
                ::testing::ExitedWithCode(0), "");
  }
}

INSTANTIATE_TEST_SUITE_P(KernelAndWalk, HostBeneathTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Walk" : "Kernel";
                         });

INSTANTIATE_TEST_SUITE_P(Kernel, WithoutOpenat2Test, ::testing::Values(false));

}  // namespace
