/*
 * Runs dosbox as a child process under a time limit and returns how it ended together with what it
 * printed. Both entry points write a configuration into a fresh scratch folder and pass an ordered
 * list of files to RunDosbox, which forks, polls and collects. The scratch folder also holds the
 * output log and serves as the child's HOME, so it has to exist until RunDosbox returns. The log
 * is read after the wait loop, once the child is no longer writing it.
 */
#include "tests/e2e/dos_emulator.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/child_signals.h"
#include "tests/support/temp_dir.h"

namespace {

// Nothing the commands do needs sound, MIDI or a window: all of it is off,
// so the emulator runs on a machine without a display or a sound card.
std::string Config(const std::string& driveC, const std::string& driveD,
                   const std::vector<std::string>& commands) {
  std::string text =
      "[sdl]\noutput=surface\n"
      "[mixer]\nnosound=true\n"
      "[midi]\nmpu401=none\nmididevice=none\n"
      "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
      "[sblaster]\nsbtype=none\n"
      "[gus]\ngus=false\n"
      "[autoexec]\n";
  text += "mount c \"" + driveC + "\"\n";
  text += "mount d \"" + driveD + "\"\n";
  for (const auto& command : commands) text += command + "\n";
  // Without this last line the emulator would sit at its prompt after the commands until the
  // timeout kills it.
  text += "exit\n";
  return text;
}

// Runs dosbox on the configuration files, in order (a later one's values
// win, the autoexec sections add up).
DosEmulatorRun RunDosbox(const TempDir& scratch, const std::vector<std::string>& configs,
                         int timeoutMs) {
  DosEmulatorRun run;
  const std::string log = scratch.Path("output.txt");
  std::vector<std::string> words = {"dosbox"};
  for (const auto& config : configs) {
    words.push_back("-conf");
    words.push_back(config);
  }
  // These pointers lead into the strings of words, so words must be complete before this loop and
  // stay unchanged until execvp.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    testsupport::StartWithDefaultSignals();
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in >= 0) dup2(in, 0);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    // A home of its own: nothing of the user's emulator settings is read or
    // written.
    setenv("HOME", scratch.Path().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execvp("dosbox", argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process, and 127 is what the parent reads as not started.
    _exit(127);
  }
  // Set in the child as well, because either process may run first; the group must exist before
  // kill(-pid) can reach it.
  setpgid(pid, pid);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      run.finished = true;
      break;
    }
    if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.output = ReadHostFile(log);
  // Exit status 0 gives started and status 0, while 127 gives started false. An emulator ended by
  // a signal of its own counts as finished, but status stays -1.
  if (run.finished && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
    run.started = run.status != 127;
  } else {
    run.started = true;
  }
  return run;
}

}  // namespace

DosEmulatorRun RunInDosEmulator(const std::string& driveC, const std::string& driveD,
                                const std::vector<std::string>& commands, int timeoutMs) {
  TempDir scratch("dosbox-");
  scratch.Write("dosbox.conf", Config(driveC, driveD, commands));
  return RunDosbox(scratch, {scratch.Path("dosbox.conf")}, timeoutMs);
}

DosEmulatorRun RunDosEmulatorOn(const std::vector<std::string>& configs, int timeoutMs) {
  TempDir scratch("dosbox-");
  // There is no autoexec section here, so the caller's files must make the emulator exit, or the
  // run lasts until the timeout.
  scratch.Write("headless.conf",
                "[sdl]\noutput=surface\n"
                "[mixer]\nnosound=true\n"
                "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n");
  std::vector<std::string> all = {scratch.Path("headless.conf")};
  all.insert(all.end(), configs.begin(), configs.end());
  return RunDosbox(scratch, all, timeoutMs);
}
