#include "setup/dos/host_beneath.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <vector>

#include "setup/base/module_state.h"

namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows on one path

// The resolved paths of roots opened before, by the name they were opened
// under, with the folder each was: opened again by the same name, the same
// folder has the same path.
struct KnownRoot {
  std::string path;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string real;
};
struct BeneathState {
  bool walkOnly = false;
  bool kernelCannotResolve = false;  // openat2 is missing or filtered out
  std::vector<KnownRoot> knownRoots;
};
BeneathState state;
constexpr std::size_t kKnownRoots = 32;  // more than the drive letters

const ModuleReset kReset([] { state = {}; });

std::deque<std::string> Components(const std::string& path) {
  std::deque<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.emplace_back(path, start, end - start);
    start = end + 1;
  }
  return parts;
}

long Openat2(int dirFd, const char* path, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return syscall(SYS_openat2, dirFd, path, &how, sizeof how);
}

// After openat2 failed with EPERM or EINVAL: is it the call itself that is
// refused (a seccomp filter, a kernel without the resolve flags)? Opening the
// root's own handle again cannot fail otherwise.
bool KernelRefusesOpenat2(int rootFd) {
  const long fd = Openat2(rootFd, ".", O_PATH | O_CLOEXEC, 0);
  if (fd >= 0) {
    close(static_cast<int>(fd));
    return false;
  }
  return errno == ENOSYS || errno == EPERM || errno == EINVAL || errno == E2BIG;
}

bool ReadLinkAt(int dirFd, const std::string& name, std::string* target) {
  char buffer[PATH_MAX];
  const ssize_t got = readlinkat(dirFd, name.c_str(), buffer, sizeof buffer);
  if (got < 0) return false;
  if (got == static_cast<ssize_t>(sizeof buffer)) {
    errno = ENAMETOOLONG;
    return false;
  }
  target->assign(buffer, static_cast<size_t>(got));
  return true;
}

// The part of an absolute link target below the root: false when the target
// does not lie inside the root's folder (as named, or resolved).
bool BelowRoot(const HostRoot& root, const std::string& target, std::deque<std::string>* rest) {
  for (const std::string* name : {&root.path, &root.real}) {
    std::deque<std::string> parts = Components(target);
    bool inside = true;
    for (const auto& part : Components(*name)) {
      while (!parts.empty() && parts.front() == ".") parts.pop_front();
      if (parts.empty() || parts.front() != part) {
        inside = false;
        break;
      }
      parts.pop_front();
    }
    if (inside) {
      *rest = parts;
      return true;
    }
  }
  return false;
}

// The folders reached so far, the root at the bottom (not owned).
class FolderStack {
 public:
  explicit FolderStack(int rootFd) : rootFd_(rootFd) {}
  int Top() const { return held_.empty() ? rootFd_ : held_.back().Get(); }
  bool AtRoot() const { return held_.empty(); }
  void Push(HostFd fd) { held_.push_back(std::move(fd)); }
  void Pop() { held_.pop_back(); }
  void BackToRoot() { held_.clear(); }

 private:
  int rootFd_;
  std::vector<HostFd> held_;
};

bool IsLink(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISLNK(st.st_mode);
}

// The resolution component by component from the root's handle.
int Walk(const HostRoot& root, const std::string& rel, int flags, mode_t mode) {
  const bool followLast = !(flags & O_NOFOLLOW) && !((flags & O_CREAT) && (flags & O_EXCL));
  FolderStack folders(root.fd.Get());
  std::deque<std::string> todo = Components(rel);
  int links = 0;
  while (!todo.empty()) {
    const std::string part = todo.front();
    todo.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      if (folders.AtRoot()) {
        errno = EXDEV;
        return -1;
      }
      folders.Pop();
      continue;
    }
    const bool last = todo.empty();
    const int at = folders.Top();
    if (last) {
      // The last component is opened with the caller's flags, never through
      // a link: a link shows as ELOOP (ENOTDIR when a folder is asked for),
      // or for O_PATH as the link itself.
      HostFd fd(openat(at, part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
      if (fd.Valid() && !((flags & O_PATH) && followLast && IsLink(fd.Get()))) {
        return fd.Release();
      }
      if (!fd.Valid() && (!followLast || (errno != ELOOP && errno != ENOTDIR))) return -1;
    } else {
      HostFd fd(openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (fd.Valid()) {
        folders.Push(std::move(fd));
        continue;
      }
      if (errno != ENOTDIR && errno != ELOOP) return -1;
    }
    const int failed = errno;
    std::string target;
    if (!ReadLinkAt(at, part, &target)) {
      errno = errno == EINVAL ? failed : errno;  // not a link after all
      return -1;
    }
    if (++links > kMaxLinks) {
      errno = ELOOP;
      return -1;
    }
    if (target.empty()) {
      errno = ENOENT;
      return -1;
    }
    std::deque<std::string> next;
    if (target[0] == '/') {
      if (!BelowRoot(root, target, &next)) {
        errno = EXDEV;
        return -1;
      }
      folders.BackToRoot();
    } else {
      next = Components(target);
    }
    todo.insert(todo.begin(), next.begin(), next.end());
  }
  // The path ends in a folder reached already (the root, or a link to one).
  return openat(folders.Top(), ".", (flags & ~O_NOFOLLOW) | O_CLOEXEC, mode);
}

// The resolved path of the folder open as fd: the kernel's name for the
// handle, in one call; realpath of its name where /proc is not there or the
// folder has gone.
bool ResolvedPathOf(int fd, const std::string& dir, std::string* real) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  char buffer[PATH_MAX];
  const ssize_t got = readlink(link.c_str(), buffer, sizeof buffer);
  static constexpr char kGone[] = " (deleted)";
  if (got > 0 && got < static_cast<ssize_t>(sizeof buffer) && buffer[0] == '/') {
    real->assign(buffer, static_cast<size_t>(got));
    const size_t gone = sizeof kGone - 1;
    if (real->size() < gone || real->compare(real->size() - gone, gone, kGone) != 0) return true;
  }
  if (!realpath(dir.c_str(), buffer)) return false;
  *real = buffer;
  return true;
}

}  // namespace

HostFd& HostFd::operator=(HostFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

HostFd::~HostFd() {
  if (fd_ >= 0) close(fd_);
}

int HostFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool OpenHostRoot(const std::string& dir, HostRoot* root) {
  HostFd fd(open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd.Valid()) return false;
  struct stat st;
  if (fstat(fd.Get(), &st) != 0) return false;
  std::string real;
  auto known = std::find_if(state.knownRoots.begin(), state.knownRoots.end(),
                            [&](const KnownRoot& k) { return k.path == dir; });
  if (known != state.knownRoots.end() && known->dev == st.st_dev && known->ino == st.st_ino) {
    real = known->real;
  } else {
    if (!ResolvedPathOf(fd.Get(), dir, &real)) return false;
    if (known != state.knownRoots.end()) {
      *known = KnownRoot{dir, st.st_dev, st.st_ino, real};
    } else {
      if (state.knownRoots.size() >= kKnownRoots) state.knownRoots.clear();
      state.knownRoots.push_back(KnownRoot{dir, st.st_dev, st.st_ino, real});
    }
  }
  root->fd = std::move(fd);
  root->path = dir;
  root->real = real;
  return true;
}

std::string HostPathOf(const HostRoot& root, const std::string& rel) {
  if (rel.empty()) return root.real;
  return root.real == "/" ? "/" + rel : root.real + "/" + rel;
}

int OpenBeneath(const HostRoot& root, const std::string& rel, int flags, mode_t mode) {
  if (!state.walkOnly && !state.kernelCannotResolve) {
    const long fd =
        Openat2(root.fd.Get(), rel.empty() ? "." : rel.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0) return static_cast<int>(fd);
    // EXDEV: an absolute link, which the kernel never takes beneath a root,
    // or a way out, which the walk refuses too. EAGAIN: a rename raced with
    // "..". Both are the walk's to decide.
    if (errno == ENOSYS) {
      state.kernelCannotResolve = true;
    } else if (errno == EPERM || errno == EINVAL || errno == E2BIG) {
      const int failed = errno;
      if (!KernelRefusesOpenat2(root.fd.Get())) {
        errno = failed;
        return -1;
      }
      state.kernelCannotResolve = true;
    } else if (errno != EXDEV && errno != EAGAIN) {
      return -1;
    }
  }
  return Walk(root, rel, flags, mode);
}

int OpenParentBeneath(const HostRoot& root, const std::string& rel, std::string* name) {
  const size_t slash = rel.rfind('/');
  *name = slash == std::string::npos ? rel : rel.substr(slash + 1);
  if (name->empty() || *name == "." || *name == "..") {
    errno = EINVAL;
    return -1;
  }
  const std::string parent = slash == std::string::npos ? "" : rel.substr(0, slash);
  return OpenBeneath(root, parent, O_PATH | O_DIRECTORY);
}

void SetBeneathWalkOnly(bool only) { state.walkOnly = only; }
