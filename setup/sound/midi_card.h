// MIDI interface cards: a music device reached through an interface card
// names, in its table entry, the SETUP.CFG section that lists the cards. The
// user picks the card, and its driver becomes MIDI.DRV, copied from the
// program's directory or from the card maker's disk.
#pragma once

#include <cstdint>

struct DriverTable;

// The card list while SelectMidiCard runs (null otherwise).
extern DriverTable* MidiCardTable;

constexpr int kCardSectionMax = 13;  // characters of a card list's section name
constexpr int kCardSourceMax = 64;   // characters of a driver path on a card disk

// choice is the music table entry of kind -1; its column 1 (in
// productInfo.midiDrivers) names the card list. 1 when a card driver was
// copied to MIDI.DRV, else 0 (Esc, a missing driver, a failed copy). Ends
// the program when SETUP.CFG or the card list cannot be found.
int SelectMidiCard(const DriverTable* table, int choice);

// The card maker's disk: asks for it in the drive the path names, then copies
// the card's driver from that path to WorkDir\target. *result is 1 when
// copied; Esc clears PickerGoOn; a driver that is not there gets its notice.
void CopyFromMakerDisk(const DriverTable* cards, int card, const char* path, const char* target,
                       int* result);
