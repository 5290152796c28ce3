// Text from outside the program (a medium's SETUP.CFG, an answers file, a
// line the user typed, a host path) on its way to a terminal: standard error,
// setup --check and the line interface. A control byte in it would reach the
// terminal as a command (ESC ] 0 ; ... retitles the window, ESC [ 2 J clears
// it), so each one is written as \xHH instead: bytes 0-31 and 127, the C1
// controls (U+0080 to U+009F) encoded in UTF-8, and any byte from 128 up that
// is not part of a UTF-8 character (in a Latin-1 terminal 0x9B is CSI).
// Printable text and UTF-8 characters pass as they are.
#pragma once

#include <string>
#include <string_view>

std::string PrintableText(std::string_view text);
