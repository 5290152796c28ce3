// Host paths resolved beneath an open handle of a drive's root folder, so that
// no link, and no folder swapped for a link between two calls, leads a DOS
// call off the drive. A path is checked and used in one resolution: the kernel
// does it where it can (openat2 with RESOLVE_BENEATH), else the walk below
// takes one component at a time from the root's handle, never following a
// link itself: it reads each link and resolves its target beneath the root
// too. Links that stay on the drive work, relative ones and absolute ones
// whose target lies inside the root's folder; ".." never climbs above the
// root, and a link that would lead out ends the resolution with EXDEV.
#pragma once

#include <sys/types.h>

#include <string>

// An open file descriptor, closed when the object goes.
class HostFd {
 public:
  HostFd() = default;
  explicit HostFd(int fd) : fd_(fd) {}
  HostFd(HostFd&& other) noexcept : fd_(other.Release()) {}
  HostFd& operator=(HostFd&& other) noexcept;
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  ~HostFd();

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release();

 private:
  int fd_ = -1;
};

// A drive's root folder, open for resolving paths beneath it.
struct HostRoot {
  HostFd fd;
  std::string path;  // the folder as it was named
  std::string real;  // the same folder with its links resolved
};

// Opens a folder as a root; false with errno when it is not one.
bool OpenHostRoot(const std::string& dir, HostRoot* root);

// The host path of rel under the root, for messages and comparisons only:
// nothing is opened by it.
std::string HostPathOf(const HostRoot& root, const std::string& rel);

// Opens rel beneath the root: host names joined by "/", "" for the root
// itself. flags and mode are openat's (O_CLOEXEC is added); the last component
// is followed like the others unless flags hold O_NOFOLLOW or O_CREAT with
// O_EXCL. -1 with errno otherwise: EXDEV when the way leads off the root,
// ELOOP after 40 links.
int OpenBeneath(const HostRoot& root, const std::string& rel, int flags, mode_t mode = 0);

// The folder holding rel's last component, open (O_PATH) beneath the root,
// with that component's name: for the calls that act on a name itself and do
// not follow it (mkdirat, unlinkat, renameat, fstatat). -1 with errno; the
// root itself has no parent (EINVAL).
int OpenParentBeneath(const HostRoot& root, const std::string& rel, std::string* name);

// The walk is taken even where the kernel resolves beneath itself (for tests:
// both ways must confine alike).
void SetBeneathWalkOnly(bool walkOnly);
