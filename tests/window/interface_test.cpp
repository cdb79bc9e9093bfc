#include "engine/gl/interface_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/atlas/sprite_atlas.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/blur_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translucent_image.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/must.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/shared_window.h"

namespace {

using engine::Color;
using engine::Pixels;
using engine::Vector2;
using engine::Vector3;
using window_test::At;
using window_test::Bytes;
using window_test::CountNear;
using window_test::Describe;
using window_test::Distance;
using window_test::kHeight;
using window_test::kWidth;
using window_test::Rgb;

constexpr const char* kIconFont = "fonts/fontawesome-webfont.ttf";
constexpr std::uint32_t kLocationArrow = 0xf124;  // an arrow to the upper right: no symmetry

// How an icon's ink falls into the quadrants of its rectangle: upper left, upper right, lower
// left, lower right, as fractions of all of it.
using Quadrants = std::array<double, 4>;

Quadrants Fractions(const std::array<int, 4>& counts) {
  const double total = counts[0] + counts[1] + counts[2] + counts[3];
  Quadrants q{};
  for (std::size_t i = 0; i < 4; ++i) q[i] = total > 0 ? counts[i] / total : 0.0;
  return q;
}

// Screen pixels from the bottom left; the rectangle is [x0, x1) x [y0, y1).
Quadrants ScreenInk(const Pixels& pixels, int x0, int y0, int x1, int y1, Rgb ink) {
  std::array<int, 4> counts{};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (Distance(At(pixels, x, y), ink) > 60) continue;
      const bool upper = 2 * y >= y0 + y1;
      const bool right = 2 * x >= x0 + x1;
      ++counts[(upper ? 0u : 2u) + (right ? 1u : 0u)];
    }
  }
  return Fractions(counts);
}

// The same for the picture in its atlas page (rows from the top, premultiplied).
Quadrants AtlasInk(const engine::SpriteAtlas& atlas, const engine::SpriteAtlas::Region& region,
                   Rgb ink) {
  const engine::AtlasPage& page = atlas.pages()[static_cast<std::size_t>(region.page)];
  const engine::PixelRect& r = region.pixels;
  std::array<int, 4> counts{};
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const std::uint8_t* p = page.Row(y) + x * 4;
      if (p[3] < 250 || Distance({p[0], p[1], p[2]}, ink) > 60) continue;
      const bool upper = 2 * (y - r.y) < r.height;
      const bool right = 2 * (x - r.x) >= r.width;
      ++counts[(upper ? 0u : 2u) + (right ? 1u : 0u)];
    }
  }
  return Fractions(counts);
}

Quadrants Flipped(const Quadrants& q, bool flipX, bool flipY) {
  Quadrants out{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t upper = i < 2 ? 0 : 1;
    const std::size_t right = i % 2;
    out[((flipY ? 1 - upper : upper) * 2) + (flipX ? 1 - right : right)] = q[i];
  }
  return out;
}

double Difference(const Quadrants& a, const Quadrants& b) {
  double d = 0.0;
  for (std::size_t i = 0; i < 4; ++i) d += std::abs(a[i] - b[i]);
  return d;
}

std::string Describe(const Quadrants& q) {
  return std::to_string(q[0]) + " " + std::to_string(q[1]) + " / " + std::to_string(q[2]) + " " +
         std::to_string(q[3]);
}

// The drawn icon is the atlas's picture the right way up and the right way round: closer to it
// than to any mirror image of it.
void ExpectUpright(const Quadrants& drawn, const Quadrants& picture) {
  ASSERT_GT(Difference(picture, Flipped(picture, true, false)), 0.2) << Describe(picture);
  ASSERT_GT(Difference(picture, Flipped(picture, false, true)), 0.2) << Describe(picture);
  const double upright = Difference(drawn, picture);
  for (const auto& [x, y] : {std::pair{true, false}, {false, true}, {true, true}}) {
    EXPECT_LT(upright, 0.5 * Difference(drawn, Flipped(picture, x, y)))
        << "drawn " << Describe(drawn) << ", picture " << Describe(picture) << ", flipped x " << x
        << " y " << y;
  }
}

class InterfaceTest : public ::testing::Test {
 protected:
  static engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    return config;
  }

  void SetUp() override {
    std::string error;
    drawing = engine::InterfaceDrawing::Create(renderer(), TILETABLE_CONTENT_DIR, error);
    ASSERT_TRUE(drawing) << error;
  }

  engine::Renderer& renderer() { return *window_test::Shared().renderer; }

  Pixels Frame() {
    engine.Tick(1.0 / 60.0);
    renderer().Draw(engine, kWidth, kHeight);
    return renderer().ReadPixels();
  }

  void Save(const Pixels& pixels, const char* name) {
    std::string error;
    EXPECT_TRUE(engine::WritePng(window_test::OutputFolder() / name, pixels, error)) << error;
  }

  // A camera at the origin looking along +z at a wall: black on the left half of the screen,
  // white on the right (unlit sprites, so the colours are exact).
  engine::Camera& BlackAndWhiteWall() {
    engine::SceneObject& eye = engine::CreateObject("MainCamera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    const float height = 2.0f * 10.0f * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.f);
    const float width = height * static_cast<float>(kWidth) / static_cast<float>(kHeight);
    for (const float side : {-1.0f, 1.0f}) {
      engine::SceneObject& half = engine::CreateObject("wall");
      half.transform().SetPosition({side * width / 4.0f, 0.0f, 10.0f});
      auto& sprite = half.AddComponent<engine::SpriteRenderer>();
      sprite.sprite = &blank;
      sprite.size = {width / 2.0f, height * 1.2f};
      sprite.color = side < 0.0f ? Color{0.0f, 0.0f, 0.0f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    return camera;
  }

  engine::RectTransform& MakeCanvas() {
    engine::SceneObject& o = engine::CreateObject("Canvas");
    auto& rect = o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::Canvas>();
    return rect;
  }

  // An element over `area` of the canvas, in canvas units from its lower left (1080 x 1920 on
  // this screen: three units to a pixel).
  static engine::SceneObject& Element(engine::RectTransform& canvas, const char* name,
                                      engine::Rect area) {
    engine::SceneObject& o = engine::CreateObject(name, &canvas.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetAnchoredPosition(area.min);
    rect.SetSizeDelta(area.size());
    return o;
  }

  engine::LogCapture log;  // the blank sprite's warning
  engine::Engine engine{Config()};
  engine::Sprite blank{"blank", engine::FileImage{"none.png"}};
  std::unique_ptr<engine::InterfaceDrawing> drawing;
};

// A canvas over the black and white wall: a rounded rectangle, an icon, a line of text and a
// frosted panel across the wall's edge.
TEST_F(InterfaceTest, RectanglesIconsTextAndTheBlurShowWhereTheCanvasPutsThem) {
  engine::Camera& camera = BlackAndWhiteWall();
  auto& blur = camera.sceneObject().AddComponent<engine::BlurSource>();
  blur.downsample = 4;
  blur.radius = 24.0f;
  engine::RectTransform& canvas = MakeCanvas();

  // Pixels (30, 500) to (150, 600), corners of 20 pixels.
  const Color orange{0.9f, 0.4f, 0.1f, 1.0f};
  auto& flat = Element(canvas, "Rect", {{90, 1500}, {450, 1800}}).AddComponent<engine::Image>();
  flat.color = orange;
  flat.cornerRadius = 60.0f;

  // Pixels (200, 500) to (300, 600).
  const Color navy{0.1f, 0.1f, 0.5f, 1.0f};
  const Color green{0.3f, 0.8f, 0.4f, 1.0f};
  const engine::Sprite arrow{"arrow", engine::IconImage{kIconFont, kLocationArrow, navy, green}};
  auto& icon = Element(canvas, "Icon", {{600, 1500}, {900, 1800}}).AddComponent<engine::Image>();
  icon.sprite = &arrow;

  // Pixels (200, 367) to (350, 450), over the white half.
  const Color ink{0.7f, 0.05f, 0.05f, 1.0f};
  auto& label = Element(canvas, "Label", {{600, 1100}, {1050, 1350}}).AddComponent<engine::Text>();
  label.SetText("TTT");
  label.SetFontSize(150);
  label.color = ink;

  // Pixels (30, 100) to (330, 300), across the edge at x = 180.
  const Color tint{0.2f, 0.4f, 0.8f, 0.5f};
  engine::SceneObject& frosted = Element(canvas, "Frosted", {{90, 300}, {990, 900}});
  auto& panel = frosted.AddComponent<engine::TranslucentImage>();
  panel.color = tint;
  panel.source = blur;

  const Pixels pixels = Frame();
  Save(pixels, "interface_parts.png");
  EXPECT_TRUE(drawing->lastBlurred());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "blur"), 0u);

  // The rectangle: its colour at the centre, the wall in its rounded-off corner.
  EXPECT_LE(Distance(At(pixels, 90, 550), Bytes(orange)), 2) << Describe(At(pixels, 90, 550));
  EXPECT_LE(Distance(At(pixels, 31, 501), {0, 0, 0}), 2) << Describe(At(pixels, 31, 501));
  EXPECT_LE(Distance(At(pixels, 37, 507), Bytes(orange)), 2) << Describe(At(pixels, 37, 507));

  // The icon: its tile and its glyph, the picture the right way up and round.
  EXPECT_GT(CountNear(pixels, 200, 500, 300, 600, Bytes(green), 24), 2000);
  const engine::SpriteAtlas::Region& region = drawing->sprites().Lookup(&arrow);
  ASSERT_TRUE(region.valid());
  ExpectUpright(ScreenInk(pixels, 200, 500, 300, 600, Bytes(navy)),
                AtlasInk(drawing->sprites(), region, Bytes(navy)));

  // The text: ink and the white between the letters, the bars of the T's on top.
  const Rgb red = Bytes(ink);
  EXPECT_GT(CountNear(pixels, 200, 367, 350, 450, red, 40), 300);
  EXPECT_GT(CountNear(pixels, 200, 367, 350, 450, {255, 255, 255}, 10), 3000);
  int top = -1;
  int bottom = -1;
  for (int y = 367; y < 450; ++y) {
    if (CountNear(pixels, 200, y, 350, y + 1, red, 40) == 0) continue;
    if (bottom < 0) bottom = y;
    top = y;
  }
  ASSERT_GT(top - bottom, 20);
  const int third = (top - bottom) / 3;
  EXPECT_GT(CountNear(pixels, 200, top - third, 350, top + 1, red, 40),
            2 * CountNear(pixels, 200, bottom, 350, bottom + third, red, 40));

  // The frosted panel: far from the edge, the wall under the tint by its alpha; near it, the
  // blur has brought black over the white, which the sharp wall would not show.
  const auto mix = [&](float wall) {
    return Bytes({wall * (1.0f - tint.a) + tint.r * tint.a,
                  wall * (1.0f - tint.a) + tint.g * tint.a,
                  wall * (1.0f - tint.a) + tint.b * tint.a, 1.0f});
  };
  EXPECT_LE(Distance(At(pixels, 310, 200), mix(1.0f)), 4) << Describe(At(pixels, 310, 200));
  EXPECT_LE(Distance(At(pixels, 50, 200), mix(0.0f)), 4) << Describe(At(pixels, 50, 200));
  const Rgb nearEdge = At(pixels, 183, 200);
  EXPECT_LT(nearEdge.r, mix(1.0f).r - 20) << Describe(nearEdge);
  EXPECT_GT(nearEdge.r, mix(0.0f).r + 20) << Describe(nearEdge);
  // Still the tint's colour cast: blue over red as the tint is.
  EXPECT_GT(nearEdge.b, nearEdge.r + 40) << Describe(nearEdge);
  // Outside the panel the wall is sharp.
  EXPECT_LE(Distance(At(pixels, 183, 330), {255, 255, 255}), 2) << Describe(At(pixels, 183, 330));

  // Without a translucent image on the screen, nothing is blurred.
  frosted.SetActive(false);
  const Pixels plain = Frame();
  EXPECT_FALSE(drawing->lastBlurred());
  EXPECT_LE(Distance(At(plain, 183, 200), {255, 255, 255}), 2) << Describe(At(plain, 183, 200));
}

TEST_F(InterfaceTest, CanvasesDrawBySortOrderInAFewDrawsAndASteadyFrameAllocatesNothing) {
  BlackAndWhiteWall();
  engine::RectTransform& lower = MakeCanvas();
  engine::RectTransform& upper = MakeCanvas();
  const Color red{0.9f, 0.1f, 0.1f, 1.0f};
  const Color blue{0.1f, 0.1f, 0.9f, 1.0f};
  // Made first but sorted above the other.
  support::Must(lower.GetComponent<engine::Canvas>()).sortOrder = 2;
  Element(lower, "Top", {{300, 900}, {600, 1200}}).AddComponent<engine::Image>().color = blue;
  Element(upper, "Under", {{150, 750}, {750, 1350}}).AddComponent<engine::Image>().color = red;
  const engine::Sprite arrow{"arrow", engine::IconImage{kIconFont, kLocationArrow, red, blue}};
  for (int i = 0; i < 20; ++i) {
    const float x = 60.0f * static_cast<float>(i % 10);
    const float y = 100.0f + 200.0f * static_cast<float>(i / 10);
    auto& icon = Element(upper, "Icon", {{x, y}, {x + 50, y + 50}}).AddComponent<engine::Image>();
    icon.sprite = &arrow;
    auto& text =
        Element(upper, "Text", {{x, y + 60}, {x + 60, y + 120}}).AddComponent<engine::Text>();
    text.SetText(std::to_string(i));
    text.SetFontSize(40);
  }

  const Pixels pixels = Frame();
  EXPECT_LE(Distance(At(pixels, 150, 350), Bytes(blue)), 2) << Describe(At(pixels, 150, 350));
  EXPECT_LE(Distance(At(pixels, 60, 260), Bytes(red)), 2) << Describe(At(pixels, 60, 260));
  // Two rectangles, the icons and the 30 digits: on one sprite page and one glyph page, they
  // need no more than a draw or two.
  EXPECT_EQ(drawing->lastQuadCount(), 2u + 20u + 30u);
  EXPECT_LE(drawing->lastDrawCount(), 2u);

  for (int i = 0; i < 3; ++i) Frame();
  const std::uint64_t before = support::AllocationCount();
  for (int i = 0; i < 5; ++i) renderer().Draw(engine, kWidth, kHeight);
  EXPECT_EQ(support::AllocationCount() - before, 0u);
}

// Sprites in the world come from the same atlas: the right way up, and premultiplied edges
// blended as such, so a white glyph on white leaves no dark fringe.
TEST_F(InterfaceTest, WorldSpritesShowTheirPicturesUprightWithCleanEdges) {
  engine::SceneObject& eye = engine::CreateObject("MainCamera");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.backgroundColor = {1.0f, 1.0f, 1.0f, 1.0f};
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  const Color clear{0.0f, 0.0f, 0.0f, 0.0f};
  const Color navy{0.1f, 0.1f, 0.5f, 1.0f};
  const engine::Sprite whiteGlyph{"white",
                                  engine::IconImage{kIconFont, kLocationArrow, white, clear}};
  const engine::Sprite navyGlyph{"navy", engine::IconImage{kIconFont, kLocationArrow, navy, white}};
  const auto place = [&](const engine::Sprite& sprite, Vector3 at) {
    engine::SceneObject& o = engine::CreateObject("sprite");
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = &sprite;
    r.size = {2.0f, 2.0f};
  };
  place(whiteGlyph, {0.0f, 2.0f, 8.0f});
  place(navyGlyph, {0.0f, -2.0f, 8.0f});

  const Pixels pixels = Frame();
  Save(pixels, "world_sprites.png");
  const auto box = [&](Vector3 centre) {
    const Vector3 low = camera.WorldToScreenPoint(centre - Vector3{1.0f, 1.0f, 0.0f});
    const Vector3 high = camera.WorldToScreenPoint(centre + Vector3{1.0f, 1.0f, 0.0f});
    return std::array<int, 4>{static_cast<int>(std::min(low.x, high.x)) + 1,
                              static_cast<int>(std::min(low.y, high.y)) + 1,
                              static_cast<int>(std::max(low.x, high.x)),
                              static_cast<int>(std::max(low.y, high.y))};
  };
  const auto w = box({0.0f, 2.0f, 8.0f});
  // Every pixel of the white glyph's quad stays white: no edge is darkened twice by its alpha.
  const int area = (w[2] - w[0]) * (w[3] - w[1]);
  ASSERT_GT(area, 1000);
  EXPECT_EQ(CountNear(pixels, w[0], w[1], w[2], w[3], {255, 255, 255}, 3), area);

  const auto n = box({0.0f, -2.0f, 8.0f});
  const engine::SpriteAtlas::Region& region = drawing->sprites().Lookup(&navyGlyph);
  ASSERT_TRUE(region.valid());
  ExpectUpright(ScreenInk(pixels, n[0], n[1], n[2], n[3], Bytes(navy)),
                AtlasInk(drawing->sprites(), region, Bytes(navy)));
}

// A tile's face picture lies on its top, its top towards the tile's +z: seen from above with
// +z up the screen, it is upright.
TEST_F(InterfaceTest, ATopSpriteIsUprightSeenFromAboveWithItsTopUpTheScreen) {
  engine::SceneObject& eye = engine::CreateObject("MainCamera");
  eye.transform().SetPosition({0.0f, 8.0f, 0.0f});
  eye.transform().SetRotation(engine::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f}));  // +z to -y
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.backgroundColor = {0.2f, 0.2f, 0.2f, 1.0f};
  const Color navy{0.1f, 0.1f, 0.5f, 1.0f};
  const engine::Sprite face{
      "face", engine::IconImage{kIconFont, kLocationArrow, navy, {1.0f, 1.0f, 1.0f, 1.0f}}};
  engine::SceneObject& tile = engine::CreateObject("tile");
  tile.transform().SetLocalScale({3.0f, 0.5f, 3.0f});
  auto& shape = tile.AddComponent<engine::MeshRenderer>();
  shape.shape = engine::MeshShape::Box;
  shape.color = {0.9f, 0.9f, 0.9f, 1.0f};
  shape.topSprite = &face;

  const Pixels pixels = Frame();
  Save(pixels, "top_sprite.png");
  const Vector3 low = camera.WorldToScreenPoint({-1.5f, 0.25f, -1.5f});
  const Vector3 high = camera.WorldToScreenPoint({1.5f, 0.25f, 1.5f});
  ASSERT_LT(low.y, high.y);  // +z is up the screen
  // The top is lit nearly full white from above, so the navy stays near its own colour.
  const engine::SpriteAtlas::Region& region = drawing->sprites().Lookup(&face);
  ASSERT_TRUE(region.valid());
  ExpectUpright(
      ScreenInk(pixels, static_cast<int>(std::min(low.x, high.x)) + 1, static_cast<int>(low.y) + 1,
                static_cast<int>(std::max(low.x, high.x)), static_cast<int>(high.y), Bytes(navy)),
      AtlasInk(drawing->sprites(), region, Bytes(navy)));
}

}  // namespace
