// The tween benchmarks' work done through tweeny, so our service has a figure to stand beside:
// the same tweens, eases and writes, stepped one frame at a time. Built only where the tweeny
// headers are installed.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>
#include <cstdint>
#include <vector>

#include "bench/bench_counters.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {

// A frame in tweeny's unit of time, milliseconds.
constexpr std::int32_t kFrameMs = 16;
// tweeny keeps durations in 16 bits of milliseconds: the longest tween it can hold.
constexpr int kLongestMs = 65535;
// A tween that long reaches its end after 4096 frames and would then stand still; turning every
// tween round well before that keeps each step doing the easing work. It costs one pass in 2000.
constexpr int kTurnEvery = 2000;

template <class Tweens>
void Turn(Tweens& tweens, bool back) {
  for (auto& t : tweens) {
    if (back) {
      t.backward();
    } else {
      t.forward();
    }
  }
}

// The peer of BM_StepValueTweens: float tweens with OutQuad, each step handing the value to a
// callback that writes it.
void BM_TweenyStepValueTweens(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(count);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    tweens.push_back(tweeny::from(0.0f)
                         .to(1.0f)
                         .during(kLongestMs)
                         .via(tweeny::easing::quadraticOut)
                         .onStep([v = &values[i]](float x) {
                           *v = x;
                           return false;
                         }));
  }
  int steps = 0;
  bool back = false;
  for (auto _ : state) {
    for (auto& t : tweens) t.step(kFrameMs);
    benchmark::DoNotOptimize(values.data());
    if (++steps % kTurnEvery == 0) Turn(tweens, back = !back);
  }
  bench::PerItem(state, static_cast<double>(count), "per_tween_step");
}
BENCHMARK(BM_TweenyStepValueTweens)->Arg(64000)->Arg(1000);

// The same tweens used directly, as a caller who cares about speed uses tweeny: no callbacks,
// each step's value read from step() and written by the caller.
void BM_TweenyStepValueTweensDirect(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(count);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    tweens.push_back(
        tweeny::from(0.0f).to(1.0f).during(kLongestMs).via(tweeny::easing::quadraticOut));
  }
  int steps = 0;
  bool back = false;
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) values[i] = tweens[i].step(kFrameMs);
    benchmark::DoNotOptimize(values.data());
    if (++steps % kTurnEvery == 0) Turn(tweens, back = !back);
  }
  bench::PerItem(state, static_cast<double>(count), "per_tween_step");
}
BENCHMARK(BM_TweenyStepValueTweensDirect)->Arg(64000)->Arg(1000);

// The peer of BM_StepPositionTweens: three floats with InOutSine, written to the object's world
// position every step.
void BM_TweenyStepPositionTweens(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine engine;
  std::vector<tweeny::tween<float, float, float>> tweens;
  tweens.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    engine::Transform* transform = &engine::CreateObject("mover").transform();
    const engine::Vector3 p = transform->position();
    tweens.push_back(tweeny::from(p.x, p.y, p.z)
                         .to(1.0f, 2.0f, 3.0f)
                         .during(kLongestMs)
                         .via(tweeny::easing::sinusoidalInOut)
                         .onStep([transform](float x, float y, float z) {
                           transform->SetPosition({x, y, z});
                           return false;
                         }));
  }
  int steps = 0;
  bool back = false;
  for (auto _ : state) {
    for (auto& t : tweens) t.step(kFrameMs);
    if (++steps % kTurnEvery == 0) Turn(tweens, back = !back);
  }
  bench::PerItem(state, count, "per_tween_step");
}
BENCHMARK(BM_TweenyStepPositionTweens)->Arg(10000);

// The same, used directly: the caller steps each tween and writes the position it returns.
void BM_TweenyStepPositionTweensDirect(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  engine::Engine engine;
  std::vector<engine::Transform*> transforms;
  std::vector<tweeny::tween<float, float, float>> tweens;
  transforms.reserve(count);
  tweens.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* transform = &engine::CreateObject("mover").transform();
    const engine::Vector3 p = transform->position();
    transforms.push_back(transform);
    tweens.push_back(tweeny::from(p.x, p.y, p.z)
                         .to(1.0f, 2.0f, 3.0f)
                         .during(kLongestMs)
                         .via(tweeny::easing::sinusoidalInOut));
  }
  int steps = 0;
  bool back = false;
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      const auto& p = tweens[i].step(kFrameMs);
      transforms[i]->SetPosition({p[0], p[1], p[2]});
    }
    if (++steps % kTurnEvery == 0) Turn(tweens, back = !back);
  }
  bench::PerItem(state, static_cast<double>(count), "per_tween_step");
}
BENCHMARK(BM_TweenyStepPositionTweensDirect)->Arg(10000);

// A batch of float tweens built with OutBack and a callback that counts their ends (tweeny's
// way to a completion).
void StartBatch(std::vector<tweeny::tween<float>>& tweens, std::size_t batch, int& completed) {
  for (std::size_t i = 0; i < batch; ++i) {
    tweens.push_back(tweeny::from(0.0f)
                         .to(1.0f)
                         .during(kFrameMs)
                         .via(tweeny::easing::backOut)
                         .onStep([&completed](tweeny::tween<float>& t, float) {
                           if (t.progress() >= 1.0f) ++completed;
                           return false;
                         }));
  }
}

// The peer of BM_TweenStart: the batch into storage already grown to it. Heap bytes are what
// the started tweens hold.
void BM_TweenyStart(benchmark::State& state) {
  const auto batch = static_cast<std::size_t>(state.range(0));
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(batch);
  int completed = 0;
  bench::StartCounts counts;
  for (auto _ : state) {
    counts.Measure(state, [&] { StartBatch(tweens, batch, completed); });
    for (auto& t : tweens) t.step(kFrameMs);
    tweens.clear();
  }
  counts.Report(state, static_cast<double>(batch));
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenyStart)->Arg(1000)->UseManualTime();

// The peer of BM_TweenStartFresh: the batch into a vector that has held nothing, growing as it
// goes, on reused or (second argument 1) fresh pages.
void BM_TweenyStartFresh(benchmark::State& state) {
  const auto batch = static_cast<std::size_t>(state.range(0));
  int completed = 0;
  bench::StartCounts counts;
  for (auto _ : state) {
    if (state.range(1) != 0) bench::ReturnFreedMemory();
    std::vector<tweeny::tween<float>> tweens;
    counts.Measure(state, [&] { StartBatch(tweens, batch, completed); });
    for (auto& t : tweens) t.step(kFrameMs);
  }
  counts.Report(state, static_cast<double>(batch));
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenyStartFresh)->Args({1000, 0})->Args({1000, 1})->UseManualTime();

}  // namespace
