// setup --answers on inputs that do not end, or that are still being written:
// the steps are read one at a time, when the program needs the next one, so
// that memory stays bounded whatever the input, a line that never ends is a
// misfit by its number, and a program that writes each answer after reading
// setup's line for the one before drives a whole run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/demo_medium.h"
#include "tests/e2e/piped_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWait = 15000;

// The address space of a run, far above what a replay needs and far below
// what reading an endless input whole takes.
constexpr int kAddressSpaceKb = 512 * 1024;

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

// The demo's graphics mode and the exit, with the steps' screens as setup
// shows them.
const std::vector<std::string> kSteps = {
    "choose Specify Hardware Configuration -> graphics mode",
    "choose Select Video Mode -> VGA 640x480 16 Color",
    "press Specify Hardware Configuration -> Esc",
    "press Do you want to exit to DOS? (Y or N) -> y",
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

class AnswersStream : public DemoMediumTest {
 protected:
  std::vector<std::string> Words() const {
    return {"--cdrom", "D=" + medium_.Path(), "--medium", medium_.Path(),
            "--drive", "C=" + work_.Path(),   "NOINIT"};
  }
  // setup --answers - under a shell, its standard input made by feed (a
  // shell command), in an address space of kAddressSpaceKb (where the
  // sanitizer's reservations allow a limit).
  PipedRun Run(const std::string& feed, const std::string& answers = "-") const {
    std::string script = "exec ";
    if (!feed.empty()) script = "{ " + feed + "; } | exec ";
    if (!Sanitized()) script = "ulimit -v " + std::to_string(kAddressSpaceKb) + " && " + script;
    script += "\"$0\" --answers \"$1\" \"$@\"";
    std::vector<std::string> args = {"-c", script, SETUP_BIN, answers};
    for (const auto& w : Words()) args.push_back(w);
    return RunPiped("/bin/sh", args, work_.Path(), "", 60000);
  }
};

TEST_F(AnswersStream, EndlessOrOverlongInputEndsTheRunInBoundedMemory) {
  work_.Write("STEPS.TXT", Joined(kSteps));
  work_.Write("LONG.TXT", kSteps[0] + "\n" + kSteps[1] + "\n" + "press " + std::string(5000, 'x') +
                              " -> Y\n" + kSteps[2] + "\n");
  const std::string steps = "cat " + work_.Path("STEPS.TXT");
  const struct {
    const char* name;
    std::string feed;     // a shell command writing standard input
    std::string answers;  // --answers
    int code;
    std::vector<std::string> said;  // on standard error
    bool saved;
  } cases[] = {
      {"a file that is one endless line",
       "",
       "/dev/zero",
       2,
       {"setup: /dev/zero line 1\n", "the line is longer than 4096 bytes",
        "setup asks the menu \"Specify Hardware Configuration\""},
       false},
      {"a line too long among steps",
       "",
       work_.Path("LONG.TXT"),
       2,
       {"LONG.TXT line 3\n", "the line is longer than 4096 bytes",
        "setup asks the menu \"Specify Hardware Configuration\""},
       false},
      {"endless steps for another screen",
       "yes 'press Some Other Screen -> Y'",
       "-",
       2,
       {"standard input line 1: \"press Some Other Screen -> Y\"",
        "the step is for \"Some Other Screen\", not this screen"},
       false},
      {"endless steps after the end",
       steps + "; yes 'press After The End -> Y'",
       "-",
       0,
       {"standard input line 5 and after were not needed: setup has ended (not read beyond line "},
       true},
      {"endless comments after the end", steps + "; yes '# more'", "-", 0, {}, true},
      {"a few steps after the end",
       steps + "; echo '# note'; echo 'press After -> Y'",
       "-",
       0,
       {"setup: standard input line 6 and after were not needed: setup has ended\n"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(work_.Path("SETUP.DAT"));
    const PipedRun run = Run(c.feed, c.answers);
    ASSERT_TRUE(run.finished) << "setup did not end";
    EXPECT_FALSE(run.signaled) << "ended by signal " << run.code << "\n" << run.err;
    EXPECT_EQ(run.code, c.code) << run.err;
    for (const auto& s : c.said) EXPECT_NE(run.err.find(s), std::string::npos) << run.err;
    if (c.said.empty()) {
      EXPECT_EQ(run.err.find("not needed"), std::string::npos) << run.err;
    }
    EXPECT_EQ(work_.Exists("SETUP.DAT"), c.saved);
  }
}

// A child setup whose standard input and output are pipes of this test.
struct Child {
  pid_t pid = -1;
  int in = -1;   // its standard input
  int out = -1;  // its standard output
  int err = -1;
  std::string printed;

  // The next line setup prints, "" when none comes within kWait.
  std::string NextLine() {
    for (;;) {
      const auto lf = printed.find('\n');
      if (lf != std::string::npos) {
        std::string line = printed.substr(0, lf);
        printed.erase(0, lf + 1);
        return line;
      }
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, kWait) <= 0) return "";
      char buffer[4096];
      const ssize_t n = read(out, buffer, sizeof buffer);
      if (n <= 0) return "";
      printed.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void Write(const std::string& bytes) const {
    ASSERT_EQ(write(in, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Its status; -1 when it has not ended within kWait (it is then killed).
  int Status() {
    for (int waited = 0; waited < kWait; waited += 10) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    return -1;
  }
  std::string Errors() const {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(err, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    for (int fd : {in, out, err})
      if (fd >= 0) close(fd);
  }
};

void Start(Child* child, const std::vector<std::string>& args, const std::string& cwd) {
  int in[2], out[2], err[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  signal(SIGPIPE, SIG_IGN);
  child->pid = fork();
  if (child->pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (chdir(cwd.c_str()) != 0) _exit(127);
    unsetenv("TERM");
    std::vector<char*> argv{const_cast<char*>(SETUP_BIN)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SETUP_BIN, argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  child->in = in[1];
  child->out = out[0];
  child->err = err[0];
}

TEST_F(AnswersStream, EachAnswerIsWrittenAfterSetupPrintsTheOneBefore) {
  Child child;
  std::vector<std::string> args = {"--answers", "-"};
  for (const auto& w : Words()) args.push_back(w);
  Start(&child, args, work_.Path());
  const std::vector<std::string> shown = {
      "Specify Hardware Configuration -> Graphics Mode",
      "Select Video Mode -> VGA 640x480 16 Color",
      "Specify Hardware Configuration -> Esc",
      "Do you want to exit to DOS? (Y or N) -> Y",
  };
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    SCOPED_TRACE(kSteps[i]);
    child.Write("# step " + std::to_string(i + 1) + "\n" + kSteps[i] + "\n");
    const std::string line = child.NextLine();
    ASSERT_EQ(line.rfind(shown[i], 0), 0u) << "setup printed \"" << line << "\"";
  }
  // The input stays open: setup ends without waiting for more of it.
  EXPECT_EQ(child.Status(), 0);
  EXPECT_EQ(child.Errors(), "");
  EXPECT_TRUE(work_.Exists("SETUP.DAT"));
}

}  // namespace
