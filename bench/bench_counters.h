// Counters the benchmarks share.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>

#include "tests/support/alloc_counter.h"

namespace bench {

// The time per item as `name`, for an iteration that handles `itemsPerIteration` of them.
inline void PerItem(benchmark::State& state, double itemsPerIteration, const char* name) {
  state.counters[name] =
      benchmark::Counter(static_cast<double>(state.iterations()) * itemsPerIteration,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Heap bytes the program holds now, as the allocator counts them.
inline std::int64_t HeapBytesInUse() {
  return static_cast<std::int64_t>(mallinfo2().uordblks);
}

// Hands the heap's free memory back to the system, so what is allocated next comes on fresh
// pages, as it does the first time a program needs that much.
inline void ReturnFreedMemory() {
  malloc_trim(0);
}

// Times a batch of starts by hand in each iteration (pausing the library's timer around every
// batch would cost more than the batch) and counts the heap allocations and bytes they add;
// Report gives the figures per start.
class StartCounts {
 public:
  template <class Starts>
  void Measure(benchmark::State& state, Starts&& starts) {
    const std::uint64_t allocationsBefore = support::AllocationCount();
    const std::int64_t bytesBefore = HeapBytesInUse();
    const auto began = std::chrono::steady_clock::now();
    starts();
    const auto ended = std::chrono::steady_clock::now();
    allocations_ += support::AllocationCount() - allocationsBefore;
    bytes_ += HeapBytesInUse() - bytesBefore;
    state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
  }

  void Report(benchmark::State& state, double batch) const {
    PerItem(state, batch, "per_tween_started");
    state.counters["allocs_per_tween_started"] = benchmark::Counter(
        static_cast<double>(allocations_) / batch, benchmark::Counter::kAvgIterations);
    // What the started tweens hold on the heap.
    state.counters["heap_bytes_per_tween_started"] =
        benchmark::Counter(static_cast<double>(bytes_) / batch, benchmark::Counter::kAvgIterations);
  }

 private:
  std::uint64_t allocations_ = 0;
  std::int64_t bytes_ = 0;
};

}  // namespace bench
