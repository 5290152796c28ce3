// Runs a piece of a test as an ordinary user, in a child process: root writes
// through file permissions, so a check that a read-only file is respected
// means nothing as root. When the tests run as root the child hands dir (and
// everything in it) to the user nobody (65534) and becomes that user first;
// otherwise it runs as it is. What the body returns comes back as text.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace testsupport {

constexpr uid_t kNobody = 65534;

inline bool BecomeNobody(const std::string& dir) {
  if (geteuid() != 0) return true;
  std::error_code ec;
  if (chown(dir.c_str(), kNobody, kNobody) != 0) return false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
  }
  return !ec && setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
         setresuid(kNobody, kNobody, kNobody) == 0 && geteuid() == kNobody;
}

inline std::string RunAsOrdinaryUser(const std::string& dir,
                                     const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "<no pipe>";
  const pid_t pid = fork();
  if (pid < 0) return "<no fork>";
  if (pid == 0) {
    alarm(60);  // a body that hangs ends with its child, never outlives the test
    close(fds[0]);
    const std::string text = BecomeNobody(dir) ? body() : "<could not become an ordinary user>";
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return text + "<child ended badly>";
  return text;
}

}  // namespace testsupport
