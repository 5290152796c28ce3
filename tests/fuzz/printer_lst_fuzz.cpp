// PRINTER.LST as start-up loads it, then the printer and port menus over the
// list it gave (Enter on each).
#include "fuzz_support.h"
#include "setup/hardware/printers.h"
#include "setup/startup/program_init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Session session;
  fuzzsupport::Medium().Write("SETUP.CFG", fuzzsupport::kSampleCfg);
  fuzzsupport::Work().Write("PRINTER.LST", fuzzsupport::Bytes(data, size));
  session.Run([] {
    ProgramInit(&productInfo, &setupState);
    PickPrinter(&setupState.printer, " Select Primary Printer ", 6);
  });
  return 0;
}
