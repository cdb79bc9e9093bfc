// Cost of what the renderer needs from the interface each frame and once at the start: a steady
// build of a canvas's draw list (panels of images, labels and a paragraph; it must allocate
// nothing), the whole CPU side of the interface pass on the game's own gender choice (draw lists
// of every canvas turned into vertices), and drawing icon sprites into the atlas (the start-up
// cost per sprite).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/atlas/glyph_atlas.h"
#include "engine/atlas/raster_face.h"
#include "engine/atlas/sprite_atlas.h"
#include "engine/atlas/ui_draw_list.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/gl/ui_vertices.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/support/alloc_counter.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"

namespace {

engine::RectTransform& Element(engine::Transform& parent, engine::Vector2 at,
                               engine::Vector2 size) {
  engine::SceneObject& o = engine::CreateObject("element", &parent);
  engine::RectTransform& r = o.AddComponent<engine::RectTransform>();
  r.SetAnchoredPosition(at);
  r.SetSizeDelta(size);
  return r;
}

// `range(0)` images in rows, a label on every fourth and a paragraph over them.
void BM_BuildSteadyDrawList(benchmark::State& state) {
  const auto items = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::SceneObject& canvasObject = engine::CreateObject("Canvas");
  canvasObject.AddComponent<engine::RectTransform>();
  const engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
  for (int i = 0; i < items; ++i) {
    const float x = static_cast<float>(i % 6) * 160.0f - 400.0f;
    const float y = static_cast<float>(i / 6) * 160.0f - 800.0f;
    engine::RectTransform& r = Element(canvasObject.transform(), {x, y}, {140, 140});
    r.sceneObject().AddComponent<engine::Image>().cornerRadius = 20.0f;
    if (i % 4 == 0) {
      Element(r.transform(), {0, 0}, {140, 50})
          .sceneObject()
          .AddComponent<engine::Text>("Level " + std::to_string(i))
          .SetFontSize(30);
    }
  }
  Element(canvasObject.transform(), {0, 700}, {900, 300})
      .sceneObject()
      .AddComponent<engine::Text>(
          "Match three tiles of a kind to clear them from the board before the tray at the "
          "bottom fills up with seven tiles that do not match.")
      .SetFontSize(44);
  engine::GlyphAtlas glyphs;
  engine::UIDrawList list(glyphs);
  engine::BuildUIDrawList(canvas, list);
  const std::uint64_t allocationsBefore = support::AllocationCount();
  for (auto _ : state) {
    engine::BuildUIDrawList(canvas, list);
    benchmark::DoNotOptimize(list.quads().data());
  }
  const auto allocations = static_cast<double>(support::AllocationCount() - allocationsBefore);
  state.counters["quads"] = static_cast<double>(list.size());
  state.counters["allocs_per_frame"] =
      benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
  if (allocations > 0) state.SkipWithError("a steady build allocated");
}
BENCHMARK(BM_BuildSteadyDrawList)->Arg(24)->Arg(96)->Unit(benchmark::kMicrosecond);

// Pictures from a real atlas, a page's texture standing for it.
class AtlasPictures : public engine::gl::UIQuadTextures {
 public:
  Picture SpritePicture(const engine::Sprite& sprite) override {
    const engine::SpriteAtlas::Region& region = atlas.Lookup(&sprite);
    if (!region.valid()) return {};
    return {static_cast<std::uint32_t>(region.page) + 1u, region.uv};
  }
  std::uint32_t GlyphTexture(int page) override {
    return page < 0 ? 0u : static_cast<std::uint32_t>(page) + 1u;
  }
  engine::SpriteAtlas atlas{TILETABLE_CONTENT_DIR};
};

// The game's gender choice on a 1080 x 1920 screen, settled: every frame, each canvas's draw
// list and its vertices, as the interface pass makes them before its few GL calls.
void BM_InterfaceVerticesOfTheGenderChoice(benchmark::State& state) {
  HeadlessSession session(TILETABLE_CONTENT_DIR);
  engine::Engine& engine = session.engine();
  RegisterGameScenes(session.content());
  engine.scenes().LoadNow(kFirstScene);
  for (int i = 0; i < 600; ++i) {
    engine.Tick(HeadlessGame::kFrame);
    const UIManager* ui = UIManager::Instance.get();
    if (i > 120 && ui && button_press::CanPress(ui->selectGirlButton)) break;
  }
  engine::GlyphAtlas glyphs;
  engine::UIDrawList list(glyphs);
  engine::gl::UIVertices vertices;
  AtlasPictures pictures;
  const auto frame = [&] {
    vertices.Clear();
    for (engine::Canvas* canvas : engine::InterfaceEvents().canvases()) {
      engine::BuildUIDrawList(*canvas, list);
      vertices.Add(list.quads(), canvas->scaleFactor(), pictures);
    }
  };
  frame();
  const std::uint64_t allocationsBefore = support::AllocationCount();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(vertices.vertices().data());
  }
  const auto allocations = static_cast<double>(support::AllocationCount() - allocationsBefore);
  state.counters["quads"] = static_cast<double>(vertices.quadCount());
  state.counters["draws"] = static_cast<double>(vertices.batches().size());
  state.counters["allocs_per_frame"] =
      benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
  if (allocations > 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_InterfaceVerticesOfTheGenderChoice)->Unit(benchmark::kMicrosecond);

// Icons of the bundled font on coloured tiles, at the atlas's default size.
void BM_DrawIconSprites(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::string font = "fonts/fontawesome-webfont.ttf";
  const engine::RasterFace face(std::string(TILETABLE_CONTENT_DIR) + "/" + font, 16, false);
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  for (std::uint32_t cp = 0xF000; sprites.size() < count && cp < 0xF300; ++cp) {
    if (!face.HasGlyph(cp)) continue;
    sprites.push_back(std::make_unique<engine::Sprite>(
        "icon", engine::IconImage{font, cp, engine::Color{1, 1, 1, 1},
                                  engine::Color{0.2f, 0.5f, 0.8f, 1}}));
  }
  for (auto _ : state) {
    engine::SpriteAtlas atlas(TILETABLE_CONTENT_DIR);
    for (const auto& s : sprites) benchmark::DoNotOptimize(atlas.Lookup(s.get()).page);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sprites.size()));
}
BENCHMARK(BM_DrawIconSprites)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
