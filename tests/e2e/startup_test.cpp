// Starting setup on a medium that has no SETUP.CFG: the banner, then the
// fatal message left on the shell's screen, and a terminal put back as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trim.h"

namespace {

using testsupport::TrimRight;

TEST(Startup, MissingSetupCfgEndsWithMessageOnTheShellScreen) {
  TempDir medium("e2e-medium-");
  TempDir work("e2e-work-");
  PtySession session(
      {SETUP_BIN,
       {"--cdrom", "D=" + medium.Path(), "--medium", medium.Path(), "--drive", "C=" + work.Path()},
       work.Path()});
  ASSERT_TRUE(session.Started());

  EXPECT_TRUE(session.WaitForText("Setup Version", 5000)) << session.ScreenText();

  std::optional<PtyExit> end = session.WaitExit(10000);
  ASSERT_TRUE(end.has_value()) << "setup did not end\n" << session.ScreenText();
  EXPECT_FALSE(end->signaled) << "signal " << end->signal;
  EXPECT_EQ(end->code, 1);  // a fatal error

  // The shell's screen: the message on a line of its own, the cursor below
  // it, where the prompt will come.
  EXPECT_FALSE(session.AltScreen());
  int messageRow = -1;
  for (int row = 0; row < session.Rows(); ++row) {
    if (TrimRight(session.RowText(row)) == "ERROR:  Couldn't find SETUP.CFG.") messageRow = row;
  }
  ASSERT_GE(messageRow, 0) << session.ScreenText();
  EXPECT_GT(session.CursorRow(), messageRow);
  EXPECT_EQ(session.CursorCol(), 0);
  EXPECT_TRUE(session.CursorVisible());
  // Below it, standard error's line: where setup looked, and the option that
  // points elsewhere (the rows run on where the terminal wrapped the line).
  std::string below;
  for (int row = messageRow + 1; row < session.Rows(); ++row) below += session.RowText(row);
  EXPECT_NE(below.find("setup: no SETUP.CFG in " + medium.Path() +
                       "; --medium DIR names the folder that holds it"),
            std::string::npos)
      << session.ScreenText();

  const termios& before = session.InitialModes();
  termios after = session.CurrentModes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);

  // A fatal error saves nothing.
  EXPECT_FALSE(work.Exists("CONFIG.DAT"));
  EXPECT_FALSE(work.Exists("SETUP.DAT"));
}

// A SETUP.CFG too large to be read ends as a missing one, and the host line
// that says why comes after the terminal is given back, below the message.
TEST(Startup, TooLargeSetupCfgIsExplainedOnStandardError) {
  TempDir medium("e2e-medium-");
  TempDir work("e2e-work-");
  medium.Write("SETUP.CFG", "[SETUP]\r\n" + std::string(65534 - 9 + 1, ';'));
  PtySession session({SETUP_BIN,
                      {"--cdrom", "D=" + medium.Path(), "--medium", medium.Path(), "--drive",
                       "C=" + work.Path(), "NOINIT"},
                      work.Path()});
  std::optional<PtyExit> end = session.WaitExit(10000);
  ASSERT_TRUE(end.has_value()) << session.ScreenText();
  EXPECT_EQ(end->code, 1);
  EXPECT_FALSE(session.AltScreen());
  int messageRow = -1, hostRow = -1;
  for (int row = 0; row < session.Rows(); ++row) {
    const std::string text = TrimRight(session.RowText(row));
    if (text == "ERROR:  Couldn't find SETUP.CFG.") messageRow = row;
    if (text == "setup: D:\\SETUP.CFG is too large: 65535 bytes, the limit is 65534 bytes")
      hostRow = row;
  }
  ASSERT_GE(messageRow, 0) << session.ScreenText();
  EXPECT_GT(hostRow, messageRow) << session.ScreenText();
}

// The host's requests need no terminal and no medium: the answer, status 0.
TEST(Startup, VersionAndHelpNeedNoTerminal) {
  TempDir work("e2e-work-");
  const struct {
    const char* option;
    std::string begins;
  } cases[] = {{"--version", std::string("setup ") + PROGRAM_VERSION + "\n"},
               {"--help", "Usage: setup [options] [Install] [NOINIT]\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string command =
        "cd '" + work.Path() + "' && '" SETUP_BIN "' " + c.option + " </dev/null 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(text.substr(0, c.begins.size()), c.begins) << text;
  }
  EXPECT_TRUE(std::filesystem::is_empty(work.Path()));
}

}  // namespace
