/*
 * Serves the near and far heaps from malloc. Every request takes one path that asks the failure
 * check first; NearTryAlloc hands a null result back, while the other two end the program with a
 * message naming their heap.
 */
#include "setup/base/heap.h"

#include <cstdlib>

#include "setup/base/module_state.h"
#include "setup/base/terminate.h"

namespace {
AllocFailCheck failCheck = nullptr;
const ModuleReset kReset([] { failCheck = nullptr; });

void* TryAllocate(uint16_t size) {
  if (failCheck && failCheck(size)) return nullptr;
  // malloc(0) may return null; a block of at least one byte keeps "never null".
  return std::malloc(size ? size : 1);
}

void* Allocate(uint16_t size, const char* message) {
  void* block = TryAllocate(size);
  // FatalExit does not return, so a null block never reaches the caller.
  if (!block) FatalExit(message);
  return block;
}
}  // namespace

void SetAllocFailCheck(AllocFailCheck check) { failCheck = check; }

void* NearAlloc(uint16_t size) { return Allocate(size, "ERROR: Out of near memory."); }
void* FarAlloc(uint16_t size) { return Allocate(size, "ERROR: Out of far memory."); }
void* NearTryAlloc(uint16_t size) { return TryAllocate(size); }
void NearFree(void* block) { std::free(block); }
void FarFree(void* block) { std::free(block); }
