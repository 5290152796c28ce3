/*
 * Runs one program on a pseudo-terminal and mirrors its display in a libvterm screen that tests
 * can inspect. The constructor sets up the emulator, temporary home and pty, then forks. From
 * there Pump moves output from the master side through Feed into both the raw log and libvterm,
 * whose callbacks update the mode flags and send replies back through SendKeys. There is no reader
 * thread, so the screen changes only while a call is pumping; row, cell and cursor reads show the
 * state of the last pump. The session keeps its own slave descriptor to query modes and pending
 * input, even after the program ends.
 */
#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/child_signals.h"

// libvterm calls these with the session as the user pointer; the struct is a friend so that it can
// set the private mode flags.
struct PtySessionCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) session->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) session->altScreen_ = value->boolean != 0;
    // Kept as libvterm's number: zero means no reporting, and Click and Wheel then send nothing.
    if (prop == VTERM_PROP_MOUSE) session->mouseMode_ = value->number;
    return 1;
  }
  // Answers the terminal sends back (device attributes, cursor reports).
  static void Output(const char* bytes, size_t length, void* user) {
    // Replies take the path of typed keys, so the program reads them from its own terminal. While
    // master_ is still -1, SendKeys drops them.
    static_cast<PtySession*>(user)->SendKeys(std::string_view(bytes, length));
  }
};

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever". Fractions are cut off, so
// callers see 0, their sign of expiry, in the last millisecond too.
int MillisLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// In the child that leads the session, as a job-control shell does: the
// program in a process group of its own made the foreground one, its pid
// told to the test through pidOut, then the program's end passed on as the
// leader's. Between fork and exec: async-signal-safe calls only.
[[noreturn]] void RunAsJob(char** argv, char** envp, int pidOut) {
  const pid_t job = fork();
  if (job == 0) {
    close(pidOut);
    // Parent and child both call setpgid, so the group exists whichever of them runs first;
    // tcsetpgrp below needs it.
    setpgid(0, 0);
    // A background group may not take the terminal while SIGTTOU stops it.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, getpid());
    // An ignored signal stays ignored across execve, so the default action has to be back before
    // the program starts.
    signal(SIGTTOU, SIG_DFL);
    execve(argv[0], argv, envp);
    _exit(127);
  }
  if (job < 0) _exit(126);
  setpgid(job, job);
  (void)!write(pidOut, &job, sizeof job);
  close(pidOut);
  int status = 0;
  // Without WUNTRACED this returns only when the job ends; a stopped job leaves the leader waiting
  // and the session alive.
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  // The leader dies of the same signal, so WaitExit sees a signalled end as if it had waited for
  // the program itself. If the signal does not end the leader, the last line exits with 126.
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

// The VGA text palette, by PC colour number.
constexpr int kPcRgb[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                               {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                               {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                               {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// Compares squared RGB distances; on a tie the lower number wins. For (200, 0, 0), red 4 is 900
// away and bright red 12 is 17475, so the result is 4.
int NearestPcColour(int r, int g, int b) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = r - kPcRgb[i][0], dg = g - kPcRgb[i][1], db = b - kPcRgb[i][2];
    long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Terminal colour 0-15 (ANSI order: red is 1, blue is 4) to PC order (blue 1,
// red 4): bits 0 and 2 change places.
int AnsiToPc(int index) { return (index & 0xA) | (index & 1) << 2 | (index & 4) >> 2; }

// Indexes 0-15 are mapped by number, whatever RGB values the emulator gives them: ANSI 3 becomes
// 6, ANSI 9 becomes 12. Other colours are converted to RGB in place, which changes only this
// by-value copy.
int PcColour(VTermScreen* screen, VTermColor colour) {
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16)
    return AnsiToPc(colour.indexed.idx);
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return NearestPcColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// Encodes one code point in one to four bytes: U+2554 takes the three-byte branch and gives E2 95
// 94.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// mkdtemp overwrites the six X's in the string's own buffer. An empty result means failure, and
// the constructor then stops.
std::string MakeTempDir(const char* stem) {
  std::string templ = (std::filesystem::temp_directory_path() / stem).string() + "XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) return {};
  return templ;
}

}  // namespace

// Each early return leaves pid_ at -1, so Started() is false and the destructor frees just what
// was made.
PtySession::PtySession(const PtyOptions& options) : rows_(options.rows), cols_(options.cols) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &PtySessionCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer to this table instead of copying it.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &PtySessionCallbacks::SetTermProp;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without this libvterm ignores a program's switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  home_ = MakeTempDir("pty-home-");
  if (home_.empty()) return;
  std::filesystem::create_directories(home_ + "/.local/share");

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
  tcgetattr(slave_, &initialModes_);
  // Pump reads until nothing is left and SendKeys drains output when a write would block; both
  // need a master that never blocks.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Keeps both descriptors out of executed programs. The copies login_tty puts on 0, 1 and 2 do
  // not inherit the flag.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  if (options.recordStty) initialStty_ = Stty();

  // Everything the child needs is prepared before fork.
  std::vector<std::pair<std::string, std::string>> env = {
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
      {"TERM", "xterm-256color"},
      {"LANG", "C.UTF-8"},
      {"HOME", home_},
      {"XDG_DATA_HOME", home_ + "/.local/share"}};
  for (const char* pass : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(pass)) env.emplace_back(pass, value);
  }
  // Overrides replace an entry of the same name rather than adding a second, so a given TERM
  // leaves one TERM in the environment.
  for (const auto& [name, value] : options.env) {
    bool replaced = false;
    for (auto& entry : env) {
      if (entry.first == name) {
        entry.second = value;
        replaced = true;
      }
    }
    if (!replaced) env.emplace_back(name, value);
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  // Pointers are taken only once envText is complete, since growing the vector could move the
  // strings; argText below follows the same rule.
  for (auto& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText = {options.program};
  argText.insert(argText.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& text : argText) argv.push_back(text.data());
  argv.push_back(nullptr);

  int jobPid[2] = {-1, -1};
  if (options.asJob && pipe2(jobPid, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // login_tty closes the slave descriptor after making it the controlling
    // terminal and stdin/stdout/stderr; the parent keeps its own copy.
    testsupport::StartWithDefaultSignals(options.ignoredSignals);
    if (login_tty(slave_) != 0) _exit(126);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    if (options.asJob) RunAsJob(argv.data(), envp.data(), jobPid[1]);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  program_ = pid_;
  if (options.asJob) {
    // With the parent's write end closed, the read below ends even if the leader dies before
    // sending a pid. job then stays -1, and Signal and Stopped do nothing.
    close(jobPid[1]);
    pid_t job = -1;
    while (read(jobPid[0], &job, sizeof job) < 0 && errno == EINTR) {
    }
    close(jobPid[0]);
    program_ = job;
  }
}

PtySession::~PtySession() {
  // Once exit_ is set the child has been reaped and its pid may belong to another process, so
  // nothing is killed.
  if (pid_ > 0 && !exit_) {
    // The program is not the leader under asJob, and killing the leader alone need not end it.
    if (program_ > 0 && program_ != pid_) kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (vt_ != nullptr) vterm_free(vt_);
  if (!home_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
}

void PtySession::SendKeys(std::string_view bytes) {
  if (master_ < 0) return;
  auto deadline = Clock::now() + std::chrono::seconds(2);
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    // After two seconds the bytes not yet written are dropped without an error.
    if (MillisLeft(deadline) == 0) return;
    // The child is not reading: keep draining its output so it is not stuck
    // writing while we are stuck writing.
    Pump(10);
  }
}

// libvterm may call SetTermProp and Output before vterm_input_write returns, so mode flags are
// current once Feed is done.
void PtySession::Feed(const char* bytes, size_t length) {
  output_.append(bytes, length);
  vterm_input_write(vt_, bytes, length);
}

// The timeout covers only the wait for the first byte; after that it takes whatever is ready.
// False covers a timeout, a poll error and a closed terminal alike.
bool PtySession::Pump(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  bool any = false;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      Feed(buffer, static_cast<size_t>(n));
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  return any;
}

// The condition is tested before the deadline, so a timeout of 0 still checks the present screen
// once.
bool PtySession::WaitUntil(const std::function<bool(PtySession&)>& done, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done(*this)) return true;
    if (MillisLeft(deadline) == 0) return false;
    Pump(std::min(MillisLeft(deadline), 50));
  }
}

// Each row is searched by itself, so text that wraps onto the next row is not found.
bool PtySession::WaitForText(std::string_view text, int timeoutMs) {
  return WaitUntil(
      [text](PtySession& session) {
        for (int row = 0; row < session.Rows(); ++row) {
          if (session.RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeoutMs);
}

std::string PtySession::RowText(int row) {
  std::string text;
  for (int col = 0; col < cols_; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    if (cell.width == 0 && cell.chars[0] == 0 && col > 0) {
      // The right half of a wide character: nothing of its own.
      VTermScreenCell left{};
      vterm_screen_get_cell(screen_, VTermPos{row, col - 1}, &left);
      if (left.width == 2) continue;
    }
    if (cell.chars[0] == 0) {
      // An empty cell becomes a blank, so later text keeps its place in the row.
      text += ' ';
      continue;
    }
    // A cell can hold a base character and combining marks. Byte offsets therefore match columns
    // only while the row is plain ASCII.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(text, cell.chars[i]);
    }
  }
  return text;
}

std::string PtySession::ScreenText() {
  std::string text;
  for (int row = 0; row < rows_; ++row) text += RowText(row) + "\n";
  return text;
}

PtyCell PtySession::Cell(int row, int col) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  PtyCell out;
  std::string ch;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    AppendUtf8(ch, cell.chars[i]);
  }
  out.ch = ch.empty() ? std::string(1, ' ') : std::move(ch);
  out.defaultFg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  out.defaultBg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  // Defaults are settled before PcColour, which could match the emulator's own default RGB to
  // another number. The flags still tell a default from a chosen 7 or 0.
  out.fg = out.defaultFg ? 7 : PcColour(screen_, cell.fg);
  out.bg = out.defaultBg ? 0 : PcColour(screen_, cell.bg);
  // fg and bg stay unswapped here; Attr() does the swap. With fg 7 and bg 1 it gives 0x17, or 0x71
  // in reverse.
  out.reverse = cell.attrs.reverse != 0;
  out.bold = cell.attrs.bold != 0;
  return out;
}

int PtySession::CursorRow() {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int PtySession::CursorCol() {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

void PtySession::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator is resized before the kernel announces the change, so the program's redraw lands
  // on a grid of the new size.
  vterm_set_size(vt_, rows, cols);
  if (master_ < 0) return;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

// libvterm would send the reports even with reporting off; a terminal does not.
void PtySession::Click(int row, int col) {
  if (!mouseMode_) return;
  // Button events carry no position of their own; libvterm reports them at the last place the
  // mouse moved to.
  vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, 1, true, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, 1, false, VTERM_MOD_NONE);
}

void PtySession::Wheel(bool up, int row, int col) {
  if (!mouseMode_) return;
  vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
  // Buttons 4 and 5 are wheel up and down; a notch is a press with no release.
  vterm_mouse_button(vt_, up ? 4 : 5, true, VTERM_MOD_NONE);
}

// A missing slave or a failed query counts as not taken, so a broken session cannot pass for one
// that has read its input.
bool PtySession::InputTaken() const {
  int waiting = 0;
  return slave_ >= 0 && ioctl(slave_, FIONREAD, &waiting) == 0 && waiting == 0;
}

std::string PtySession::Stty() const {
  if (slave_ < 0) return {};
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    testsupport::StartWithDefaultSignals();
    // stty works on the terminal at its standard input.
    dup2(slave_, 0);
    dup2(out[1], 1);
    execlp("stty", "stty", "-g", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The read loop ends only when no write end is open, so the parent's copy must go first.
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}

// Goes to the program alone, not to its process group or, under asJob, its leader.
void PtySession::Signal(int sig) {
  if (program_ > 0 && !exit_) kill(program_, sig);
}

bool PtySession::Stopped() const {
  if (program_ <= 0 || exit_) return false;
  std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // pid (name) state ...: the name may hold blanks and parentheses.
  const std::size_t close = line.rfind(')');
  // The state letter stands two places after the last ')': in "42 (a) b) T 1" that is T. If the
  // process is gone the line is empty and the answer is false.
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

// The result is remembered, so later calls return it at once; without a child it is nullopt.
std::optional<PtyExit> PtySession::WaitExit(int timeoutMs) {
  if (exit_ || pid_ <= 0) return exit_;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    // Polling instead of blocking lets the loop keep draining output; a program stuck writing to a
    // full terminal could never end.
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      PtyExit result;
      result.signaled = WIFSIGNALED(status);
      result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
      result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      exit_ = result;
      // The slave stays open on our side, so what the child wrote before it
      // ended is still waiting in the pty: read it all.
      while (Pump(20)) {
      }
      return exit_;
    }
    if (MillisLeft(deadline) == 0) return std::nullopt;
    Pump(std::min(MillisLeft(deadline), 20));
  }
}

// All fields are zero when there is no slave.
termios PtySession::CurrentModes() const {
  termios modes{};
  if (slave_ >= 0) tcgetattr(slave_, &modes);
  return modes;
}

std::string PtySession::TakeUnreadInput() {
  if (slave_ < 0) return {};
  termios peek = CurrentModes();
  // In canonical mode a read would not return a line that has not been ended.
  peek.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // With both at 0 a read of an empty queue returns 0 at once, which ends the loop below instead
  // of blocking it.
  peek.c_cc[VMIN] = 0;
  peek.c_cc[VTIME] = 0;
  // TCSANOW keeps the queued input. These modes are not put back, so compare CurrentModes or Stty
  // before calling this.
  tcsetattr(slave_, TCSANOW, &peek);
  std::string text;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(slave_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}
