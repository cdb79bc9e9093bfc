// Cost of an interface frame in which nothing moves: a canvas with an open panel of images, its
// slide over, every rectangle read each frame as the renderer does. Such a frame must do no
// layout work and make no allocation; both are reported per frame, beside the time per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_panel.h"
#include "tests/support/alloc_counter.h"

namespace {

// Builds a canvas holding one panel and a stack of images, opens the panel and ticks the engine
// until the slide should be over. Each timed iteration is then one tick followed by a read of
// every collected rectangle. The layout and allocation counts are taken after one untimed read, so
// set-up work stays out of the differences.
constexpr double kFrame = 1.0 / 60.0;

void BM_IdleFrameWithAnOpenPanel(benchmark::State& state) {
  const auto items = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::SceneObject& canvas = engine::CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& panelObject = engine::CreateObject("Panel", &canvas.transform());
  std::vector<const engine::RectTransform*> rects;
  engine::RectTransform& panelRect = panelObject.AddComponent<engine::RectTransform>();
  panelRect.Stretch();
  rects.push_back(&panelRect);
  UIPanel& panel = panelObject.AddComponent<UIPanel>();
  panel.showMovementDirection = {UIPanel::Direction::Up, UIPanel::Direction::Down};
  panel.hideDirection = UIPanel::Direction::Up;
  for (int i = 0; i < items; ++i) {
    engine::SceneObject& item = engine::CreateObject("Item", &panelObject.transform());
    engine::RectTransform& r = item.AddComponent<engine::RectTransform>();
    // Each item gets an equal band of the panel's height and fills four fifths of it: with 12
    // items, item 3 spans 0.25 to about 0.317, and item 4 starts at about 0.333.
    const float y = static_cast<float>(i) / static_cast<float>(items);
    r.SetAnchors({0.1f, y}, {0.9f, y + 0.8f / static_cast<float>(items)});
    item.AddComponent<engine::Image>();
    rects.push_back(&r);
  }
  panel.TogglePanel(0.0f, false);
  panel.ShowPanel();
  // The cast drops any part frame, so two are added: 0.51 s is 30.6 frames, cut to 30, giving 32
  // ticks.
  const int slideFrames =
      static_cast<int>(static_cast<double>(panel.TransitionTime()) / kFrame) + 2;
  for (int i = 0; i < slideFrames; ++i) engine.Tick(kFrame);
  // Returning before the timed loop keeps a closed or still moving panel from being measured as
  // idle.
  if (!panel.isOpen || !panelObject.activeSelf() ||
      panelRect.anchorMin() != engine::Vector2{0.0f, 0.0f}) {
    state.SkipWithError("the panel did not slide in");
    return;
  }

  // The sum gives the reads a result that DoNotOptimize can keep alive.
  auto draw = [&rects] {
    float sum = 0.0f;
    for (const engine::RectTransform* r : rects) sum += r->worldRect().min.y;
    return sum;
  };
  benchmark::DoNotOptimize(draw());
  const std::uint64_t layoutsBefore = engine::RectTransform::layoutCount();
  const std::uint64_t allocationsBefore = support::AllocationCount();
  for (auto _ : state) {
    engine.Tick(kFrame);
    benchmark::DoNotOptimize(draw());
  }
  const auto layouts = static_cast<double>(engine::RectTransform::layoutCount() - layoutsBefore);
  const auto allocations = static_cast<double>(support::AllocationCount() - allocationsBefore);
  state.counters["layouts_per_frame"] =
      benchmark::Counter(layouts, benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
  // The totals are tested, not the averages, so a single layout in a thousand frames still fails
  // the run.
  if (layouts > 0) state.SkipWithError("an idle frame redid the layout");
  if (allocations > 0) state.SkipWithError("an idle frame allocated");
}
BENCHMARK(BM_IdleFrameWithAnOpenPanel)->Arg(12);

}  // namespace
