// Runs a real program in a pseudo-terminal and keeps what it draws in a
// libvterm screen, so end-to-end tests can type keys and look at cells the
// way a person at an xterm would. Every wait has a timeout and the child is
// killed when the session goes away, so a broken program fails a test
// instead of hanging it.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

struct PtyOptions {
  std::string program;            // path of the binary to start
  std::vector<std::string> args;  // arguments after argv[0]
  std::string cwd;                // host working directory ("" = inherit)
  int rows = 25;
  int cols = 80;
  // Added to (or replacing entries of) the child's environment, which is
  // otherwise PATH, TERM=xterm-256color, LANG=C.UTF-8 and a fresh HOME and
  // XDG_DATA_HOME in a temporary directory.
  std::vector<std::pair<std::string, std::string>> env{};
  // Runs `stty -g` on the terminal before the program starts (InitialStty).
  bool recordStty = false;
  // The signals the program starts with ignored (as under nohup); every other
  // one starts at its default action and none blocked, as from an interactive
  // shell, whatever the test process has.
  std::vector<int> ignoredSignals{};
  // Starts the program as a job-control shell starts a job: in a process
  // group of its own, the terminal's foreground one, under a session leader
  // that waits for it. Without it the program leads the session, its group
  // is orphaned and the kernel drops the stop signals it raises.
  bool asJob = false;
};

// One screen cell. Colours are PC colour numbers 0-15 (0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8-15 their
// bright forms); terminal palette indexes and RGB values are mapped back to
// the nearest of them. The terminal's default colours count as 7 on 0.
struct PtyCell {
  std::string ch = " ";  // UTF-8; " " for an empty cell
  int fg = 7;
  int bg = 0;
  bool reverse = false;
  bool bold = false;
  bool defaultFg = false;
  bool defaultBg = false;
  // The PC attribute the cell shows: background * 16 + foreground, with the
  // two swapped when reverse video is on.
  int Attr() const { return reverse ? (fg << 4 | bg) : (bg << 4 | fg); }
};

struct PtyExit {
  bool signaled = false;
  int code = 0;    // exit status when !signaled
  int signal = 0;  // terminating signal when signaled
};

class PtySession {
 public:
  explicit PtySession(const PtyOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool Started() const { return pid_ > 0; }

  // Writes raw bytes to the terminal as if typed ("\r" is Enter, "\x1b" Esc,
  // "\x1b[B" cursor down).
  void SendKeys(std::string_view bytes);

  // Reads output until the screen is in the state done tests for (it is
  // asked again after every piece of output) or the timeout passes; false
  // on timeout. A check that something is not shown waits for a state that
  // can only come after it would have been, never for a quiet while.
  bool WaitUntil(const std::function<bool(PtySession&)>& done, int timeoutMs = 5000);
  // True when the program has read every byte typed so far (none is left in
  // the terminal's input queue); a state to wait for before a check that a
  // key had no effect.
  bool InputTaken() const;
  // WaitUntil some row contains text.
  bool WaitForText(std::string_view text, int timeoutMs = 5000);

  // Reads what output is there, waiting up to timeoutMs for the first byte;
  // true when some arrived.
  bool ReadOutput(int timeoutMs) { return Pump(timeoutMs); }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  std::string RowText(int row);  // the whole row, UTF-8, blanks kept
  std::string ScreenText();      // all rows, each ended by "\n"
  PtyCell Cell(int row, int col);
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreen() const { return altScreen_; }
  int CursorRow();
  int CursorCol();

  // Clicks the left button on a cell, or turns the wheel, as the terminal
  // reports it (nothing is sent while the program has not asked for the
  // mouse).
  void Click(int row, int col);
  void Wheel(bool up, int row, int col);
  // Whether the program has mouse reporting on.
  bool MouseReporting() const { return mouseMode_ != 0; }

  // Every byte the program has written to the terminal so far.
  const std::string& Output() const { return output_; }
  size_t BytesReceived() const { return output_.size(); }

  // `stty -g` of the terminal before the program started (with recordStty)
  // and now: the settings in the form stty itself compares.
  const std::string& InitialStty() const { return initialStty_; }
  std::string Stty() const;

  // Changes the terminal size (the child gets SIGWINCH).
  void Resize(int rows, int cols);
  void Signal(int sig);
  // Whether the program is stopped (by SIGTSTP, SIGSTOP...).
  bool Stopped() const;

  // Waits for the child to end, reading its last output; nullopt on timeout.
  // After the end the screen is what the shell would show: the normal screen
  // once the program has left the alternate one.
  std::optional<PtyExit> WaitExit(int timeoutMs = 5000);
  bool Running() const { return pid_ > 0 && !exit_; }

  // Terminal modes of the pty when it was made, and now (read through the
  // slave side, which the session keeps open), to check that the program put
  // the terminal back as it found it.
  const termios& InitialModes() const { return initialModes_; }
  termios CurrentModes() const;
  // What was typed and not read by the program, taken out of the terminal's
  // input queue, a line not ended too (it switches the terminal to raw reads
  // for that: a check for the end of a session).
  std::string TakeUnreadInput();

  const std::string& HomeDir() const { return home_; }
  pid_t Pid() const { return pid_; }
  // The program itself: Pid() but with asJob, where Pid() is its session leader.
  pid_t ProgramPid() const { return program_; }

 private:
  bool Pump(int timeoutMs);  // true when bytes were read
  void Feed(const char* bytes, size_t length);
  friend struct PtySessionCallbacks;

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  pid_t program_ = -1;
  std::optional<PtyExit> exit_;
  int rows_;
  int cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int mouseMode_ = 0;
  std::string output_;
  std::string initialStty_;
  termios initialModes_{};
  std::string home_;
};
