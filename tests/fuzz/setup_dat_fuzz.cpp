// SETUP.DAT as start-up reads it (the selections shown on the main-menu
// lines), then CONFIG.DAT and SETUP.DAT written back from those selections.
#include "fuzz_support.h"
#include "setup/files/configuration.h"
#include "setup/startup/program_init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Session session;
  fuzzsupport::Medium().Write("SETUP.CFG", fuzzsupport::kSampleCfg);
  fuzzsupport::Work().Write("PRINTER.LST",
                            std::string("\x02\x00Dot\0Laser\0\x00\x00\x01\x00\x00\x00", 18));
  fuzzsupport::Work().Write("SETUP.DAT", fuzzsupport::Bytes(data, size));
  session.Run([] {
    ProgramInit(&productInfo, &setupState);
    WriteConfiguration(&setupState);
  });
  return 0;
}
