#include "setup/pc/ports.h"

#include "setup/base/module_state.h"

PortsState portsState;

namespace {
const ModuleReset kReset([] { portsState = {}; });
}  // namespace

void SetMonochromeDisplay(bool m) { portsState.mono = m; }

void PortWrite(uint16_t port, uint8_t value) {
  if (!portsState.mono) return;
  if (port == 0x3B4) portsState.crtIndex = value & 31;
  if (port == 0x3B5) portsState.crtRegisters[portsState.crtIndex] = value;
}

uint8_t PortRead(uint16_t port) {
  if (portsState.mono && port == 0x3B5) return portsState.crtRegisters[portsState.crtIndex];
  return 0xFF;
}
