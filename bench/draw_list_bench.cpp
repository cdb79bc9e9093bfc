// The renderer's work on the CPU for one frame of a dealt match: every camera's draw list
// gathered, sorted and batched (no GL). Reports the instances and draws per frame and the heap
// allocations per frame, which must be none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/gl/draw_list.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "tests/support/alloc_counter.h"
#include "tools/sim/headless_game.h"

namespace {

void BM_DrawListsOfADealtMatch(benchmark::State& state) {
  const auto level = static_cast<std::int32_t>(state.range(0));
  HeadlessGame game(level, PlayerGender::Male, 1);
  for (int i = 0; i < 120; ++i) game.Tick();  // the deal settles
  const engine::RenderWorld& world = engine::RenderWorld::Of(engine::Engine::current());
  engine::gl::DrawList list;
  const auto frame = [&] {
    std::size_t instances = 0;
    std::size_t batches = 0;
    for (const engine::Camera* camera : world.cameras()) {
      list.Build(world, *camera, 1080, 1920, nullptr);
      instances += list.instances().size();
      batches += list.batches().size();
    }
    return std::pair{instances, batches};
  };
  const auto [instances, batches] = frame();
  const std::uint64_t allocationsBefore = support::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(frame());
  const auto allocations = static_cast<double>(support::AllocationCount() - allocationsBefore);
  state.counters["instances"] = static_cast<double>(instances);
  state.counters["draws"] = static_cast<double>(batches);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
  if (allocations > 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_DrawListsOfADealtMatch)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
