// The terminal around setup: given back as it was on every signal and every
// way out, a notice while the terminal is too small, 80x24 shown whole but
// for the blank top row, the mouse in list menus, lines where the terminal
// cannot move its cursor, and a clear refusal where there is no terminal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tests/e2e/demo_medium.h"
#include "tests/e2e/screen_cells.h"
#include "tests/support/no_core_dumps.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kMenuTitle = " Specify Hardware Configuration ";
constexpr const char* kExitQuestion = "Do you want to exit to DOS? (Y or N)";
constexpr int kHighlight = 0x4F;  // the current entry on a colour terminal

// Reads the program's output until done() holds; false on timeout.
bool WaitUntil(PtySession& session, const std::function<bool()>& done, int timeoutMs = 5000) {
  return session.WaitUntil([&done](PtySession&) { return done(); }, timeoutMs);
}

class Terminal : public DemoMediumTest {
 protected:
  // The fault signals end the program with a core dump: none is wanted.
  testsupport::NoCoreDumps noCoreDumps_;

  std::unique_ptr<PtySession> Start(int rows = 25, int cols = 80,
                                    std::vector<std::string> words = {"NOINIT"}) {
    PtyOptions options = SetupOptions(words);
    options.rows = rows;
    options.cols = cols;
    options.recordStty = true;
    return std::make_unique<PtySession>(options);
  }

  // The main menu is up and its key loop is waiting.
  static void WaitForMenu(PtySession& session, int titleRow = 9) {
    ASSERT_TRUE(session.WaitForText(kMenuTitle, 10000)) << session.ScreenText();
    const int statusRow = titleRow + 15;
    ASSERT_TRUE(WaitUntil(session, [&] {
      return session.Cell(titleRow + 1, 4).Attr() == kHighlight &&
             session.Cell(statusRow, 1).ch != " ";
    })) << session.ScreenText();
  }

  // The terminal as the shell had it: the same stty settings, the normal
  // screen, the cursor on, no mouse reports.
  static void ExpectGivenBack(PtySession& session) {
    ASSERT_FALSE(session.InitialStty().empty());
    EXPECT_EQ(session.Stty(), session.InitialStty());
    EXPECT_FALSE(session.AltScreen());
    EXPECT_TRUE(session.CursorVisible());
    EXPECT_FALSE(session.MouseReporting());
  }

  void ExpectNothingSaved() {
    EXPECT_FALSE(work_.Exists("CONFIG.DAT"));
    EXPECT_FALSE(work_.Exists("SETUP.DAT"));
  }
};

TEST_F(Terminal, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                        SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGRTMIN + 2}) {
    SCOPED_TRACE(strsignal(sig));
    auto session = Start();
    WaitForMenu(*session);
    ASSERT_TRUE(session->MouseReporting());
    session->Signal(sig);
    std::optional<PtyExit> end = session->WaitExit(10000);
    ASSERT_TRUE(end.has_value()) << session->ScreenText();
    // The shell sees the signal itself.
    EXPECT_TRUE(end->signaled);
    EXPECT_EQ(end->signal, sig);
    ExpectGivenBack(*session);
    EXPECT_EQ(session->ScreenText().find("Specify Hardware"), std::string::npos)
        << session->ScreenText();
    ExpectNothingSaved();
  }
}

TEST_F(Terminal, ASignalIgnoredAtStartStaysIgnored) {
  // As under nohup: the program inherits the disposition.
  PtyOptions options = SetupOptions({"NOINIT"});
  options.ignoredSignals = {SIGHUP};
  auto session = std::make_unique<PtySession>(options);

  WaitForMenu(*session);
  session->Signal(SIGHUP);
  session->SendKeys("\x1b");
  ASSERT_TRUE(session->WaitForText(kExitQuestion)) << session->ScreenText();
  EXPECT_TRUE(session->Running());
  session->SendKeys("n");
  session->Signal(SIGTERM);
  std::optional<PtyExit> end = session->WaitExit(10000);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->signal, SIGTERM);
}

// Run as a job of a job-control shell, the program stops on Ctrl-Z as on
// kill -TSTP, with the terminal given back, and fg (SIGCONT) redraws it.
TEST_F(Terminal, CtrlZSuspendsAndContinuingRedraws) {
  struct Case {
    const char* name;
    std::function<void(PtySession&)> suspend;
    int rows;
    const char* shown;  // on screen before the stop and after it
  };
  const Case cases[] = {
      {"the Ctrl-Z key", [](PtySession& s) { s.SendKeys("\x1a"); }, 25, kMenuTitle},
      {"kill -TSTP", [](PtySession& s) { s.Signal(SIGTSTP); }, 25, kMenuTitle},
      {"the Ctrl-Z key while the terminal is too small", [](PtySession& s) { s.SendKeys("\x1a"); },
       20, "Please enlarge the terminal to 80x24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyOptions options = SetupOptions({"NOINIT"});
    options.recordStty = true;
    options.asJob = true;
    options.rows = c.rows;
    auto session = std::make_unique<PtySession>(options);
    ASSERT_TRUE(session->WaitForText(c.shown, 10000)) << session->ScreenText();
    if (c.rows == 25) WaitForMenu(*session);
    c.suspend(*session);
    ASSERT_TRUE(WaitUntil(*session, [&] { return session->Stopped() && !session->AltScreen(); }))
        << session->ScreenText();
    ExpectGivenBack(*session);
    session->Signal(SIGCONT);
    ASSERT_TRUE(WaitUntil(*session, [&] {
      return !session->Stopped() && session->AltScreen() &&
             session->ScreenText().find(c.shown) != std::string::npos;
    })) << session->ScreenText();
    if (c.rows != 25) {
      session->Resize(25, 80);
      WaitForMenu(*session);
    }
    session->SendKeys("\x1b");
    ASSERT_TRUE(session->WaitForText(kExitQuestion)) << session->ScreenText();
    session->SendKeys("y");
    std::optional<PtyExit> end = session->WaitExit(10000);
    ASSERT_TRUE(end.has_value()) << session->ScreenText();
    EXPECT_FALSE(end->signaled);
    EXPECT_EQ(end->code, 0);
  }
}

TEST_F(Terminal, TooSmallShowsHowToLeaveAndDropsWhatIsTyped) {
  auto session = Start(20, 60);
  ASSERT_TRUE(session->WaitForText("Please enlarge the terminal to 80x24 (now 60x20).", 10000))
      << session->ScreenText();
  EXPECT_TRUE(session->WaitForText("Esc ends setup without saving."));
  // Down, Enter, a letter and Ctrl-V (the version notice): none may act.
  session->SendKeys("\x1b[B\x1b[B\rx\x16");
  ASSERT_TRUE(session->WaitUntil([](PtySession& s) { return s.InputTaken(); }));

  session->Resize(25, 80);
  WaitForMenu(*session);
  EXPECT_EQ(session->ScreenText().find("Please enlarge"), std::string::npos);
  // One Down now moves from the first entry to the second: nothing typed
  // before got through.
  session->SendKeys("\x1b[B");
  ASSERT_TRUE(WaitUntil(*session, [&] { return session->Cell(11, 4).Attr() == kHighlight; }))
      << session->ScreenText();
  EXPECT_NE(session->Cell(10, 4).Attr(), kHighlight);
  EXPECT_EQ(session->ScreenText().find("Version"), std::string::npos) << session->ScreenText();
  EXPECT_EQ(session->ScreenText().find("Select Video Mode"), std::string::npos);

  // Smaller again while the menu runs, then larger than needed: the whole
  // screen returns, and what lies outside it is in the terminal's colours.
  session->Resize(23, 80);
  ASSERT_TRUE(session->WaitForText("(now 80x23)", 5000)) << session->ScreenText();
  session->Resize(30, 100);
  ASSERT_TRUE(WaitUntil(*session, [&] {
    return session->Cell(9, 2).ch == "\u2554" && session->Cell(24, 1).Attr() == 0x70;
  })) << session->ScreenText();
  for (const auto& [row, col] : {std::pair{0, 85}, {27, 10}, {29, 99}}) {
    EXPECT_TRUE(session->Cell(row, col).defaultBg) << row << "," << col;
  }
  EXPECT_FALSE(session->Cell(0, 79).defaultBg);

  session->SendKeys("\x1b");  // keys work again
  EXPECT_TRUE(session->WaitForText(kExitQuestion, 5000)) << session->ScreenText();
}

TEST_F(Terminal, EscInTheTooSmallNoticeEndsWithoutSaving) {
  auto session = Start(20, 60);
  ASSERT_TRUE(session->WaitForText("Esc ends setup without saving.", 10000))
      << session->ScreenText();
  session->SendKeys("\x1b[A");  // a cursor key is not Esc
  ASSERT_TRUE(session->WaitUntil([](PtySession& s) { return s.InputTaken(); }));
  session->SendKeys("\x1b");
  std::optional<PtyExit> end = session->WaitExit(10000);
  ASSERT_TRUE(end.has_value()) << session->ScreenText();
  EXPECT_FALSE(end->signaled);
  EXPECT_EQ(end->code, 130);
  ExpectGivenBack(*session);
  ExpectNothingSaved();
}

// 80x24: every screen but the banner leaves row 0 blank, so the terminal
// shows rows 1-24; the banner is shown from row 0. The whole way from the
// start to the shell.
TEST_F(Terminal, EightyByTwentyFourRunsTheWholeProgram) {
  auto session = Start(24, 80, {});
  ASSERT_TRUE(session->WaitForText("Setup Version", 10000)) << session->ScreenText();
  EXPECT_EQ(session->RowText(0).rfind("Install & Setup Version 1.3", 0), 0u)
      << session->ScreenText();
  WaitForMenu(*session, 8);
  EXPECT_EQ(session->Cell(8, 2).ch, "\u2554");   // the menu frame, one row up
  EXPECT_EQ(session->Cell(23, 1).Attr(), 0x70);  // the status line on the last row
  EXPECT_NE(session->RowText(23).find("Choose video graphics card"), std::string::npos);

  // The mouse lands on the cell the user sees: the first entry is chosen.
  session->Click(9, 10);
  ASSERT_TRUE(session->WaitForText(" Select Video Mode ")) << session->ScreenText();
  session->SendKeys("\x1b");
  WaitForMenu(*session, 8);

  session->SendKeys("\x1b");
  ASSERT_TRUE(session->WaitForText(kExitQuestion)) << session->ScreenText();
  const auto [row, col] = FindCells(*session, kExitQuestion);
  EXPECT_GE(row, 18);
  EXPECT_LE(row, 22);
  session->SendKeys("y");
  std::optional<PtyExit> end = session->WaitExit(10000);
  ASSERT_TRUE(end.has_value()) << session->ScreenText();
  EXPECT_FALSE(end->signaled);
  EXPECT_EQ(end->code, 0);
  ExpectGivenBack(*session);
  EXPECT_TRUE(work_.Exists("SETUP.DAT"));
}

TEST_F(Terminal, AClickChoosesAListEntryAndTheWheelMovesTheHighlight) {
  auto session = Start();
  WaitForMenu(*session);
  ASSERT_TRUE(session->MouseReporting());
  // Graphics Mode, with a double click: its second half does not choose the
  // picker's entry that opens under it.
  session->Click(10, 20);
  session->Click(10, 20);
  ASSERT_TRUE(WaitUntil(*session, [&] {
    return FindCells(*session, " Select Video Mode ").first >= 0 &&
           FindCells(*session, "VGA 640x480 256 Color").first >= 0 &&
           FindCells(*session, "CGA 320x200 4 Color").first >= 0;
  })) << session->ScreenText();
  ASSERT_TRUE(session->WaitUntil([](PtySession& s) { return s.InputTaken(); }));

  const auto [egaRow, egaCol] = FindCells(*session, "EGA 640x350 16 Color");
  const int top = FindCells(*session, "VGA 640x480 256 Color").first;  // the first entry
  ASSERT_GE(egaRow, 0) << session->ScreenText();
  ASSERT_GE(top, 0) << session->ScreenText();
  const auto highlighted = [&, col = egaCol](int row) {
    return WaitUntil(*session, [&] { return session->Cell(row, col).Attr() == kHighlight; });
  };
  ASSERT_TRUE(highlighted(top)) << session->ScreenText();
  // The wheel moves as Down and Up do.
  session->Wheel(false, egaRow, egaCol);
  session->Wheel(false, egaRow, egaCol);
  ASSERT_TRUE(highlighted(top + 2)) << session->ScreenText();
  session->Wheel(true, egaRow, egaCol);
  ASSERT_TRUE(highlighted(top + 1)) << session->ScreenText();
  const int firstRow = top;
  // A click on the frame does nothing; one on an entry chooses it.
  session->Click(firstRow - 1, egaCol);
  ASSERT_TRUE(session->WaitUntil([](PtySession& s) { return s.InputTaken(); }));
  session->Click(egaRow, egaCol + 3);
  ASSERT_TRUE(WaitUntil(*session, [&] {
    return session->ScreenText().find("Select Video Mode") == std::string::npos &&
           session->RowText(10).find("EGA 640x350 16 Color") != std::string::npos;
  })) << session->ScreenText();

  // A click on a question's box is no answer.
  session->SendKeys("\x1b");
  ASSERT_TRUE(session->WaitForText(kExitQuestion)) << session->ScreenText();
  const auto [askRow, askCol] = FindCells(*session, kExitQuestion);
  session->Click(askRow, askCol + 5);
  session->Wheel(false, askRow, askCol);
  ASSERT_TRUE(session->WaitUntil([](PtySession& s) { return s.InputTaken(); }));
  session->SendKeys("y");  // the answer the box is still waiting for
  std::optional<PtyExit> end = session->WaitExit(10000);
  ASSERT_TRUE(end.has_value()) << session->ScreenText();
  EXPECT_EQ(end->code, 0);
  ExpectGivenBack(*session);
  EXPECT_TRUE(work_.Exists("SETUP.DAT"));
}

// Keys typed faster than the screen can follow (key repeat, a slow link) are
// all used before the screen is painted: only the last frame goes out.
TEST_F(Terminal, KeysTypedAheadPaintOnlyTheLastFrame) {
  auto session = Start();
  WaitForMenu(*session);
  const auto shows = [&](int entryRow, const char* help) {
    return WaitUntil(*session, [&] {
      return session->Cell(entryRow, 4).Attr() == kHighlight &&
             session->RowText(24).find(help) != std::string::npos;
    });
  };
  const size_t start = session->BytesReceived();
  session->SendKeys("\x1b[B");
  ASSERT_TRUE(shows(11, "Select installed memory types")) << session->ScreenText();
  const size_t oneDown = session->BytesReceived() - start;

  // Nine entries: 199 more Downs end on the third.
  std::string downs;
  for (int i = 0; i < 199; ++i) downs += "\x1b[B";
  const size_t before = session->BytesReceived();
  session->SendKeys(downs);
  ASSERT_TRUE(shows(12, "Choose input device")) << session->ScreenText();
  ASSERT_TRUE(session->WaitUntil([](PtySession& s) { return s.InputTaken(); }));
  EXPECT_LE(session->BytesReceived() - before, 5 * oneDown) << "one Down took " << oneDown;
}

TEST_F(Terminal, NoMouseLeavesReportingOff) {
  auto session = Start(25, 80, {"--no-mouse", "NOINIT"});
  WaitForMenu(*session);
  EXPECT_FALSE(session->MouseReporting());
  session->Click(10, 20);  // the terminal sends nothing
  session->SendKeys("\x1b");
  EXPECT_TRUE(session->WaitForText(kExitQuestion)) << session->ScreenText();
  EXPECT_EQ(session->ScreenText().find("Select Video Mode"), std::string::npos);
}

// A save that reaches the file-size limit (ulimit -f) is a failed write, not
// the end of the program: the error is shown and the saved files stay.
TEST_F(Terminal, ASaveOverTheFileSizeLimitFailsLikeAnyWrite) {
  {
    auto first = Start();
    WaitForMenu(*first);
    first->SendKeys("\x1b");
    ASSERT_TRUE(first->WaitForText(kExitQuestion)) << first->ScreenText();
    first->SendKeys("y");
    ASSERT_TRUE(first->WaitExit(10000).has_value());
  }
  ASSERT_TRUE(work_.Exists("SETUP.DAT"));
  const std::string setupDat = ReadHostFile(work_.Path("SETUP.DAT"));
  const std::string configDat = ReadHostFile(work_.Path("CONFIG.DAT"));

  PtyOptions options = SetupOptions({"NOINIT"});
  std::string command = "ulimit -f 0; exec '" + options.program + "'";
  for (const std::string& word : options.args) command += " '" + word + "'";
  options.program = "/bin/sh";
  options.args = {"-c", command};
  PtySession session(options);
  WaitForMenu(session);
  session.SendKeys("\x1b[B\r");  // Memory Mode: another choice than the saved one
  ASSERT_TRUE(session.WaitForText(" Select Memory Mode ")) << session.ScreenText();
  session.SendKeys("\x1b[B\r");
  ASSERT_TRUE(WaitUntil(session, [&] {
    return session.RowText(11).find("Use Standard Memory (640K) only") != std::string::npos &&
           session.RowText(9).find(kMenuTitle) != std::string::npos;
  })) << session.ScreenText();
  session.SendKeys("\x1b");
  ASSERT_TRUE(session.WaitForText(kExitQuestion)) << session.ScreenText();
  session.SendKeys("y");
  std::optional<PtyExit> end = session.WaitExit(10000);
  ASSERT_TRUE(end.has_value()) << session.ScreenText();
  EXPECT_FALSE(end->signaled) << strsignal(end->signal);
  EXPECT_NE(session.ScreenText().find("Couldn't write configuration file."), std::string::npos)
      << session.ScreenText();
  EXPECT_EQ(ReadHostFile(work_.Path("SETUP.DAT")), setupDat);
  EXPECT_EQ(ReadHostFile(work_.Path("CONFIG.DAT")), configDat);
  EXPECT_FALSE(work_.Exists("CONFIG.$$$"));
  EXPECT_FALSE(work_.Exists("SETUP.$$$"));
}

TEST_F(Terminal, ATerminalThatCannotMoveTheCursorGetsLinesWithNothingDrawn) {
  PtyOptions options = SetupOptions({"NOINIT"});
  options.env = {{"TERM", "dumb"}};
  PtySession session(options);
  ASSERT_TRUE(WaitUntil(session, [&] {
    return session.Output().find("Enter takes 1;") != std::string::npos;
  })) << session.Output();
  session.SendKeys("\x04");  // Ctrl-D on an empty line: the end of input
  std::optional<PtyExit> end = session.WaitExit(10000);
  ASSERT_TRUE(end.has_value()) << session.Output();
  EXPECT_FALSE(end->signaled);
  EXPECT_EQ(end->code, 2);
  // The first line says why, and nothing is drawn: no escape sequence at all.
  const std::string& out = session.Output();
  EXPECT_EQ(out.rfind("setup: the terminal type \"dumb\" cannot move the cursor, so", 0), 0) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::is_empty(session.HomeDir() + "/.local/share"));
  ExpectNothingSaved();
}

TEST(TerminalRequired, WithoutATerminalSetupRefusesAndWritesNothing) {
  TempDir home("e2e-home-");
  TempDir work("e2e-work-");
  const std::string err = work.Path("stderr.txt");
  const std::string command = "cd '" + work.Path() + "' && TERM=xterm-256color XDG_DATA_HOME='" +
                              home.Path() + "' '" SETUP_BIN "' </dev/null 2>'" + err + "'";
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
