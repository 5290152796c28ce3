// Console input in place of DOS functions 06h and 07h. Keys arrive from a key
// source as PC key codes (the character for ordinary keys, the BIOS scan code
// times 256 for extended ones) and are handed out byte-wise the DOS way: an
// extended key reads as a 0 followed by its scan code.
#pragma once

#include <cstdint>

// A grid cell the mouse was clicked on.
struct MouseCell {
  int row;
  int column;
};

// A key as a key source hands it over: its code and, for Key::MouseClick,
// the cell that was clicked.
struct KeyPress {
  uint16_t code = 0;
  MouseCell cell{-1, -1};
};

struct KeySource {
  virtual ~KeySource() = default;
  // Waits for the next key (its code is never 0). Waiting must not use the
  // CPU. mouse: the reader takes the mouse now, so a left click comes as
  // Key::MouseClick and the wheel as Up and Down; otherwise the source drops
  // mouse reports.
  virtual KeyPress WaitKey(bool mouse) = 0;
  // The next key if one is ready, else code 0, without waiting.
  virtual KeyPress PollKey(bool mouse) = 0;
};

void KeyboardSetSource(KeySource* source);

// What the keyboard keeps between calls, read by the tests; KeyboardReset
// puts it back as at start. The key source is kept apart (keyboard.cpp).
struct KeyboardState {
  int pendingScan = -1;  // second byte of an extended key not yet read
  bool mouseAccepted = false;
  MouseCell mouseCell{-1, -1};  // the grid cell of the last click
};
extern KeyboardState keyboardState;

// Function 07h: waits for a character without echo. 0 announces an extended
// key whose scan code the next call returns. With no key source set no key
// can ever come: the program ends (see keyboard.cpp).
uint8_t DosReadChar();
// Function 06h with DL = FFh: sets *ready and returns the character when one
// is waiting; otherwise *ready is false.
uint8_t DosPollChar(bool* ready);

// The mouse, for the screens that take it (the list menus). While accepted,
// the key source is asked for clicks and the wheel; otherwise mouse reports
// are dropped, so that a question box or a notice never sees them.
void KeyboardAcceptMouse(bool accept);
// The grid cell of the last click.
MouseCell KeyboardMouseCell();

// Drops a half-read extended key, the mouse and the last click.
void KeyboardReset();

// PC key codes the program compares against.
namespace Key {
constexpr uint16_t Backspace = 8;
constexpr uint16_t Tab = 9;
constexpr uint16_t Enter = 13;
constexpr uint16_t CtrlV = 22;
constexpr uint16_t CtrlZ = 26;  // the suspend key: the terminal's, never the program's
constexpr uint16_t Esc = 27;
constexpr uint16_t F1 = 0x3B00;
constexpr uint16_t F10 = 0x4400;
constexpr uint16_t Home = 0x4700;
constexpr uint16_t Up = 0x4800;
constexpr uint16_t PgUp = 0x4900;
constexpr uint16_t Left = 0x4B00;
constexpr uint16_t Right = 0x4D00;
constexpr uint16_t End = 0x4F00;
constexpr uint16_t Down = 0x5000;
constexpr uint16_t PgDn = 0x5100;
constexpr uint16_t Insert = 0x5200;
constexpr uint16_t Delete = 0x5300;
constexpr uint16_t AltV = 0x2F00;
// No PC key: a left click of the mouse (the scan code 0xFE is unused).
constexpr uint16_t MouseClick = 0xFE00;
}  // namespace Key
