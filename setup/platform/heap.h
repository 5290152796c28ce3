// The near and far heaps. Both end the program with their message when memory
// runs out and never return null. Sizes are 16-bit, as in real mode: no block
// reaches 64 KB.
#pragma once

#include <cstdint>

void* NearAlloc(uint16_t size);
void* FarAlloc(uint16_t size);
void NearFree(void* block);
void FarFree(void* block);

// For tests: make the allocation after the next n succeed calls fail (-1: never).
void HeapFailAfter(int n);
