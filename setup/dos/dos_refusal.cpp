// The reason behind the last refusal of the drive layer, beside its DOS code.
#include "setup/base/module_state.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_host_call.h"

namespace {
const char* refusalReason = nullptr;
const ModuleReset kReset([] { refusalReason = nullptr; });
}  // namespace

const char* DosRefusalReason() { return refusalReason; }

void SetDosRefusalReason(const char* reason) { refusalReason = reason; }
