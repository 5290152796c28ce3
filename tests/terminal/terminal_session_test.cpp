// The session takes and gives back the terminal as curses did for the
// program: the same modes from any shell modes, the same size from the
// kernel, LINES, COLUMNS and the description, and the same bytes at the start
// and the end on every common terminal type.
#include "setup/terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "setup/terminal/terminal_caps.h"
#include "setup/terminal/terminfo.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/curses_session.h"

namespace {

constexpr tcflag_t kInputFlags =
    BRKINT | PARMRK | ICRNL | INLCR | IGNCR | IXON | IXOFF | IXANY | ISTRIP | IMAXBEL | IUTF8;
constexpr tcflag_t kOutputFlags = OPOST | ONLCR | OCRNL | ONLRET;
constexpr tcflag_t kLocalFlags =
    ISIG | ICANON | IEXTEN | ECHO | ECHONL | ECHOE | ECHOK | ECHOCTL | ECHOKE | NOFLSH | TOSTOP;

// A shell's modes: the usual cooked ones, with the flags and the two read
// settings given.
termios Shell(tcflag_t input, tcflag_t output, tcflag_t local, cc_t min, cc_t time) {
  termios t{};
  cfmakeraw(&t);
  t.c_cflag |= CS8 | CREAD;
  t.c_iflag = input;
  t.c_oflag = output;
  t.c_lflag = local;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = 28;
  t.c_cc[VERASE] = 127;
  t.c_cc[VKILL] = 21;
  t.c_cc[VEOF] = 4;
  t.c_cc[VSTART] = 17;
  t.c_cc[VSTOP] = 19;
  t.c_cc[VSUSP] = 26;
  t.c_cc[VLNEXT] = 22;
  t.c_cc[VMIN] = min;
  t.c_cc[VTIME] = time;
  cfsetspeed(&t, B38400);
  return t;
}

void ExpectSameModes(const termios& expected, const termios& actual, const char* what) {
  EXPECT_EQ(actual.c_iflag, expected.c_iflag) << what << ": input flags";
  EXPECT_EQ(actual.c_oflag, expected.c_oflag) << what << ": output flags";
  EXPECT_EQ(actual.c_cflag, expected.c_cflag) << what << ": control flags";
  EXPECT_EQ(actual.c_lflag, expected.c_lflag) << what << ": local flags";
  EXPECT_EQ(0, std::memcmp(actual.c_cc, expected.c_cc, sizeof actual.c_cc))
      << what << ": control characters";
}

TEST(TerminalSession, ModesAreThoseCursesGaveTheProgram) {
  const struct {
    const char* name;
    termios shell;
  } cases[] = {
      {"cooked", Shell(ICRNL | IXON | IUTF8, OPOST | ONLCR,
                       ISIG | ICANON | IEXTEN | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE, 1, 0)},
      {"every flag on", Shell(kInputFlags, kOutputFlags, kLocalFlags, 0, 5)},
      {"every flag off", Shell(0, 0, 0, 4, 2)},
      {"echo of NL, no output processing", Shell(IXON | BRKINT, 0, ICANON | ECHONL, 1, 0)},
  };
  for (const auto& c : cases) {
    const CursesSession curses = RunCurses({"xterm-256color", c.shell});
    ASSERT_TRUE(curses.ran) << c.name;
    // Except that CR and LF go out as they are written, from any shell: the
    // frame writer moves the cursor with them.
    termios expected = curses.program;
    expected.c_oflag &= ~static_cast<tcflag_t>(OCRNL | ONOCR);
    ExpectSameModes(expected, ProgramModes(curses.shell), c.name);
  }
}

// Whatever the shell's output modes, the kernel neither adds a CR to a line
// feed, nor turns a CR into a line feed, nor drops a CR; the rest of output
// processing stays as the shell had it.
TEST(TerminalSession, CarriageReturnAndLineFeedAreWrittenAsTheyAre) {
  const tcflag_t outputs[] = {0,
                              OPOST,
                              OPOST | ONLCR,
                              OPOST | OCRNL,
                              OPOST | ONOCR | ONLRET,
                              OPOST | ONLCR | OCRNL | ONOCR | ONLRET};
  for (const tcflag_t output : outputs) {
    const termios program = ProgramModes(Shell(ICRNL, output, ICANON | ECHO, 1, 0));
    EXPECT_EQ(program.c_oflag & (ONLCR | OCRNL | ONOCR), 0u) << std::hex << output;
    EXPECT_EQ(program.c_oflag & (OPOST | ONLRET), output & (OPOST | ONLRET)) << std::hex << output;
  }
}

TEST(TerminalSession, SizeIsChosenAsCursesChoseIt) {
  const struct {
    const char* type;
    int rows, columns;  // the kernel's
    const char* lines;
    const char* columnsEnv;
  } cases[] = {
      {"xterm-256color", 25, 80, nullptr, nullptr},
      {"xterm-256color", 40, 132, nullptr, nullptr},
      {"xterm-256color", 25, 80, "30", nullptr},
      {"xterm-256color", 25, 80, nullptr, "100"},
      {"xterm-256color", 25, 80, "30", "100"},
      {"xterm-256color", 25, 80, "0x20", " 90"},  // as strtol reads them
      {"xterm-256color", 25, 80, "0", "-5"},      // not above 0: not given
      {"xterm-256color", 25, 80, "30x", "abc"},   // not numbers
      {"xterm-256color", 25, 80, "", ""},
      {"xterm-256color", 0, 0, nullptr, nullptr},  // the kernel does not know
      {"xterm-256color", 0, 0, "30", nullptr},
      {"sun", 0, 0, nullptr, nullptr},  // lines#34
      {"sun", 0, 100, nullptr, nullptr},
      {"linux", 0, 0, nullptr, nullptr},  // no lines or cols: 24x80
      {"linux", 30, 0, nullptr, "90"},
  };
  unsetenv("LINES");
  unsetenv("COLUMNS");
  for (const auto& c : cases) {
    const std::string what = std::string(c.type) + " " + std::to_string(c.rows) + "x" +
                             std::to_string(c.columns) + " LINES=" + (c.lines ? c.lines : "-") +
                             " COLUMNS=" + (c.columnsEnv ? c.columnsEnv : "-");
    TerminalSize described;
    if (!WithTerminalType(c.type, [&] {
          described = {TerminfoNumber("lines"), TerminfoNumber("cols")};
        }))
      continue;  // not described on this machine
    CursesRun run{c.type};
    run.shell = Shell(ICRNL, OPOST | ONLCR, ICANON | ECHO, 1, 0);
    run.rows = c.rows;
    run.cols = c.columns;
    run.linesEnv = c.lines;
    run.columnsEnv = c.columnsEnv;
    const CursesSession curses = RunCurses(run);
    ASSERT_TRUE(curses.ran) << what;
    const TerminalSize chosen = ChooseTerminalSize(
        {c.rows, c.columns}, {SizeFromEnvironment(c.lines), SizeFromEnvironment(c.columnsEnv)},
        described);
    EXPECT_EQ(chosen.rows, curses.rowsUsed) << what;
    EXPECT_EQ(chosen.columns, curses.colsUsed) << what;
  }
}

// The start and end of a session on each type at a few sizes, against
// curses; false when no type was described.
bool ExpectBytesOfCurses(std::initializer_list<const char*> types) {
  int described = 0;
  for (const char* type : types) {
    for (const int rows : {24, 25, 40}) {
      std::string start;
      std::string end;
      TerminalCaps caps;
      if (!WithTerminalType(type, [&] {
            start = SessionStartBytes(rows);
            end = SessionEndBytes(rows);
            caps = LoadTerminalCaps();
          }))
        continue;
      ++described;
      CursesRun run{type};
      run.shell = Shell(ICRNL | IXON, OPOST | ONLCR, ISIG | ICANON | ECHO, 1, 0);
      run.rows = rows;
      const CursesSession curses = RunCurses(run);
      EXPECT_TRUE(curses.ran) << type;
      EXPECT_EQ(start, curses.start) << type << " at " << rows << " rows";
      // The frames in between leave attributes and the cursor as they were
      // at the end, where curses thought them as it had left them: the
      // session puts them back first.
      EXPECT_EQ(end, caps.sgr0 + caps.cnorm + curses.end) << type << " at " << rows << " rows";
    }
  }
  return described > 0;
}

TEST(TerminalSession, StartAndEndAreTheBytesCursesWrote) {
  EXPECT_TRUE(
      ExpectBytesOfCurses({"xterm-256color", "xterm", "xterm-mono", "screen", "screen-256color",
                           "tmux-256color", "linux", "vt100", "vt220", "rxvt-unicode", "ansi"}));
}

// Descriptions made for the test, each without a capability the session has
// a second way for: the screen cleared by erasing to its end or row by row,
// the attributes ended one by one.
TEST(TerminalSession, WithoutClearOrSgr0TheSecondWaysAreThoseOfCurses) {
  TempDir dir("terminfo-");
  WriteHostFile(dir.Path("types.src"),
                "xterm-noclear|without clear,\n\tclear@, use=xterm-256color,\n"
                "xterm-noclear-noed|without clear or ed,\n\tclear@, ed@, use=xterm-256color,\n"
                "xterm-nosgr0|without sgr0,\n\tsgr0@, use=xterm-256color,\n");
  const std::string tic = "tic -x -o '" + dir.Path("db") + "' '" + dir.Path("types.src") + "'";
  ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
  setenv("TERMINFO", dir.Path("db").c_str(), 1);
  EXPECT_TRUE(ExpectBytesOfCurses({"xterm-noclear", "xterm-noclear-noed", "xterm-nosgr0"}));
  unsetenv("TERMINFO");
}

}  // namespace
