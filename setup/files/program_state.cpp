/*
 * Holds the program's one state object and binds the plain global names to its fields, so a write
 * through either is seen by both.
 */
#include "setup/files/program_state.h"

#include "setup/base/module_state.h"

ProgramState programState;
SetupState& setupState = programState.setupState;
ProductInfo& productInfo = programState.productInfo;
char*& productName = programState.productName;
char*& exeName = programState.exeName;
char*& destPath = programState.destPath;
char*& installName = programState.installName;
const char*& makerName = programState.makerName;
const char*& engineName = programState.engineName;
int& graphicsListGiven = programState.graphicsListGiven;
int& printersEnabled = programState.printersEnabled;
char*& printerNames = programState.printerNames;
const unsigned char*& printerCompanions = programState.printerCompanions;
const char* (&entryStrings)[8] = programState.entryStrings;

// Assigns into the same object, so the references stay bound; blocks its pointers named are not
// freed here.
void ResetProgramState() { programState = {}; }
const ModuleReset kReset(ResetProgramState);
