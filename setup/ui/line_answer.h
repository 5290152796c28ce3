// The line interface's answers: what a typed line means on the screen that
// asks, by the recorded answers' matching rules (case, blanks and a trailing
// " (Default)" ignored), with a unique beginning of a text enough. The texts
// are as the line interface shows them (locale text, not code page 437).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// What a line does: answers the screen, or fits nothing (why says so).
struct LineAnswer {
  bool fits = false;
  int position = 0;   // a menu's item chosen, 0 for Esc
  uint16_t key = 0;   // a question's key; in a menu, a move or Ctrl-V to apply
  std::string text;   // a field's text
  std::string why;    // when it does not fit
  bool list = false;  // in a menu: the whole menu read again, then asked again
};

// What a menu's items are when every one of them is a value (the port, IRQ
// and DMA menus): there a typed number is the value, not a position.
enum class MenuValues { None, Ports, Irqs, Dmas };
MenuValues MenuValueKind(const std::vector<std::string>& items);

// A line as typed, made plain: the bytes a terminal sends for Esc and the
// cursor keys, alone on the line, become their names (Esc, Up, Down, Home,
// End, PgUp, PgDn); any other control character becomes "?", so a line told
// back in a message is plain text too.
std::string TypedLine(const std::string& raw);

// A menu: a number is an item's position (in a menu of values, the value:
// "7" IRQ 7, "230" or "230h" port 230h, "1" COM1), else the text names an
// item (its whole text or its label before a run of blanks, else a unique
// beginning of either, else a unique item with a word that begins so; a
// number past the last item too), else a key's name: Enter (and the empty
// line) the current item, Esc, the moves, "version" for the version notice,
// "list" for the menu read again.
LineAnswer MenuLineAnswer(const std::string& line, const std::vector<std::string>& items,
                          int current);
// A question or notice taking keys (none: any key): a single character is
// its key, else a key's name; the empty line is Enter.
LineAnswer KeyLineAnswer(const std::string& line, std::initializer_list<uint16_t> keys);
// An entry field holding shown: the text typed, or shown for the empty line
// (and Enter), or Esc as key.
LineAnswer FieldLineAnswer(const std::string& line, const std::string& shown, std::size_t maxLength,
                           bool (*accepted)(uint16_t));

// "Y or N", "Enter or Esc", "any key".
std::string KeysWords(std::initializer_list<uint16_t> keys);
