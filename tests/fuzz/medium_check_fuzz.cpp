// setup --check on a medium whose SETUP.CFG is the input: every check of the
// SETUP keys, the item lists, the install keys, the driver tables and the
// card lists they name, with the drivers and presets the medium lacks.
#include <cstdio>

#include "fuzz_support.h"
#include "setup/check/medium_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Session session;
  fuzzsupport::Medium().Write("SETUP.CFG", fuzzsupport::Bytes(data, size));
  static std::FILE* out = std::fopen("/dev/null", "w");
  session.Run([] { CheckMedium(out); });
  return 0;
}
