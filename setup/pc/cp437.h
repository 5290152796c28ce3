// Code page 437, the PC's character set, turned into what a terminal can
// show: Unicode where the locale can carry it, VT100 line drawing or plain
// ASCII where it cannot.
#pragma once

#include <cstdint>

// The Unicode character of a CP437 byte. The control range 0x01-0x1F and 0x7F
// are the glyphs the PC shows for them (the video hardware has no control
// characters); 0x00 is a blank.
char32_t Cp437ToUnicode(uint8_t ch);

// The CP437 byte of a Unicode character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t ch);

// The VT100 alternate character set letter (as used by the terminfo acsc
// capability: 'q' horizontal line, 'l' upper-left corner, ...) that stands in
// for a CP437 box or block character, or 0 when there is none. Double lines
// become single ones: the VT100 set has no double lines.
char Cp437LineDrawing(uint8_t ch);

// A plain ASCII stand-in for any CP437 byte: the byte itself for printable
// ASCII, '-', '=', '|' and '+' for the box characters, the base letter for
// accented letters, '?' where nothing is close.
char Cp437Ascii(uint8_t ch);
