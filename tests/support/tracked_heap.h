// A heap for the fuzz targets: the same NearAlloc and FarAlloc, but every
// block is remembered so that a target can give back, after each input, what
// start-up keeps for the whole run (nothing of it is freed by the program).
// Linked into a fuzz target, tracked_heap.cpp defines every routine of
// setup/base/heap.h, so the library's heap object is never pulled in.
#pragma once

// From here on, blocks are remembered; blocks taken before stay alone (the
// lists built on first use, which live for the whole process).
void TrackHeapBlocks();
// Frees every block remembered since TrackHeapBlocks and not freed yet.
void FreeTrackedBlocks();
