// Cost of the tween service: stepping many live tweens, starting tweens, and a tween's whole life.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_counters.h"
#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/tween/tween_service.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween ends while it is measured.
constexpr float kForever = 1.0e6f;

void BM_StepValueTweens(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  engine::Engine engine;
  engine::TweenService& tweens = engine::Tweens();
  std::vector<float> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    tweens.Value(0.0f, 1.0f, kForever, [v = &values[i]](float x) { *v = x; })
        .SetEase(engine::Ease::OutQuad);
  }
  tweens.Step(kFrame);
  for (auto _ : state) {
    tweens.Step(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  bench::PerItem(state, static_cast<double>(count), "per_tween_step");
}
BENCHMARK(BM_StepValueTweens)->Arg(64000)->Arg(1000);

void BM_StepPositionTweens(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::TweenService& tweens = engine::Tweens();
  for (int i = 0; i < count; ++i) {
    auto& o = engine::CreateObject("mover");
    tweens.Move(o.transform(), {1.0f, 2.0f, 3.0f}, kForever).SetEase(engine::Ease::InOutSine);
  }
  tweens.Step(kFrame);
  for (auto _ : state) tweens.Step(kFrame);
  bench::PerItem(state, count, "per_tween_step");
}
BENCHMARK(BM_StepPositionTweens)->Arg(10000);

// A batch of value tweens, each given an ease and a completion.
void StartBatch(engine::TweenService& tweens, int batch, int& completed) {
  for (int i = 0; i < batch; ++i) {
    tweens.Value(0.0f, 1.0f, 0.0f, [](float) {})
        .SetEase(engine::Ease::OutBack)
        .OnComplete([&completed] { ++completed; });
  }
}

// Starting tweens alone, with the pool already grown to the batch. The step that ends and
// recycles them is not timed.
void BM_TweenStart(benchmark::State& state) {
  const auto batch = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::TweenService& tweens = engine::Tweens();
  int completed = 0;
  StartBatch(tweens, batch, completed);  // grows the pool to the batch
  tweens.Step(kFrame);
  bench::StartCounts counts;
  for (auto _ : state) {
    counts.Measure(state, [&] { StartBatch(tweens, batch, completed); });
    tweens.Step(kFrame);
  }
  counts.Report(state, batch);
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenStart)->Arg(1000)->UseManualTime();

// The same starts into a service that has never held a tween: what the first burst of a scene
// pays while the pool grows. With a second argument of 1 the heap first hands its free memory
// back, so the pool grows on fresh pages, as the first time a program needs that much; with 0 it
// reuses what the last service freed. Heap bytes are the pool's growth, per tween.
void BM_TweenStartFresh(benchmark::State& state) {
  const auto batch = static_cast<int>(state.range(0));
  int completed = 0;
  bench::StartCounts counts;
  for (auto _ : state) {
    if (state.range(1) != 0) bench::ReturnFreedMemory();
    engine::Engine engine;
    engine::TweenService& tweens = engine::Tweens();
    counts.Measure(state, [&] { StartBatch(tweens, batch, completed); });
    tweens.Step(kFrame);
  }
  counts.Report(state, batch);
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenStartFresh)->Args({1000, 0})->Args({1000, 1})->UseManualTime();

// The whole life of a tween: a batch of value tweens started with an ease and a completion,
// then the one step that eases them to their end, runs the completions and recycles the records.
void BM_TweenWholeLife(benchmark::State& state) {
  const auto batch = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::TweenService& tweens = engine::Tweens();
  int completed = 0;
  auto live = [&] {
    for (int i = 0; i < batch; ++i) {
      tweens.Value(0.0f, 1.0f, 0.0f, [](float) {})
          .SetEase(engine::Ease::OutBack)
          .OnComplete([&completed] { ++completed; });
    }
    tweens.Step(kFrame);
  };
  live();  // grows the pool to the batch
  const std::uint64_t before = support::AllocationCount();
  for (auto _ : state) live();
  const auto allocations = static_cast<double>(support::AllocationCount() - before);
  bench::PerItem(state, batch, "per_tween_life");
  state.counters["allocs_per_tween_life"] = benchmark::Counter(
      allocations / static_cast<double>(batch), benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenWholeLife)->Arg(1000);

}  // namespace
