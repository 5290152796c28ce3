/*
 * Two cells match when length, pen and the text bytes in use agree.
 */
#include "setup/terminal/shown_cell.h"

#include <cstring>

bool ShownCell::operator==(const ShownCell& o) const {
  return length == o.length && pen == o.pen && std::memcmp(text, o.text, length) == 0;
}
