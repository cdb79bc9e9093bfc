#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/alloc_counter.h"
#include "tests/window/shared_window.h"

namespace {

using engine::Color;
using engine::MeshRenderer;
using engine::MeshShape;
using engine::Pixels;
using engine::Vector3;
using window_test::kHeight;
using window_test::kWidth;

struct Rgb {
  int r, g, b;
};

// The pixel under a screen point in the engine's convention (pixels from the bottom left).
Rgb At(const Pixels& pixels, engine::Vector2 screen) {
  const int x = static_cast<int>(screen.x);
  const int y = pixels.height - 1 - static_cast<int>(screen.y);
  const auto i = static_cast<std::size_t>((y * pixels.width + x) * 4);
  return {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
}

std::string Describe(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

int Byte(float channel) {
  return static_cast<int>(channel * 255.0f + 0.5f);
}

class RendererTest : public ::testing::Test {
 protected:
  static engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    return config;
  }

  engine::Renderer& renderer() { return *window_test::Shared().renderer; }

  Pixels Frame() {
    renderer().Draw(engine, kWidth, kHeight);
    return renderer().ReadPixels();
  }

  engine::Camera& MakeCamera(Vector3 at, Vector3 lookAt, const char* name = "MainCamera") {
    engine::SceneObject& o = engine::CreateObject(name);
    o.transform().SetPosition(at);
    o.transform().LookAt(lookAt);
    auto& camera = o.AddComponent<engine::Camera>();
    camera.backgroundColor = background;
    return camera;
  }

  MeshRenderer& Mesh(MeshShape shape, Color color, Vector3 at, Vector3 scale = {1, 1, 1}) {
    engine::SceneObject& o = engine::CreateObject("mesh");
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.color = color;
    return r;
  }

  engine::SpriteRenderer& Picture(Color color, Vector3 at, Vector3 scale = {1, 1, 1}) {
    engine::SceneObject& o = engine::CreateObject("sprite");
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = &blank;
    r.color = color;
    return r;
  }

  // A camera above and behind, looking at a red box on a grey floor.
  engine::Camera& BoxOnFloor() {
    engine::Camera& camera = MakeCamera({0.0f, 3.0f, -5.0f}, {0.0f, 0.5f, 0.0f});
    Mesh(MeshShape::Quad, {0.5f, 0.5f, 0.5f, 1.0f}, {0, 0, 0}, {6, 1, 6});
    box = &Mesh(MeshShape::Box, {0.9f, 0.1f, 0.1f, 1.0f}, {0.0f, 0.5f, 0.0f});
    return camera;
  }

  const Color background{0.1f, 0.2f, 0.4f, 1.0f};
  engine::Sprite blank{"blank", engine::FileImage{"none.png"}};
  MeshRenderer* box = nullptr;
  engine::LogCapture log;
  engine::Engine engine{Config()};
};

TEST_F(RendererTest, ARedBoxStandsOnAGreyFloorUnderTheClearColour) {
  const engine::Camera& camera = BoxOnFloor();
  const Pixels pixels = Frame();
  ASSERT_EQ(pixels.width, kWidth);
  ASSERT_EQ(pixels.height, kHeight);
  std::string error;
  const auto file = window_test::OutputFolder() / "red_box_on_grey_floor.png";
  EXPECT_TRUE(engine::WritePng(file, pixels, error)) << error;

  const Rgb red = At(pixels, camera.WorldToScreenPoint({0.0f, 0.5f, 0.0f}));
  EXPECT_GT(red.r, 120) << Describe(red);
  EXPECT_GT(red.r, 3 * red.g) << Describe(red);
  EXPECT_GT(red.r, 3 * red.b) << Describe(red);

  const Rgb floor = At(pixels, camera.WorldToScreenPoint({-2.0f, 0.0f, -1.0f}));
  EXPECT_GT(floor.r, 60) << Describe(floor);
  EXPECT_NEAR(floor.r, floor.g, 12) << Describe(floor);
  EXPECT_NEAR(floor.g, floor.b, 16) << Describe(floor);

  const Rgb corner = At(pixels, {0.0f, static_cast<float>(kHeight - 1)});
  EXPECT_NEAR(corner.r, Byte(background.r), 1) << Describe(corner);
  EXPECT_NEAR(corner.g, Byte(background.g), 1) << Describe(corner);
  EXPECT_NEAR(corner.b, Byte(background.b), 1) << Describe(corner);
}

// Reads what the frame holds when it runs.
class Snapshot : public engine::RenderPass {
 public:
  Snapshot(engine::Renderer& renderer, std::vector<std::string>& order, std::string name)
      : renderer_(renderer), order_(order), name_(std::move(name)) {}
  void Draw(engine::Engine&, int width, int height) override {
    order_.push_back(name_ + " " + std::to_string(width) + "x" + std::to_string(height));
    pixels = renderer_.ReadPixels();
  }
  Pixels pixels;

 private:
  engine::Renderer& renderer_;
  std::vector<std::string>& order_;
  std::string name_;
};

TEST_F(RendererTest, CamerasDrawByDepthWithTheirLayersAndPassesRunBetweenThem) {
  constexpr int kHighlight = 9;
  engine::Camera& main = BoxOnFloor();
  main.cullingMask = ~(engine::LayerMask{1} << kHighlight);
  engine::Camera& highlight = MakeCamera({0.0f, 3.0f, -5.0f}, {0.0f, 0.5f, 0.0f}, "Highlight");
  highlight.depth = 1;
  highlight.clearDepthOnly = true;
  highlight.cullingMask = engine::LayerMask{1} << kHighlight;
  // The main camera comes on last, so only its depth puts it first.
  main.SetEnabled(false);
  main.SetEnabled(true);
  // A large green box on the highlight layer, behind the red one: only the highlight camera
  // draws it, over everything the main camera drew.
  Mesh(MeshShape::Box, {0.1f, 0.9f, 0.1f, 1.0f}, {0.0f, 0.5f, 1.5f}, {2, 2, 2})
      .sceneObject()
      .SetLayer(kHighlight);

  std::vector<std::string> order;
  Snapshot between(renderer(), order, "between");
  Snapshot after(renderer(), order, "after");
  renderer().AddPass(1, after);
  renderer().AddPass(0, between);
  const Pixels final = Frame();
  renderer().RemovePass(after);
  renderer().RemovePass(between);
  std::string error;
  EXPECT_TRUE(
      engine::WritePng(window_test::OutputFolder() / "highlight_over_main.png", final, error))
      << error;

  EXPECT_EQ(order, (std::vector<std::string>{"between 360x640", "after 360x640"}));
  const engine::Vector2 spot(main.WorldToScreenPoint({0.0f, 0.5f, 0.0f}));
  const Rgb before = At(between.pixels, spot);
  const Rgb last = At(final, spot);
  EXPECT_GT(before.r, 3 * before.g) << "the main camera's red box: " << Describe(before);
  EXPECT_GT(last.g, 3 * last.r) << "the highlighted green box: " << Describe(last);
  EXPECT_EQ(Describe(At(after.pixels, spot)), Describe(last));
  // Where the highlight camera drew nothing, the main camera's picture stays.
  const engine::Vector2 floorSpot(main.WorldToScreenPoint({-2.0f, 0.0f, -1.0f}));
  EXPECT_EQ(Describe(At(final, floorSpot)), Describe(At(between.pixels, floorSpot)));
}

TEST_F(RendererTest, SeeThroughDrawsMixFromTheFarthestToTheNearest) {
  MakeCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
  // The nearer one is made first, so only sorting puts the far one under it.
  Picture({0.0f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 0.0f});
  Picture({1.0f, 0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, {3, 3, 1});
  const Rgb mixed = At(Frame(), {kWidth / 2.0f, kHeight / 2.0f});
  // Blue over (red over the background); the other way round red would come out on top.
  EXPECT_NEAR(mixed.r, Byte(0.25f + 0.25f * background.r), 3) << Describe(mixed);
  EXPECT_NEAR(mixed.b, Byte(0.5f + 0.25f * background.b), 3) << Describe(mixed);
}

TEST_F(RendererTest, AMirroredBoxShowsItsOutsideLikeItsTwin) {
  const engine::Camera& camera = BoxOnFloor();
  const engine::Vector2 top(camera.WorldToScreenPoint({0.1f, 1.0f, -0.2f}));
  const engine::Vector2 front(camera.WorldToScreenPoint({0.1f, 0.3f, -0.5f}));
  const Pixels plain = Frame();
  box->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  const Pixels mirrored = Frame();
  EXPECT_EQ(Describe(At(mirrored, top)), Describe(At(plain, top)));
  EXPECT_EQ(Describe(At(mirrored, front)), Describe(At(plain, front)));
  // The two faces are lit differently, so a box shown inside out would not match.
  EXPECT_NE(Describe(At(plain, top)), Describe(At(plain, front)));
}

TEST_F(RendererTest, EveryShapeShowsInItsColour) {
  const engine::Camera& camera = MakeCamera({0.0f, 4.0f, -6.0f}, {0.0f, 0.3f, 0.0f});
  Mesh(MeshShape::Quad, {0.8f, 0.8f, 0.75f, 1.0f}, {0, 0, 0}, {8, 1, 10});
  const struct {
    MeshShape shape;
    Vector3 at;
    Vector3 scale;
  } shapes[] = {
      {MeshShape::Box, {-1.2f, 0.4f, -1.5f}, {0.8f, 0.8f, 0.8f}},
      {MeshShape::RoundedBox, {0.0f, 0.15f, -1.5f}, {0.9f, 0.3f, 1.2f}},
      {MeshShape::Sphere, {1.2f, 0.4f, -1.5f}, {0.8f, 0.8f, 0.8f}},
      {MeshShape::Capsule, {-1.2f, 0.7f, 0.5f}, {0.6f, 1.4f, 0.6f}},
      {MeshShape::Cylinder, {0.0f, 0.4f, 0.5f}, {0.8f, 0.8f, 0.8f}},
      {MeshShape::Arrow, {1.2f, 0.1f, 0.5f}, {0.8f, 0.2f, 1.0f}},
  };
  const Color colors[] = {{0.9f, 0.3f, 0.2f, 1.0f}, {0.2f, 0.6f, 0.9f, 1.0f},
                          {0.3f, 0.8f, 0.3f, 1.0f}, {0.9f, 0.7f, 0.2f, 1.0f},
                          {0.7f, 0.3f, 0.8f, 1.0f}, {0.95f, 0.85f, 0.2f, 1.0f}};
  for (std::size_t i = 0; i < std::size(shapes); ++i) {
    MeshRenderer& r = Mesh(shapes[i].shape, colors[i], shapes[i].at, shapes[i].scale);
    r.roundness = 0.3f;
    if (shapes[i].shape == MeshShape::RoundedBox) r.topSprite = &blank;
  }
  const Pixels pixels = Frame();
  std::string error;
  EXPECT_TRUE(engine::WritePng(window_test::OutputFolder() / "every_shape.png", pixels, error))
      << error;
  for (std::size_t i = 0; i < std::size(shapes); ++i) {
    if (shapes[i].shape == MeshShape::RoundedBox) continue;  // its top is the white sprite
    const Rgb seen = At(pixels, camera.WorldToScreenPoint(shapes[i].at));
    // Lit, so brighter or darker, but the same hue: the strongest channel stays the strongest.
    const float channels[] = {colors[i].r, colors[i].g, colors[i].b};
    const int values[] = {seen.r, seen.g, seen.b};
    const auto strongest = std::max_element(channels, channels + 3) - channels;
    EXPECT_EQ(std::max_element(values, values + 3) - values, strongest)
        << i << ": " << Describe(seen);
  }
  const Rgb sprite = At(pixels, camera.WorldToScreenPoint({0.0f, 0.3f, -1.5f}));
  EXPECT_GT(std::min({sprite.r, sprite.g, sprite.b}), 150) << Describe(sprite);
}

engine::ParticleSystem& Sparks(Vector3 at, int count) {
  engine::SceneObject& o = engine::CreateObject("sparks");
  o.transform().SetPosition(at);
  auto& system = o.AddComponent<engine::ParticleSystem>();
  system.playOnAwake = false;
  system.rateOverTime = 0.0f;
  system.bursts = {{0.0f, count}};
  system.startSpeed = 1.0f;
  system.shape = engine::EmitterShape::Sphere;
  system.startSize = 0.3f;
  system.startColor = {0.1f, 1.0f, 0.2f, 1.0f};
  system.useAutoRandomSeed = false;
  system.Simulate(0.3f);
  return system;
}

TEST_F(RendererTest, ParticlesShowAsQuadsInTheirColour) {
  MakeCamera({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
  Sparks({0.0f, 0.0f, 0.0f}, 30);
  const Pixels pixels = Frame();
  int green = 0;
  for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
    green += pixels.rgba[i + 1] > 200 && pixels.rgba[i] < 60 ? 1 : 0;
  }
  // 30 quads of 0.3 units at 5 units: each some 27 pixels across, overlapping in places.
  EXPECT_GT(green, 30 * 200);
}

TEST_F(RendererTest, ASteadyFrameAllocatesNothing) {
  BoxOnFloor();
  for (int i = 0; i < 20; ++i) {
    const float x = static_cast<float>(i % 5) - 2.0f;
    Mesh(i % 2 ? MeshShape::RoundedBox : MeshShape::Capsule, {0.3f, 0.6f, 0.9f, i % 3 ? 1 : 0.5f},
         {x, 0.3f, static_cast<float>(i / 5)}, {0.5f, 0.5f, 0.5f})
        .topSprite = &blank;
    Picture({1, 1, 1, 0.8f}, {x, 1.5f, static_cast<float>(i / 5)}, {0.3f, 0.3f, 1});
  }
  Sparks({0.0f, 1.0f, 0.0f}, 40);
  for (int i = 0; i < 5; ++i) Frame();
  const std::uint64_t before = support::AllocationCount();
  for (int i = 0; i < 5; ++i) renderer().Draw(engine, kWidth, kHeight);
  EXPECT_EQ(support::AllocationCount() - before, 0u);
}

}  // namespace

namespace {

// Premultiplied RGBA of a picture's pixel, rows from the top.
std::array<int, 4> Rgba(const Pixels& p, int x, int y) {
  const auto i = static_cast<std::size_t>((y * p.width + x) * 4);
  return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

TEST_F(RendererTest, AnOffscreenDrawShowsItsCamerasLayersOnAClearGroundAndLeavesTheScreenAlone) {
  BoxOnFloor();
  const Pixels screen = Frame();
  const engine::FrameStats drawn = renderer().lastFrame();
  constexpr int kLayer = 5;
  box->sceneObject().SetLayer(kLayer);
  engine::Camera& lens = MakeCamera({0.0f, 2.0f, -3.0f}, {0.0f, 0.5f, 0.0f}, "Lens");
  lens.cullingMask = engine::LayerMask{1} << kLayer;
  lens.backgroundColor = {0.2f, 0.4f, 0.6f, 0.0f};
  lens.SetEnabled(false);

  const Pixels picture = renderer().DrawOffscreen(engine, lens, 64, 48);
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 48);
  const auto middle = Rgba(picture, 32, 24);
  EXPECT_EQ(middle[3], 255) << "the box is opaque";
  EXPECT_GT(middle[0], 3 * middle[1]) << "and red";
  // The floor is on another layer, so around the box is the clear ground.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 47}, std::pair{0, 47}}) {
    EXPECT_EQ(Rgba(picture, x, y), (std::array<int, 4>{0, 0, 0, 0})) << x << "," << y;
  }
  // The screen's frame is as the last Draw left it.
  EXPECT_EQ(renderer().lastFrame().instances, drawn.instances);
  EXPECT_TRUE(renderer().ReadPixels().rgba == screen.rgba);

  EXPECT_TRUE(renderer().DrawOffscreen(engine, lens, 0, 48).rgba.empty());
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().text.find("cannot draw offscreen"), std::string::npos);
}

}  // namespace
