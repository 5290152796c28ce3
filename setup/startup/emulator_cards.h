// The sound card sections of the emulator profile: from the installed sound
// and music drivers, the card the medium's [Emulator] section says each one
// drives and the port, IRQ and DMA channel chosen for it, the emulator's
// [sblaster], [gus] and [midi] lines. Only values the emulated card has are
// written; the emulator takes any other one without a word and the product
// then finds no card, so each of those is left out and named.
#pragma once

#include <string>
#include <vector>

#include "setup/files/emulator_section.h"

struct CardDriver {
  bool installed = false;  // a driver is installed for the device
  std::string label;       // DSND16.DRV, or how DIGI.DRV is named when no line names it
  bool known = false;      // an [Emulator] line names the driver
  EmulatedCard card = EmulatedCard::None;
  int port = 0;  // as saved: 0x220
  int irq = 0;
  int dma = 0;
};

struct CardSettings {
  std::vector<std::string> lines;       // the sections, whole lines
  std::vector<std::string> cannotGive;  // one sentence for each setting left out
};

CardSettings EmulatorCardSettings(const CardDriver& sound, const CardDriver& music);
