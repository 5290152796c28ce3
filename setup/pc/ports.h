// I/O ports in place of the PC's. Only the monochrome display controller's
// index and data ports (0x3B4, 0x3B5) answer, and only while the display is
// monochrome (a terminal without colours); every other read gives 0xFF, as an
// unused port on the bus does.
#pragma once

#include <cstdint>

void PortWrite(uint16_t port, uint8_t value);
uint8_t PortRead(uint16_t port);

// Set by the display back end: true when the terminal shows no colours.
void SetMonochromeDisplay(bool mono);

// What the ports keep, read by the tests.
struct PortsState {
  bool mono = false;
  uint8_t crtIndex = 0;
  uint8_t crtRegisters[32] = {};
};
extern PortsState portsState;
