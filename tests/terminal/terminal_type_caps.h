// The frame writer's capabilities for a named terminal type, read from the
// system's terminal descriptions.
#pragma once

#include "setup/terminal/terminal_caps.h"

#include <string>

// False when the type is not described on this machine. start: what the
// session sends when it starts such a terminal that matters to the writer
// (enacs, which makes smacs work).
bool CapsOfTerminalType(const char* name, TerminalCaps* caps, std::string* start = nullptr);
