#include "setup/terminal/terminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "setup/base/terminate.h"
#include "setup/pc/cell_text.h"
#include "setup/pc/keyboard.h"
#include "setup/pc/video.h"
#include "setup/terminal/held_stderr.h"
#include "setup/terminal/terminal_display.h"
#include "setup/terminal/terminal_keys.h"
#include "setup/terminal/terminal_session.h"
#include "setup/terminal/terminal_signals.h"
#include "setup/terminal/terminal_write.h"
#include "setup/terminal/terminfo.h"

namespace {
bool running = false;
bool utf8 = true;
TerminalDisplay display;
std::unique_ptr<TerminalKeys> keys;
std::terminate_handler previousTerminate = nullptr;

// Gives the terminal back; with the transcript, the final screen's rows stay
// readable in the shell (the exit message and the rows above it).
void Shutdown(bool transcript) {
  if (!running) return;
  running = false;
  VideoSetDisplay(nullptr);
  // The terminal back before the handlers go, so that no moment leaves it
  // raw without one (the end also holds the ending signals off meanwhile).
  GiveTerminalBack(display.Rows());
  RemoveTerminalSignals();
  if (transcript) WriteToTerminal(ScreenTranscript(utf8));
  ReleaseStderr();
}

// The final screen's rows stay in the shell unless the end is one without
// saving, where the screen says nothing the user needs.
bool transcriptAtEnd = true;
void ShutdownAtEnd() { Shutdown(transcriptAtEnd); }

// The terminal hung up or its input ended (129: nothing more can be asked of
// the user, as on SIGHUP), or the user left the too-small notice with Esc
// (130, an interrupted program): the end without saving, through the same
// steps as every end.
void EndWithoutSaving(int status) {
  transcriptAtEnd = false;
  DosTerminate(status);
}

void OnTerminate() {
  LeaveTerminalNow();
  ReleaseStderr();
  if (previousTerminate) previousTerminate();
  std::abort();
}
}  // namespace

bool TerminalAvailable(std::string* why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    *why =
        "standard input and output must be a terminal (--plain writes the screens as lines of "
        "text, --answers FILE takes recorded answers)";
    return false;
  }
  return TerminfoCheck(why);
}

bool TerminalStart(const TerminalOptions& options, std::string* why) {
  if (running) return true;
  std::setlocale(LC_CTYPE, "");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // Ours before the terminal is taken, so that a signal on the way gives it
  // back.
  InstallTerminalSignals();
  TerminalSession session;
  if (!TakeTerminal(options.mouse, &session, why)) {
    RemoveTerminalSignals();
    return false;
  }
  running = true;
  display.Open(utf8, session.size.rows, session.size.columns);
  keys = std::make_unique<TerminalKeys>(display, KeyDecoder(MakeKeyTable(TerminfoString), utf8),
                                        STDIN_FILENO, EscDelayFromEnvironment(), session.mouse,
                                        EndWithoutSaving);
  HoldStderr();
  VideoReset();  // what DOS shows: a blank screen in 0x07, the cursor home
  VideoSetDisplay(&display);
  KeyboardSetSource(keys.get());
  transcriptAtEnd = true;
  SetShutdownRoutine(ShutdownAtEnd);  // the kTerminal step of the end
  previousTerminate = std::set_terminate(OnTerminate);
  return true;
}
