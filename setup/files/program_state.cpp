#include "setup/files/program_state.h"

#include "setup/base/module_state.h"

SetupState setupState;
ProductInfo productInfo;

char* productName = nullptr;
char* exeName = nullptr;
char* destPath = nullptr;
char* installName = nullptr;
const char* makerName = kDefaultMakerName;
const char* engineName = kDefaultEngineName;
int graphicsListGiven = 0;
int printersEnabled = 0;
char* printerNames = nullptr;
const unsigned char* printerCompanions = nullptr;
const char* entryStrings[8] = {};

void ResetProgramState() {
  setupState = {};
  productInfo = {};
  productName = exeName = destPath = installName = nullptr;
  makerName = kDefaultMakerName;
  engineName = kDefaultEngineName;
  graphicsListGiven = 0;
  printersEnabled = 0;
  printerNames = nullptr;
  printerCompanions = nullptr;
  for (auto& e : entryStrings) e = nullptr;
}
const ModuleReset kReset(ResetProgramState);
