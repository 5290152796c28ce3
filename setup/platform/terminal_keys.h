// Keys from the user's terminal. Waiting blocks in poll() on the terminal and
// the signal wake pipe, so it takes no CPU; a resize or resume redraws on the
// way.
#pragma once

#include "setup/platform/key_decoder.h"
#include "setup/platform/keyboard.h"
#include "setup/platform/terminal_display.h"

#include <utility>

class TerminalKeys : public KeySource {
 public:
  // lost is called when the terminal has gone away; it must not return.
  TerminalKeys(TerminalDisplay& display, KeyDecoder decoder, int inputFd, int escDelayMs,
               void (*lost)())
      : display_(display), decoder_(std::move(decoder)), fd_(inputFd), escDelayMs_(escDelayMs),
        lost_(lost) {}

  uint16_t WaitKey() override { return Read(true); }
  uint16_t PollKey() override { return Read(false); }

 private:
  uint16_t Read(bool wait);
  void HandleEvents();

  TerminalDisplay& display_;
  KeyDecoder decoder_;
  int fd_;
  int escDelayMs_;
  void (*lost_)();
};

// The Esc delay in milliseconds: the user's ESCDELAY when it is set to a
// number, otherwise 50.
int EscDelayFromEnvironment();
