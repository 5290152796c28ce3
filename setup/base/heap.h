// The near and far heaps. Both end the program with their message when memory
// runs out and never return null. Sizes are 16-bit, as in real mode: no block
// reaches 64 KB.
#pragma once

#include <cstdint>

void* NearAlloc(uint16_t size);
void* FarAlloc(uint16_t size);
void NearFree(void* block);
void FarFree(void* block);

// A near block when one can be had, else null: for callers that fall back to
// a smaller size instead of ending the program.
void* NearTryAlloc(uint16_t size);

// Asked before every allocation; true makes it fail as if memory had run out.
// Null (the default) lets every allocation through. Tests use it to reach the
// out-of-memory paths.
using AllocFailCheck = bool (*)(uint16_t size);
void SetAllocFailCheck(AllocFailCheck check);
