/*
 * Runs viewtext in a forked child, with keys and standard error as files in the test's directory,
 * then polls until it ends or the deadline passes. Standard error is read back after the child is
 * reaped; the caller keeps ownership of outFd.
 */
#include "tests/viewtext/viewtext_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "tests/support/child_signals.h"

namespace {

constexpr auto kDeadline = std::chrono::seconds(10);

}  // namespace

ViewtextEnd RunViewtextProcess(const TempDir& dir, const ViewtextStart& start) {
  dir.Write(".keys", start.keys);
  const int keyFd = open(dir.Path(".keys").c_str(), O_RDONLY | O_CLOEXEC);
  const int errFd = open(dir.Path(".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (keyFd < 0 || errFd < 0) {
    throw std::runtime_error("cannot set up the process");
  }
  std::vector<std::string> args = start.args;
  // Inserted before the pointers are taken, since it moves the strings.
  args.insert(args.begin(), "viewtext");
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    const int ignored[] = {SIGPIPE};
    testsupport::StartWithDefaultSignals(start.ignoreSigpipe ? std::span<const int>(ignored)
                                                             : std::span<const int>());
    // The copies dup2 makes lack close-on-exec, so they outlive execv.
    dup2(keyFd, STDIN_FILENO);
    dup2(start.outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    if (chdir(dir.Path().c_str()) == 0) {
      execv(VIEWTEXT_BIN, argv.data());
    }
    // Skips the exit handlers and stdio buffers inherited from the test process.
    _exit(127);
  }
  close(errFd);
  if (start.whileRunning) {
    start.whileRunning(pid);
  }

  ViewtextEnd end;
  // Counted from here, so time spent in whileRunning is extra.
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  for (;;) {
    if (waitpid(pid, &end.waitStatus, WNOHANG) == pid) {
      end.ended = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child; ended stays false, so ExitStatus gives -1.
      waitpid(pid, &end.waitStatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The child shares this file offset: one byte read of "\rmore" gives 1.
  end.keysRead = lseek(keyFd, 0, SEEK_CUR);
  close(keyFd);
  end.err = dir.Read(".err");
  return end;
}

int ExitStatus(const ViewtextEnd& end) {
  return end.ended && WIFEXITED(end.waitStatus) ? WEXITSTATUS(end.waitStatus) : -1;
}
