/*
 * Compares a whole file stem with the DOS device names.
 */
#include "setup/check/dos_device_names.h"

#include <string>

bool IsDosDeviceName(const char* stem) {
  std::string name(stem);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CLOCK$")
    return true;
  // Exactly four characters ending in 1 to 9, so COM0 and COM10 do not match.
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
         name[3] >= '1' && name[3] <= '9';
}
