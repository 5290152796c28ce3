// The modes setup runs the terminal in, read from the pseudo-terminal while
// the main menu waits: those curses gave it for raw keys, no echo and no
// CR/NL translation, from the same shell modes.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/e2e/demo_medium.h"
#include "tests/support/pty_session.h"
#include "tests/terminal/curses_session.h"

namespace {

class TerminalModes : public DemoMediumTest {};

TEST_F(TerminalModes, WhileTheMenuWaitsTheyAreThoseCursesGave) {
  PtySession session(SetupOptions({"NOINIT"}));
  ASSERT_TRUE(session.WaitForText(" Specify Hardware Configuration ", 10000))
      << session.ScreenText();
  const termios running = session.CurrentModes();

  CursesRun run{"xterm-256color", session.InitialModes()};
  const CursesSession curses = RunCurses(run);
  ASSERT_TRUE(curses.ran);
  EXPECT_EQ(running.c_iflag, curses.program.c_iflag);
  EXPECT_EQ(running.c_oflag, curses.program.c_oflag);
  EXPECT_EQ(running.c_cflag, curses.program.c_cflag);
  EXPECT_EQ(running.c_lflag, curses.program.c_lflag);
  EXPECT_EQ(0, std::memcmp(running.c_cc, curses.program.c_cc, sizeof running.c_cc));

  session.SendKeys("\x1b");
  ASSERT_TRUE(session.WaitForText("Do you want to exit to DOS? (Y or N)")) << session.ScreenText();
  session.SendKeys("y");
  ASSERT_TRUE(session.WaitExit(10000).has_value());
}

}  // namespace
