// Keys from the user's terminal. Waiting blocks in poll() on the terminal and
// the signal wake pipe, so it takes no CPU; a resize or resume redraws on the
// way. Keys already typed are taken before anything is painted, so a burst of
// them (key repeat, a paste, a slow link) paints one frame, not one per key.
#pragma once

#include "setup/pc/keyboard.h"
#include "setup/terminal/key_decoder.h"
#include "setup/terminal/terminal_display.h"

#include <utility>

class TerminalKeys : public KeySource {
 public:
  // end gives the terminal back and ends the program with a status, nothing
  // saved; it must not return. It is called with 129 when the terminal has
  // gone away and with 130 for Esc while the terminal is too small. mouse:
  // reporting is on; otherwise mouse reports are dropped, as they are while
  // the reader does not take them.
  TerminalKeys(TerminalDisplay& display, KeyDecoder decoder, int inputFd, int escDelayMs,
               bool mouse, void (*end)(int status))
      : display_(display), decoder_(std::move(decoder)), fd_(inputFd), escDelayMs_(escDelayMs),
        mouse_(mouse), end_(end) {}

  KeyPress WaitKey(bool mouseTaken) override { return Read(true, mouseTaken); }
  KeyPress PollKey(bool mouseTaken) override { return Read(false, mouseTaken); }

 private:
  KeyPress Read(bool wait, bool mouseTaken);
  void HandleEvents();
  // The next key the program is given, or code 0: mouse reports are dropped
  // here unless the reader takes the mouse now (mouseTaken).
  KeyPress NextKey(bool timedOut, bool mouseTaken);
  KeyPress MouseKey(const MouseReport& report, bool mouseTaken);
  // While the terminal is too small every key is dropped, but Esc ends the
  // program.
  void DiscardKeys(bool timedOut);
  // Reads what the terminal has sent when poll found it readable; false when
  // nothing came.
  bool ReadInput();
  bool InputWaiting();

  TerminalDisplay& display_;
  KeyDecoder decoder_;
  int fd_;
  int escDelayMs_;
  bool mouse_;
  void (*end_)(int status);
  bool wasTooSmall_ = false;
  long long lastClickMs_ = -1000000;
  MouseCell lastClick_{-1, -1};
};

// The Esc delay in milliseconds: the user's ESCDELAY when it is set to a
// number, otherwise 50.
int EscDelayFromEnvironment();
