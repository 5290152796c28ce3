#include "setup/platform/heap.h"

#include <cstdlib>

#include "setup/platform/terminate.h"

namespace {
int failAfter = -1;

void* Allocate(uint16_t size, const char* message) {
  if (failAfter == 0) {
    failAfter = -1;
    FatalExit(message);
  }
  if (failAfter > 0) --failAfter;
  // malloc(0) may return null; a block of at least one byte keeps "never null".
  void* block = std::malloc(size ? size : 1);
  if (!block) FatalExit(message);
  return block;
}
}  // namespace

void HeapFailAfter(int n) { failAfter = n; }

void* NearAlloc(uint16_t size) { return Allocate(size, "ERROR: Out of near memory."); }
void* FarAlloc(uint16_t size) { return Allocate(size, "ERROR: Out of far memory."); }
void NearFree(void* block) { std::free(block); }
void FarFree(void* block) { std::free(block); }
