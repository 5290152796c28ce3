/*
 * Near and far requests share one malloc path, which asks the optional fail check first and, once
 * tracking is on, records the block in a set. Freeing removes a block from that set, so
 * FreeTrackedBlocks releases just what is left.
 */
#include "tests/support/tracked_heap.h"

#include <cstdlib>
#include <unordered_set>

#include "setup/base/heap.h"
#include "setup/base/terminate.h"

namespace {
AllocFailCheck failCheck = nullptr;
bool tracking = false;

std::unordered_set<void*>& Blocks() {
  static std::unordered_set<void*> blocks;
  return blocks;
}

void* TryAllocate(uint16_t size) {
  if (failCheck && failCheck(size)) return nullptr;
  // malloc(0) may return null, which Allocate would take for exhaustion and pass to FatalExit.
  void* block = std::malloc(size ? size : 1);
  if (block && tracking) Blocks().insert(block);
  return block;
}

void* Allocate(uint16_t size, const char* message) {
  void* block = TryAllocate(size);
  if (!block) FatalExit(message);
  return block;
}

void Release(void* block) {
  // A block taken before tracking began is not in the set, and erasing it changes nothing.
  Blocks().erase(block);
  std::free(block);
}
}  // namespace

void TrackHeapBlocks() { tracking = true; }

void FreeTrackedBlocks() {
  for (void* block : Blocks()) std::free(block);
  Blocks().clear();
}

void SetAllocFailCheck(AllocFailCheck check) { failCheck = check; }
void* NearAlloc(uint16_t size) { return Allocate(size, "ERROR: Out of near memory."); }
void* FarAlloc(uint16_t size) { return Allocate(size, "ERROR: Out of far memory."); }
void* NearTryAlloc(uint16_t size) { return TryAllocate(size); }
void NearFree(void* block) { Release(block); }
void FarFree(void* block) { Release(block); }
