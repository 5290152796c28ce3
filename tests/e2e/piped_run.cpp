/*
 * Forks a child that takes pipes as its standard streams and becomes the program, while the parent
 * feeds the input and gathers output and error in one poll loop. Once both output pipes have
 * closed, the exit status goes into the result. If the loop gives up before that, the child is
 * killed and the result keeps the text read so far.
 */
#include "tests/e2e/piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/support/child_signals.h"
#include "tests/support/scoped_signal.h"
#include "tests/support/temp_dir.h"

PipedRun RunPiped(const std::string& program, const std::vector<std::string>& args,
                  const std::string& cwd, const std::string& input, int timeoutMs,
                  const PipedEnv& env) {
  PipedRun run;
  TempDir home("piped-home-");
  int in[2], out[2], err[2];
  // Close-on-exec keeps the program from inheriting the spare pipe ends; with its own copy of
  // in[1] it would never see the end of its input. The copies dup2 makes lack the flag and stay
  // open.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    return run;
  const pid_t pid = fork();
  if (pid == 0) {
    testsupport::StartWithDefaultSignals();
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("TERM");
    unsetenv("COLUMNS");
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.Path(".config").c_str(), 1);
    setenv("XDG_DATA_HOME", home.Path(".local/share").c_str(), 1);
    // Set last, so that a caller's HOME wins over the one made above.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent must drop its copies: reading out[0] and err[0] reports the end only when no write
  // end is left open.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A program that ends before it has read all its input must not end the
  // test process with it: the write fails instead.
  const testsupport::ScopedSignal brokenPipeFails(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  if (input.empty()) {
    close(in[1]);
    in[1] = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // poll skips a negative descriptor and sets its revents to 0, so a finished stream takes no
    // further part.
    pollfd fds[3] = {{outOpen ? out[0] : -1, POLLIN, 0},
                     {errOpen ? err[0] : -1, POLLIN, 0},
                     {in[1], POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) break;
    char buffer[4096];
    // Any event counts, since a closed pipe may report POLLHUP without POLLIN; read then returns
    // 0.
    if (fds[0].revents) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n > 0)
        run.out.append(buffer, static_cast<std::size_t>(n));
      else
        outOpen = false;
    }
    if (fds[1].revents) {
      const ssize_t n = read(err[0], buffer, sizeof buffer);
      if (n > 0)
        run.err.append(buffer, static_cast<std::size_t>(n));
      else
        errOpen = false;
    }
    if (in[1] >= 0 && fds[2].revents) {
      const ssize_t n = write(in[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n <= 0 || written == input.size()) {
        close(in[1]);
        in[1] = -1;
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  if (outOpen || errOpen) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return run;
  }
  waitpid(pid, &status, 0);
  run.finished = true;
  run.signaled = WIFSIGNALED(status);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  // For a signal the code is its number, 9 for SIGKILL.
  if (run.signaled) run.code = WTERMSIG(status);
  return run;
}
