// Frame cost of the engine core: one tick over many objects that each carry one updating
// component. Reports the time per object and the heap allocations per frame (a steady frame
// must make none).
#include <benchmark/benchmark.h>

#include "bench/bench_counters.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/support/alloc_counter.h"

namespace {

class Spinner : public engine::Component {
 protected:
  void Update() override { transform().Rotate({0, 1, 0}, 90.0f * engine::Time::deltaTime()); }
};

void BM_TickUpdatingObjects(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine engine;
  for (int i = 0; i < count; ++i) engine::CreateObject("spinner").AddComponent<Spinner>();
  engine.Tick(1.0 / 60.0);  // Start runs here, not in the measured frames
  const std::uint64_t before = support::AllocationCount();
  for (auto _ : state) engine.Tick(1.0 / 60.0);
  const auto allocations = static_cast<double>(support::AllocationCount() - before);
  bench::PerItem(state, count, "per_object");
  state.counters["allocs_per_frame"] =
      benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
  if (allocations > 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_TickUpdatingObjects)->Arg(1000);

}  // namespace
