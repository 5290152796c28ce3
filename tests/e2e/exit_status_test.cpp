// What a script sees of setup: the exit status and the two output streams,
// for the options, option faults and --check, with no terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/demo_medium.h"
#include "tests/e2e/piped_run.h"
#include "tests/support/temp_dir.h"

namespace {

// Each case runs the real program and compares status, output and error text exactly, so a message
// on the wrong stream fails too.
TEST(ExitStatus, OptionsAndTheirFaults) {
  TempDir cwd("e2e-cwd-");
  const std::string help = RunPiped(SETUP_BIN, {"--help"}, cwd.Path(), "").out;
  // The captured help is the expected text of two cases below, so it is first checked to begin
  // with the usage line; otherwise an empty help would match itself.
  ASSERT_EQ(help.rfind("Usage: setup", 0), 0u) << help;
  const struct {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
  } cases[] = {
      {{"-h"}, 0, help, ""},
      {{"NOINIT", "-h"}, 0, help, ""},
      {{"--version"}, 0, "setup " PROGRAM_VERSION "\n", ""},
      {{"--bogus"}, 2, "", "setup: unknown option --bogus\nTry 'setup --help'.\n"},
      {{"--drive"}, 2, "", "setup: --drive wants a value\nTry 'setup --help'.\n"},
      {{"--answers"}, 2, "", "setup: --answers wants a value\nTry 'setup --help'.\n"},
      {{"--medium", cwd.Path("nowhere")},
       2,
       "",
       "setup: --medium: \"" + cwd.Path("nowhere") +
           "\" is not a directory or a CD image\nTry 'setup --help'.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const PipedRun run = RunPiped(SETUP_BIN, c.args, cwd.Path(), "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_NE(help.find("--check [DIR]"), std::string::npos) << help;
  EXPECT_NE(help.find("-h, --help"), std::string::npos) << help;
  // One folder serves all the runs, so this single look shows that none of them left a file
  // behind.
  EXPECT_TRUE(HostFileTree(cwd.Path()).empty());
}

class CheckStatus : public DemoMediumTest {};

TEST_F(CheckStatus, ZeroWhenCleanOneForProblemsTwoWhenUnreadable) {
  TempDir cwd("e2e-cwd-");
  // Taken before the first run and compared at the end, so whatever the test itself adds to the
  // medium must be gone by then.
  const auto mediumBefore = HostFileTree(medium_.Path());

  // The demo: its one missing driver, on purpose.
  PipedRun run = RunPiped(SETUP_BIN, {"--check", medium_.Path()}, cwd.Path(), "");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_NE(run.out.find(": the driver file DSTUDIO.DRV is not on the medium"), std::string::npos)
      << run.out;
  // The leading line break pins the count to the start of its line: "11 problems" or a number
  // ending in 1 would not match.
  EXPECT_NE(run.out.find("\n1 problem found on the medium in " + medium_.Path() + ".\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");

  // From inside the medium, with no DIR: the medium setup would use.
  const PipedRun inside = RunPiped(SETUP_BIN, {"--check"}, medium_.Path(), "");
  EXPECT_EQ(inside.code, 1);
  // The summary line contains the medium's path, so equal output also shows that the run without
  // DIR names the folder by the same full path.
  EXPECT_EQ(inside.out, run.out);

  // Supplying the one missing name is enough for status 0; the contents are simply those of
  // another driver.
  std::filesystem::copy_file(medium_.Path("DSND8.DRV"), medium_.Path("DSTUDIO.DRV"));
  run = RunPiped(SETUP_BIN, {"--check", medium_.Path()}, cwd.Path(), "");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out, "No problems found on the medium in " + medium_.Path() + ".\n");
  // Put back as it was, or the comparison with mediumBefore would fail on this extra file.
  std::filesystem::remove(medium_.Path("DSTUDIO.DRV"));

  // A folder without SETUP.CFG and a path that does not exist get the same message and status 2,
  // which keeps an unreadable medium apart from one with problems, status 1.
  for (const std::string& dir : {cwd.Dir("empty"), cwd.Path("nowhere")}) {
    SCOPED_TRACE(dir);
    run = RunPiped(SETUP_BIN, {"--check", dir}, cwd.Path(), "");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "setup: cannot read the medium: no SETUP.CFG in " + dir + "\n");
  }

  // The check writes nothing, on the medium or where it runs.
  EXPECT_EQ(HostFileTree(medium_.Path()), mediumBefore);
  EXPECT_EQ(HostFileTree(cwd.Path()), (std::map<std::string, std::string>{}));
}

}  // namespace
