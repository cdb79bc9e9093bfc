// Counters the benchmarks share.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>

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

}  // namespace bench
