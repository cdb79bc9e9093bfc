// Cost of setting interface text: a paragraph and a short label laid out at one size and with
// best fit, on a font whose sizes are open already and on a fresh one, and reading a text that
// has not changed (a frame's cost for every text on screen: it must not lay out or allocate).
#include <benchmark/benchmark.h>

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr std::string_view kParagraph =
    "Match three tiles of a kind to clear them from the board before the tray at the bottom "
    "fills up with seven tiles that do not match. Every cleared level brings new tiles, and "
    "the stars you earn open the next part of the map.";
constexpr engine::Vector2 kBox{600, 400};

engine::TextSettings Settings(bool bestFit) {
  engine::TextSettings s;
  s.fontSize = 36;
  s.bestFit = bestFit;
  s.minSize = 12;
  s.maxSize = 90;
  return s;
}

void BM_LayOutParagraph(benchmark::State& state) {
  const engine::TextSettings settings = Settings(state.range(0) != 0);
  engine::TextLayout layout;
  engine::LayOutText(engine::DefaultFont(), kParagraph, settings, kBox, layout);
  for (auto _ : state) {
    engine::LayOutText(engine::DefaultFont(), kParagraph, settings, kBox, layout);
    benchmark::DoNotOptimize(layout.fontSize);
  }
  state.counters["lines"] = static_cast<double>(layout.lines.size());
  state.counters["size"] = layout.fontSize;
}
BENCHMARK(BM_LayOutParagraph)->ArgName("bestFit")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A counter's label, set again after every move.
void BM_LayOutLabel(benchmark::State& state) {
  engine::TextSettings settings = Settings(state.range(0) != 0);
  settings.horizontal = engine::HorizontalAlignment::Center;
  engine::TextLayout layout;
  engine::LayOutText(engine::DefaultFont(), "Moves: 23", settings, {300, 80}, layout);
  for (auto _ : state) {
    engine::LayOutText(engine::DefaultFont(), "Moves: 23", settings, {300, 80}, layout);
    benchmark::DoNotOptimize(layout.fontSize);
  }
  state.counters["size"] = layout.fontSize;
}
BENCHMARK(BM_LayOutLabel)->ArgName("bestFit")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first layout of a font: opening its sizes and loading its glyphs.
void BM_LayOutParagraphOnAFreshFont(benchmark::State& state) {
  const engine::TextSettings settings = Settings(state.range(0) != 0);
  const std::string path = engine::FindTextFontFile();
  engine::TextLayout layout;
  for (auto _ : state) {
    const engine::Font font(path);
    engine::LayOutText(font, kParagraph, settings, kBox, layout);
    benchmark::DoNotOptimize(layout.fontSize);
  }
}
BENCHMARK(BM_LayOutParagraphOnAFreshFont)
    ->ArgName("bestFit")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_ReadUnchangedText(benchmark::State& state) {
  engine::Engine engine;
  engine::SceneObject& canvas = engine::CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& o = engine::CreateObject("text", &canvas.transform());
  o.AddComponent<engine::RectTransform>().SetSizeDelta(kBox);
  engine::Text& text = o.AddComponent<engine::Text>(kParagraph);
  text.SetBestFit(12, 90);
  benchmark::DoNotOptimize(text.lines().data());
  const std::uint64_t layouts = engine::Text::layoutCount();
  const std::uint64_t before = support::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(text.lines().data());
  if (support::AllocationCount() != before || engine::Text::layoutCount() != layouts) {
    state.SkipWithError("reading an unchanged text laid it out or allocated");
  }
}
BENCHMARK(BM_ReadUnchangedText);

}  // namespace
