// Makes the heap run out on purpose: HeapFailAfter(n) lets n more allocations
// succeed and fails the one after; -1 lets every allocation through again.
#pragma once

#include <cstdint>

#include "setup/base/heap.h"

namespace testsupport {
inline int& HeapFailCountdown() {
  static int countdown = -1;
  return countdown;
}
}  // namespace testsupport

inline void HeapFailAfter(int n) {
  testsupport::HeapFailCountdown() = n;
  if (n < 0) {
    SetAllocFailCheck(nullptr);
    return;
  }
  SetAllocFailCheck([](uint16_t) {
    int& left = testsupport::HeapFailCountdown();
    if (left == 0) {
      left = -1;
      SetAllocFailCheck(nullptr);
      return true;
    }
    --left;
    return false;
  });
}
