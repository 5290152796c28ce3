// SETUP.CFG as start-up reads it: the SETUP keys, the DIGITAL and MIDI
// driver tables, and then every card list the MIDI table names.
#include <cstring>

#include "fuzz_support.h"
#include "setup/files/cfg_file.h"
#include "setup/sound/device_state.h"
#include "setup/sound/driver_table.h"
#include "setup/startup/program_init.h"

namespace {

// The card list sections: column 1 of every MIDI entry whose kind is -1.
void ReadCardLists() {
  const DriverTable* midi = productInfo.midiDrivers;
  if (!midi) return;
  CfgFile cfg{};
  std::strcpy(cfg.path, "D:\\SETUP.CFG");
  if (!CfgOpen(&cfg)) return;
  for (int i = 1; i <= midi->entryCount && i < kDriverTableCapacity; ++i) {
    if (midi->kindCodes[i] != -1) continue;
    char section[kDollarItemMax + 1] = "";
    DollarListItem(section, i, midi->fileNames);
    if (!CfgFindSection(&cfg, section)) continue;
    DriverTable cards{};
    ActiveDeviceKind = kDeviceKindMusic;
    ReadDriverTable(&cfg, &cards);
    ActiveDeviceKind = kDeviceKindNone;
    for (int n = 1; n <= cards.listCount; ++n) {
      char text[kDollarItemMax + 1] = "";
      DollarListItem(text, n, cards.descriptions);
    }
    FreeDriverTableTexts(&cards);
  }
  CfgClose(&cfg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Session session;
  fuzzsupport::Medium().Write("SETUP.CFG", fuzzsupport::Bytes(data, size));
  session.Run([] {
    ProgramInit(&productInfo, &setupState);
    ReadCardLists();
  });
  return 0;
}
