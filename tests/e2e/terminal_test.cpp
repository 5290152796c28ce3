// The terminal around setup: given back on signals, a notice while the
// terminal is too small, and a clear refusal without a terminal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/demo_medium.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kMenuTitle = " Specify Hardware Configuration ";

class Terminal : public DemoMediumTest {
 protected:
  std::unique_ptr<PtySession> Start(int rows = 25, int cols = 80,
                                    std::vector<std::pair<std::string, std::string>> env = {}) {
    PtyOptions options = SetupOptions({"NOINIT"});
    options.rows = rows;
    options.cols = cols;
    options.env = std::move(env);
    return std::make_unique<PtySession>(options);
  }
};

TEST_F(Terminal, SignalsGiveTheTerminalBackAndSaveNothing) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    auto session = Start();
    ASSERT_TRUE(session->WaitForText(kMenuTitle, 10000)) << session->ScreenText();
    session->SendKeys("\x1b[B");  // once the move shows, the program is in its key loop
    ASSERT_TRUE(session->WaitForText("Select installed memory types")) << session->ScreenText();
    session->Signal(sig);
    std::optional<PtyExit> end = session->WaitExit(5000);
    ASSERT_TRUE(end.has_value()) << session->ScreenText();
    EXPECT_FALSE(end->signaled);
    EXPECT_EQ(end->code, 128 + sig);

    EXPECT_FALSE(session->AltScreen());
    EXPECT_TRUE(session->CursorVisible());
    const termios& before = session->InitialModes();
    const termios after = session->CurrentModes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(session->ScreenText().find("Specify Hardware"), std::string::npos)
        << session->ScreenText();

    EXPECT_FALSE(work_.Exists("CONFIG.DAT"));
    EXPECT_FALSE(work_.Exists("SETUP.DAT"));
  }
}

TEST_F(Terminal, TooSmallShowsANoticeUntilEnlargedAndKeysWait) {
  // With no delay for the rest of an escape sequence, a lone Esc is a key
  // as soon as it is read.
  auto session = Start(20, 60, {{"ESCDELAY", "0"}});
  ASSERT_TRUE(session->WaitForText("Please enlarge the terminal to 80x25 (now 60x20).", 10000))
      << session->ScreenText();
  session->SendKeys("\x1b");  // no exit question while nothing can be seen
  ASSERT_TRUE(session->WaitUntil([](PtySession& s) { return s.InputTaken(); }));
  EXPECT_EQ(session->ScreenText().find("Do you want to exit"), std::string::npos);

  session->Resize(25, 80);
  ASSERT_TRUE(session->WaitForText(kMenuTitle, 5000)) << session->ScreenText();
  EXPECT_EQ(session->ScreenText().find("Please enlarge"), std::string::npos);
  session->SendKeys("\x1b[B");
  ASSERT_TRUE(session->WaitForText("Select installed memory types", 5000)) << session->ScreenText();

  // Smaller again while the menu runs, then back: the whole screen returns.
  session->Resize(24, 80);
  ASSERT_TRUE(session->WaitForText("(now 80x24)", 5000)) << session->ScreenText();
  session->Resize(30, 100);
  // The whole screen: the menu's frame and the status line, the last row drawn.
  EXPECT_TRUE(session->WaitUntil([](PtySession& s) {
    return s.Cell(9, 2).ch == "\u2554" && s.Cell(24, 1).Attr() == 0x70 &&
           s.RowText(24).find("Select installed memory types") != std::string::npos;
  })) << session->ScreenText();

  session->SendKeys("\x1b");  // keys work again
  EXPECT_TRUE(session->WaitForText("Do you want to exit to DOS? (Y or N)", 5000))
      << session->ScreenText();
}

TEST(TerminalRequired, WithoutATerminalSetupRefusesAndWritesNothing) {
  TempDir home("e2e-home-");
  TempDir work("e2e-work-");
  const std::string err = work.Path("stderr.txt");
  const std::string command = "cd '" + work.Path() + "' && XDG_DATA_HOME='" + home.Path() +
                              "' '" SETUP_BIN "' </dev/null 2>'" + err + "'";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string stdoutText;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) stdoutText += buffer;
  const int status = pclose(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(stdoutText, "");

  const std::string errText = ReadHostFile(err);
  EXPECT_NE(errText.find("must be a terminal"), std::string::npos) << errText;
  // Not even the default drive C: folder is made.
  EXPECT_TRUE(std::filesystem::is_empty(home.Path()));
}

}  // namespace
