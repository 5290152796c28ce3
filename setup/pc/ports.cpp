#include "setup/pc/ports.h"

#include "setup/base/module_state.h"

namespace {
bool mono = false;
uint8_t crtIndex = 0;
uint8_t crtRegisters[32] = {};

const ModuleReset kReset([] {
  mono = false;
  crtIndex = 0;
  for (uint8_t& r : crtRegisters) r = 0;
});
}  // namespace

void SetMonochromeDisplay(bool m) { mono = m; }
bool MonochromeDisplay() { return mono; }

void PortWrite(uint16_t port, uint8_t value) {
  if (!mono) return;
  if (port == 0x3B4) crtIndex = value & 31;
  if (port == 0x3B5) crtRegisters[crtIndex] = value;
}

uint8_t PortRead(uint16_t port) {
  if (mono && port == 0x3B5) return crtRegisters[crtIndex];
  return 0xFF;
}
