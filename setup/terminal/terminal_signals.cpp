#include "setup/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "setup/base/ending_signal.h"
#include "setup/base/write_all.h"
#include "setup/terminal/held_stderr.h"

namespace {
// Fixed buffers: a handler cannot touch a std::string that ordinary code
// may be changing.
struct Bytes {
  char data[256];
  int length;
};

int ttyFd = -1;
termios shellModes{};
termios programModes{};
Bytes leaveBytes{};
Bytes enterBytes{};
Bytes showBytes{};
Bytes hideBytes{};
volatile sig_atomic_t cursorShown = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t left = 0;  // the shell has the terminal
int wakePipe[2] = {-1, -1};
bool installed = false;
bool endingInstalled = false;

// The signals that change the terminal's state while the program runs.
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
// Every signal whose default action ends the process, with the real-time
// signals SIGRTMIN to SIGRTMAX. The program never writes to a pipe or socket
// (the screen is a terminal, the drives are regular files), so SIGPIPE can
// only come from kill and ends it like the others. SIGXFSZ is not here: it is
// ignored, so that a write past the file-size limit fails with EFBIG and
// takes the ordinary error path.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,   SIGQUIT,   SIGABRT, SIGSEGV,
                                  SIGBUS,  SIGFPE,  SIGILL,   SIGTRAP,   SIGSYS,  SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGPIPE,  SIGVTALRM, SIGPROF, SIGXCPU,
                                  SIGIO,   SIGPWR,  SIGSTKFLT};

// What each ending signal did before the program took it, so that the end
// is the signal's own (or that of a handler installed before ours).
struct sigaction previous[NSIG];
bool caught[NSIG];

// A fault from a stack overflow can still give the terminal back.
alignas(16) char alternateStack[64 * 1024];

void OnSignal(int sig);
void OnEndingSignal(int sig, siginfo_t* info, void* context);

// While one handler changes the terminal, no other may; SIGCONT must still
// reach us inside the SIGTSTP handler.
void BlockOthers(sigset_t* mask) {
  sigfillset(mask);
  sigdelset(mask, SIGCONT);
}

void Catch(int sig) {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  BlockOthers(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

// A signal the shell had ignored when the program started (nohup, a
// background job's SIGINT and SIGQUIT) stays ignored.
bool IgnoredAtStart(int sig) {
  struct sigaction now {};
  return sigaction(sig, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) &&
         now.sa_handler == SIG_IGN;
}

void CatchEnding(int sig) {
  if (IgnoredAtStart(sig)) return;
  struct sigaction sa {};
  sa.sa_sigaction = OnEndingSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  BlockOthers(&sa.sa_mask);
  if (sigaction(sig, &sa, &previous[sig]) == 0) caught[sig] = true;
}

void Store(Bytes& to, const std::string& from) {
  const std::size_t n = from.size() < sizeof to.data ? from.size() : sizeof to.data;
  std::memcpy(to.data, from.data(), n);
  to.length = static_cast<int>(n);
}

void WriteAll(const Bytes& b) { WriteAllBytes(ttyFd, b.data, static_cast<std::size_t>(b.length)); }

void Wake() {
  const char c = 0;
  if (wakePipe[1] >= 0) (void)!write(wakePipe[1], &c, 1);
}

void EnterTerminalNow() {
  if (ttyFd < 0) return;
  tcsetattr(ttyFd, TCSADRAIN, &programModes);
  WriteAll(enterBytes);
  WriteAll(cursorShown ? showBytes : hideBytes);
  left = 0;
}

void OnSignal(int sig) {
  const int savedErrno = errno;
  switch (sig) {
    case SIGWINCH:
      resized = 1;
      Wake();
      break;
    case SIGCONT:
      EnterTerminalNow();
      resumed = 1;
      Wake();
      break;
    case SIGTSTP: {
      LeaveTerminalNow();
      signal(SIGTSTP, SIG_DFL);
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGTSTP);
      sigprocmask(SIG_UNBLOCK, &set, nullptr);
      raise(SIGTSTP);  // stops here until SIGCONT
      Catch(SIGTSTP);
      if (left) EnterTerminalNow();  // continued without SIGCONT reaching us
      resumed = 1;
      Wake();
      break;
    }
    default:
      break;
  }
  errno = savedErrno;
}

// The steps of the end (ending_signal.h), the terminal given back among them,
// then the signal's own end,
// nothing saved. A fault the hardware raised (a real SIGSEGV, not one sent
// by kill) returns with the handler from before ours in place, so the
// faulting instruction runs again and ends the program (or reaches a
// sanitizer's report) the way it would have without us.
void OnEndingSignal(int sig, siginfo_t* info, void*) {
  RunEndStepsOnSignal();
  const bool sent = info == nullptr || info->si_code <= 0;
  // (SIGTRAP and SIGSYS are not: the instruction after would run.)
  const bool fault = !sent && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL);
  if (fault) {
    sigaction(sig, &previous[sig], nullptr);
    return;
  }
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // not reached: the default action of every one ends the process
}
}  // namespace

void SetTerminalHandover(const TerminalHandover& h) {
  ttyFd = h.fd;
  shellModes = h.shellModes;
  programModes = h.programModes;
  Store(leaveBytes, h.leave);
  Store(enterBytes, h.enter);
  Store(showBytes, h.showCursor);
  Store(hideBytes, h.hideCursor);
}

void SetHandoverCursorShown(bool shown) { cursorShown = shown ? 1 : 0; }

// The kTerminal step of an end by a signal.
void LeaveOnSignal() {
  LeaveTerminalNow();
  ReleaseStderr();
}

void InstallEndingSignals() {
  if (endingInstalled) return;
  SetEndStepOnSignal(EndStep::kTerminal, LeaveOnSignal);
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
  signal(SIGXFSZ, SIG_IGN);
  for (int s : kEndingSignals) CatchEnding(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) CatchEnding(s);
  endingInstalled = true;
}

void InstallTerminalSignals() {
  if (installed) return;
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    wakePipe[0] = wakePipe[1] = -1;
  InstallEndingSignals();
  for (int s : kJobSignals)
    if (s != SIGTSTP || !IgnoredAtStart(s)) Catch(s);
  installed = true;
}

void RemoveTerminalSignals() {
  if (!installed) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int s = 1; s < NSIG; ++s)
    if (caught[s]) {
      sigaction(s, &previous[s], nullptr);
      caught[s] = false;
    }
  for (int s : kJobSignals)
    if (s != SIGTSTP || !IgnoredAtStart(s)) sigaction(s, &sa, nullptr);
  installed = false;
  endingInstalled = false;
  ttyFd = -1;  // the terminal is the shell's for good
}

void SuspendFromKey() {
  struct sigaction now {};
  if (installed && sigaction(SIGTSTP, nullptr, &now) == 0 && now.sa_handler == OnSignal)
    raise(SIGTSTP);
}

int TerminalWakeFd() { return wakePipe[0]; }

TerminalEvents TakeTerminalEvents() {
  char buffer[64];
  if (wakePipe[0] >= 0)
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
  TerminalEvents events{resized != 0, resumed != 0};
  resized = 0;
  resumed = 0;
  return events;
}

void LeaveTerminalNow() {
  if (ttyFd < 0 || left) return;
  WriteAll(leaveBytes);
  tcsetattr(ttyFd, TCSADRAIN, &shellModes);
  left = 1;
}
