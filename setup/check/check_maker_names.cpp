/*
 * Measures two replacement texts against the room setup has for each and, where one is too long,
 * reports at the key's line the part that stays visible.
 */
#include "setup/check/check_maker_names.h"

#include <string>

#include "setup/files/program_state.h"

void CheckMakerNames(const CheckContext& context, const KeyLines& keys) {
  const struct {
    const char* key;
    std::size_t max;
    const char* place;
  } names[] = {
      {"MakerName", kMakerNameMax, "the title box's second row"},
      {"EngineName", kEngineNameMax, "a line of the install's hard-disk notice"},
  };
  for (const auto& n : names) {
    std::string value;
    const auto at = keys.find(n.key);
    // A key that has no line or no readable value is passed over; a text of exactly max characters
    // still fits.
    if (at == keys.end() || !SetupValue(context, n.key, &value) || value.size() <= n.max) continue;
    context.AtLine(at->second, std::string(n.key) + " has " + std::to_string(value.size()) +
                                   " characters, more than the " + std::to_string(n.max) +
                                   " that " + n.place + " holds: setup shows only " +
                                   Quoted(value.substr(0, n.max)));
  }
}
