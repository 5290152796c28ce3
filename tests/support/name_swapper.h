// Exchanges two host names (renameat2 with RENAME_EXCHANGE) in a tight loop
// on a thread of its own, from Start until Stop, as someone racing the drive
// layer would: a folder and a link trade places between any two calls.
#pragma once

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>

class NameSwapper {
 public:
  NameSwapper(std::string a, std::string b) : a_(std::move(a)), b_(std::move(b)) {}
  NameSwapper(const NameSwapper&) = delete;
  NameSwapper& operator=(const NameSwapper&) = delete;
  ~NameSwapper() { Stop(); }

  void Start() {
    thread_ = std::thread([this] {
      while (!stop_.load(std::memory_order_relaxed)) {
        if (renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE) == 0) {
          swaps_.fetch_add(1, std::memory_order_relaxed);
        }
      }
    });
  }
  // The number of exchanges made so far.
  long Swaps() const { return swaps_.load(std::memory_order_relaxed); }
  // The number of exchanges made.
  long Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return swaps_;
  }

 private:
  std::string a_, b_;
  std::atomic<bool> stop_{false};
  std::atomic<long> swaps_{0};
  std::thread thread_;
};
