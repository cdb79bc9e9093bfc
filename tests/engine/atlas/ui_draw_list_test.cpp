/*
 * Builds small UI trees on a test canvas, turns them into a draw list and compares the quads with
 * rectangles worked out by hand. A test places its elements through the fixture, calls Build, and
 * picks out one component's quads by its address. The list draws text through the fixture's glyph
 * atlas, so that atlas's scale and version also show whether glyphs were drawn again. Each Build
 * refills the same list, so a test that compares two builds copies what it needs from the first.
 * Coordinates are canvas units with y growing upwards.
 */
#include "engine/atlas/ui_draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/atlas/glyph_atlas.h"
#include "engine/atlas/raster_face.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/blur_source.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/translucent_image.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::Text;
using engine::UIQuad;
using engine::UIQuadKind;
using engine::Vector2;

// In canvas units, for positions that follow from plain arithmetic. Checks that depend on glyph
// rasters use wider tolerances, because whole pixels round them.
constexpr float kTolerance = 1e-3f;

class UIDrawListTest : public ui_test::UiTest {
 protected:
  // Made on first use, so a test that calls SetScreenSize beforehand gets a canvas created for
  // that screen. Later calls return the same one.
  RectTransform& Canvas() {
    if (!canvas_) canvas_ = &MakeCanvas();
    return *canvas_;
  }
  const engine::Canvas& CanvasComponent() {
    return support::Must(Canvas().GetComponent<engine::Canvas>());
  }
  // The span views the list itself, which the next Build fills again; take a copy, as QuadsOf
  // does, of whatever must outlast it.
  std::span<const UIQuad> Build() {
    engine::BuildUIDrawList(CanvasComponent(), list);
    return list.quads();
  }
  // Box supplies a placed object with an Image, and the text joins it on that object. Only the
  // Image component is disabled: making the whole object inactive would silence the text as well.
  Text& MakeText(RectTransform& parent, Rect area, std::string_view s, int size) {
    Image& box = Box(parent, "text", area);
    engine::SceneObject& o = box.sceneObject();
    box.SetEnabled(false);  // only the text draws
    Text& text = o.AddComponent<Text>(s);
    text.SetFontSize(size);
    return text;
  }
  // The quads the component drew, in order.
  std::vector<UIQuad> QuadsOf(const engine::Component& c) const {
    std::vector<UIQuad> out;
    for (const UIQuad& q : list.quads()) {
      // Compared by component, not by object, so a text and the image beside it on one object are
      // told apart.
      if (q.element == &c) out.push_back(q);
    }
    return out;
  }

  // Has to precede the list, which draws through it and so must be constructed later and destroyed
  // earlier. The scale of 1 is only a start: a build brings it to the canvas's scale factor.
  engine::GlyphAtlas glyphs{1.0f, 512};
  engine::UIDrawList list{glyphs};

 private:
  RectTransform* canvas_ = nullptr;
};

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
  EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
  EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
  EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

// Starts inside out, so the first quad sets both corners; with no quads the inverted rectangle
// comes back. It uses the unturned rectangles and ignores any rotation.
Rect Bounds(const std::vector<UIQuad>& quads) {
  Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const UIQuad& q : quads) {
    r.min = glm::min(r.min, q.rect.min);
    r.max = glm::max(r.max, q.rect.max);
  }
  return r;
}

// The first and one-past-last columns with ink.
std::pair<int, int> InkColumns(const engine::Coverage& c) {
  // A raster without ink returns {width, 0}, with first beyond last.
  int first = c.width;
  int last = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (c.alpha[static_cast<std::size_t>(y * c.width + x)] == 0) continue;
      first = std::min(first, x);
      last = std::max(last, x + 1);
    }
  }
  return {first, last};
}

// At twice the reference resolution, where a canvas unit is two pixels, the glyphs of a
// centred line sit where the font library puts them when it sets the whole line at once.
TEST_F(UIDrawListTest, ACentredLineIsDrawnWhereTheFontSetsItAndAsWideAsTheLayoutMeasured) {
  engine.SetScreenSize(2160, 3840);
  const float scale = 2.0f;
  const Rect area{{100.0f, 300.0f}, {800.0f, 500.0f}};
  const std::string line = "AVATAR tray, wavy";
  Text& text = MakeText(Canvas(), area, line, 60);
  text.SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
  Build();
  ASSERT_FLOAT_EQ(CanvasComponent().scaleFactor(), scale);
  EXPECT_FLOAT_EQ(glyphs.scale(), scale);

  const std::vector<UIQuad> quads = QuadsOf(text);
  ASSERT_EQ(quads.size(), line.size() - 2) << "two spaces draw nothing";
  for (const UIQuad& q : quads) EXPECT_EQ(q.kind, UIQuadKind::Glyph);
  const Rect ink = Bounds(quads);
  EXPECT_GE(ink.min.x, area.min.x);
  EXPECT_LE(ink.max.x, area.max.x);
  EXPECT_GE(ink.min.y, area.min.y);
  EXPECT_LE(ink.max.y, area.max.y);

  // The line as the library draws it whole, at the same pixels, laid over the layout's line box.
  const engine::TextLine& laid = text.lines()[0];
  // The same font file at the pixel size the atlas uses for 60 units, so both rasters are of the
  // same letters at the same size.
  engine::RasterFace face(engine::DefaultFont().path(), glyphs.PixelSizeFor(60), true);
  engine::Coverage whole;
  ASSERT_TRUE(face.RenderLine(line, whole));
  const auto [first, last] = InkColumns(whole);
  // Canvas units per raster column, about 0.5 at this scale. Dividing the two measured widths,
  // instead of using 1 / scale, spreads any rounding of the raster's width over the line.
  const float unitsPerColumn = laid.width / static_cast<float>(whole.width);
  // The line's rectangle is relative to the element, so the element's left edge is added.
  const float left = area.min.x + laid.rect.min.x;
  const float pixel = 1.0f / scale;
  EXPECT_NEAR(ink.min.x, left + static_cast<float>(first) * unitsPerColumn, pixel);
  EXPECT_NEAR(ink.max.x, left + static_cast<float>(last) * unitsPerColumn, pixel);
  // Centred: the layout's line box is in the middle of the element.
  EXPECT_NEAR(left + laid.width * 0.5f, area.center().x, 0.5f);
}

// A window made twice as large, then a frame: the atlas is drawn again for the new scale, so the
// same letter covers twice the texels in the same place on the canvas.
TEST_F(UIDrawListTest, AScaleChangeDrawsTheGlyphsAgainAtTheNewScale) {
  engine.SetScreenSize(1080, 1920);
  Text& text = MakeText(Canvas(), {{100.0f, 300.0f}, {800.0f, 500.0f}}, "H", 60);
  Build();
  ASSERT_EQ(QuadsOf(text).size(), 1u);
  const UIQuad before = QuadsOf(text)[0];
  const std::uint64_t version = glyphs.version();

  engine.SetScreenSize(2160, 3840);
  engine.Tick(1.0 / 60.0);  // a canvas measures the screen once a frame
  Build();
  EXPECT_FLOAT_EQ(glyphs.scale(), 2.0f);
  EXPECT_NE(glyphs.version(), version);
  ASSERT_EQ(QuadsOf(text).size(), 1u);
  const UIQuad after = QuadsOf(text)[0];
  // UVs are fractions of the page side, so this factor has to match the 512 the fixture gives its
  // atlas.
  const auto texels = [](const UIQuad& q) { return (q.uv.u1 - q.uv.u0) * 512.0f; };
  // Each raster rounds to whole pixels, and doubling the smaller one doubles its rounding error
  // too.
  EXPECT_NEAR(texels(after), 2.0f * texels(before), 2.0f);
  // A glyph can move by its pixel rounding, and at scale 1 a pixel is a whole canvas unit.
  ExpectRect(after.rect, before.rect, 1.0f);
}

TEST_F(UIDrawListTest, TheSecondLineIsOneLineHeightLower) {
  Text& text = MakeText(Canvas(), {{0.0f, 0.0f}, {600.0f, 400.0f}}, "HIH\nHIH", 50);
  Build();
  const std::vector<UIQuad> quads = QuadsOf(text);
  // Three letters a line; the line break makes no quad.
  ASSERT_EQ(quads.size(), 6u);
  // Quads i and i + 3 are the same letter at the same place in its line, so bearings and advances
  // cancel out and only the step between the lines remains.
  for (std::size_t i = 0; i < 3; ++i) {
    const Rect& upper = quads[i].rect;
    const Rect& lower = quads[i + 3].rect;
    EXPECT_NEAR(lower.min.x, upper.min.x, kTolerance) << i;
    EXPECT_NEAR(upper.min.y - lower.min.y, text.lineHeight(), kTolerance) << i;
    EXPECT_NEAR(lower.size().y, upper.size().y, kTolerance) << i;
  }
  EXPECT_LT(quads[0].rect.max.x, quads[1].rect.min.x) << "letters follow each other";
}

TEST_F(UIDrawListTest, PreserveAspectFitsTheSpriteCentred) {
  struct Case {
    float aspect;
    bool preserve;
    Rect area;
    Rect drawn;
  };
  // Aspect is width over height. The first sprite fills the width of 200, is 200 / 2 = 100 tall
  // and leaves 50 below and above. The third is limited by the height of 100, so it is 50 wide
  // with (300 - 50) / 2 = 125 on each side, from 225 to 275.
  const Case cases[] = {
      {2.0f, true, {{0, 0}, {200, 200}}, {{0, 50}, {200, 150}}},
      {2.0f, false, {{0, 0}, {200, 200}}, {{0, 0}, {200, 200}}},
      {0.5f, true, {{100, 0}, {400, 100}}, {{225, 0}, {275, 100}}},
      {1.0f, true, {{0, 0}, {300, 100}}, {{100, 0}, {200, 100}}},
  };
  // Held by pointer so that a sprite's address survives the vector growing; the images and the
  // quads refer to it by that address.
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  std::vector<const Image*> images;
  for (const Case& c : cases) {
    sprites.push_back(std::make_unique<engine::Sprite>("s", engine::FileImage{"s.png"}, c.aspect));
    Image& image = Box(Canvas(), "image", c.area);
    image.sprite = sprites.back().get();
    image.preserveAspect = c.preserve;
    images.push_back(&image);
  }
  Build();
  for (std::size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<UIQuad> quads = QuadsOf(*images[i]);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].kind, UIQuadKind::Sprite);
    EXPECT_EQ(quads[0].sprite, sprites[i].get());
    ExpectRect(quads[0].rect, cases[i].drawn);
  }
}

TEST_F(UIDrawListTest, ParentsComeBeforeChildrenInChildOrderAndSwitchedOffPartsDrawNothing) {
  Image& panel = Box(Canvas(), "panel", {{0, 0}, {500, 500}});
  Image& first = Box(RectOf(panel), "first", {{0, 0}, {100, 100}});
  Image& inner = Box(RectOf(first), "inner", {{10, 10}, {50, 50}});
  Image& second = Box(RectOf(panel), "second", {{200, 0}, {300, 100}});
  // Builds anew on each call, so every check sees the tree as it then stands.
  const auto order = [&] {
    std::vector<const engine::Component*> out;
    for (const UIQuad& q : Build()) out.push_back(q.element);
    return out;
  };
  using Order = std::vector<const engine::Component*>;
  // Depth first: a child's whole subtree comes before its next sibling, which puts inner ahead of
  // second.
  EXPECT_EQ(order(), (Order{&panel, &first, &inner, &second}));

  // Moves first behind second, and its child goes along with it.
  first.transform().SetSiblingIndex(1);
  EXPECT_EQ(order(), (Order{&panel, &second, &first, &inner}));

  // An inactive object takes its subtree with it, unlike the disabled component below, which
  // silences just itself.
  first.sceneObject().SetActive(false);
  EXPECT_EQ(order(), (Order{&panel, &second}));

  first.sceneObject().SetActive(true);
  first.SetEnabled(false);  // its child still draws
  EXPECT_EQ(order(), (Order{&panel, &second, &inner}));

  // The list has to come out empty, not keep the quads of the build before.
  support::Must(Canvas().GetComponent<engine::Canvas>()).SetEnabled(false);
  EXPECT_TRUE(order().empty());
}

TEST_F(UIDrawListTest, AnElementsAlphaIsItsOwnAndAClearOneDrawsNothing) {
  Image& panel = Box(Canvas(), "panel", {{0, 0}, {500, 500}});
  Image& child = Box(RectOf(panel), "child", {{0, 0}, {100, 100}});
  // Drops the panel's own quad, but its children must still be visited.
  panel.SetAlpha(0.0f);
  child.color = Color{1.0f, 0.0f, 0.0f, 0.8f};
  child.tint = Color{0.5f, 0.5f, 0.5f, 0.5f};
  Build();
  EXPECT_TRUE(QuadsOf(panel).empty());
  const std::vector<UIQuad> quads = QuadsOf(child);
  ASSERT_EQ(quads.size(), 1u);
  // The expected colour comes from the child itself, so this checks that the list passes it on
  // unchanged, not how colour and tint combine.
  EXPECT_EQ(quads[0].color, child.drawnColor()) << "a parent's alpha does not fade its children";
}

TEST_F(UIDrawListTest, ATurnedParentTurnsItsChildrenAboutItsPivot) {
  Image& panel = Box(Canvas(), "panel", {{100, 100}, {300, 300}});
  RectOf(panel).SetPivot({0.5f, 0.5f});
  // With the pivot moved to the middle, the position names the centre, so (200, 200) keeps the
  // panel at 100 to 300.
  RectOf(panel).SetAnchoredPosition({200, 200});
  // Given relative to the panel's lower-left corner: adding (100, 100) puts it at (250, 190) to
  // (300, 210) on the canvas before the turn.
  Image& child = Box(RectOf(panel), "child", {{150, 90}, {200, 110}});  // right of the centre
  panel.transform().SetLocalRotation(engine::AngleAxis(90.0f, {0.0f, 0.0f, 1.0f}));
  Build();
  const UIQuad p = QuadsOf(panel).at(0);
  const UIQuad c = QuadsOf(child).at(0);
  ExpectRect(p.rect, {{100, 100}, {300, 300}});
  ExpectRect(c.rect, {{250, 190}, {300, 210}});  // the rectangle stays unturned
  // A quarter turn counter-clockwise: the child's lower-left corner goes to the upper left
  // of where it was, above the pivot.
  const auto corners = c.Corners();
  // A quarter turn takes an offset (x, y) from the pivot to (-y, x). Corner 0 at (250, 190) is
  // (50, -10) from (200, 200), which becomes (10, 50) and lands on (210, 250); corner 2 goes from
  // (100, 10) to (-10, 100), so to (190, 300).
  EXPECT_NEAR(corners[0].x, 210.0f, kTolerance);
  EXPECT_NEAR(corners[0].y, 250.0f, kTolerance);
  EXPECT_NEAR(corners[2].x, 190.0f, kTolerance);
  EXPECT_NEAR(corners[2].y, 300.0f, kTolerance);
  EXPECT_NEAR(p.Corners()[0].x, 300.0f, kTolerance) << "the panel turns about its own centre";
  EXPECT_NEAR(p.Corners()[0].y, 100.0f, kTolerance);
}

TEST_F(UIDrawListTest, AMirroredElementDrawsMirroredInItsOwnRectangle) {
  Image& image = Box(Canvas(), "image", {{100, 100}, {300, 200}});
  image.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  Build();
  const UIQuad q = QuadsOf(image).at(0);
  // Scaled about its pivot at the lower-left corner: the rectangle flips to the left of it.
  ExpectRect(q.rect, {{-100, 100}, {100, 200}});
  // The rectangle keeps min below max, so the mirroring shows only in the corners: they hold the
  // element's own order, and its left edge stays at the pivot, x = 100, while its right edge goes
  // from 300 to -100.
  EXPECT_NEAR(q.Corners()[0].x, 100.0f, kTolerance) << "its left edge is drawn on the right";
  EXPECT_NEAR(q.Corners()[1].x, -100.0f, kTolerance);
}

TEST_F(UIDrawListTest, ATranslucentImageShowsItsLiveSourceAndOtherwiseItsColour) {
  engine::SceneObject& camera = engine::CreateObject("camera");
  engine::BlurSource& blur = camera.AddComponent<engine::BlurSource>();
  engine::SceneObject& o = engine::CreateObject("frosted", &Canvas().transform());
  o.AddComponent<RectTransform>().SetSizeDelta({100.0f, 100.0f});
  auto& translucent = o.AddComponent<engine::TranslucentImage>();
  translucent.source = &blur;
  translucent.cornerRadius = 12.0f;
  Build();
  ASSERT_EQ(QuadsOf(translucent).size(), 1u);
  EXPECT_EQ(QuadsOf(translucent)[0].kind, UIQuadKind::Blur);
  EXPECT_EQ(QuadsOf(translucent)[0].blur, &blur);
  EXPECT_FLOAT_EQ(QuadsOf(translucent)[0].cornerRadius, 12.0f);
  // The test does not clear translucent.source. The next build must notice that the source is no
  // longer live and fall back to a plain quad.
  engine::Destroy(camera);
  Build();
  ASSERT_EQ(QuadsOf(translucent).size(), 1u);
  EXPECT_EQ(QuadsOf(translucent)[0].kind, UIQuadKind::Rect);
}

TEST_F(UIDrawListTest, ASpriteRendererDrawsAtItsRectanglesCentreItsSizeTimesTheScale) {
  const engine::Sprite sparkle("sparkle", engine::FileImage{"sparkle.png"});
  Image& holder = Box(Canvas(), "holder", {{100, 100}, {300, 200}});
  holder.SetEnabled(false);
  holder.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  auto& renderer = holder.sceneObject().AddComponent<engine::SpriteRenderer>();
  renderer.sprite = &sparkle;
  // The holder's scale makes this 80 x 40, centred on the scaled holder's middle at (300, 200),
  // hence 260 to 340 and 180 to 220. The holder's own size sets only the centre.
  renderer.size = {40.0f, 20.0f};
  Build();
  const std::vector<UIQuad> quads = QuadsOf(renderer);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].kind, UIQuadKind::Sprite);
  // The holder doubles about its lower-left corner: 400 x 200 from (100, 100).
  ExpectRect(quads[0].rect, {{260, 180}, {340, 220}});
}

TEST_F(UIDrawListTest, AParticleSystemDrawsEachParticleWhereItHasGoneFromItsRectanglesCentre) {
  Image& holder = Box(Canvas(), "holder", {{100, 100}, {300, 200}});
  holder.SetEnabled(false);
  engine::SceneObject& o = holder.sceneObject();
  // Inactive until the fields below are set, so that activation finds the final settings.
  o.SetActive(false);
  // Thrown up the screen at 100 units a second, turned a quarter clockwise.
  o.transform().SetLocalRotation(engine::AngleAxis(-90.0f, engine::vec3::right));
  auto& system = o.AddComponent<engine::ParticleSystem>();
  system.playOnAwake = false;
  system.looping = false;
  system.rateOverTime = 0.0f;
  // A single particle at time zero. With no cone angle and no radius it leaves from the exact
  // centre and flies straight, which makes its position predictable.
  system.bursts = {{0.0f, 1}};
  system.shapeAngle = 0.0f;
  system.shapeRadius = 0.0f;
  system.startSpeed = 100.0f;
  system.startSize = 20.0f;
  system.startRotation = 90.0f;
  system.startLifetime = 5.0f;
  system.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
  o.SetActive(true);
  // 100 units a second for half a second is 50 units, from the holder's centre at (200, 150) to
  // (200, 200), well within the lifetime of 5 seconds.
  system.Simulate(0.5f);
  Build();
  const std::vector<UIQuad> quads = QuadsOf(system);
  ASSERT_EQ(quads.size(), 1u);
  const UIQuad& q = quads[0];
  EXPECT_EQ(q.kind, UIQuadKind::Rect);
  EXPECT_EQ(q.color, system.particles()[0].color);
  // 50 units above the holder's centre, 20 across, and as tall as its tumble leaves it.
  const float tumble = system.particles()[0].tumble * engine::kDegToRad;
  // Tumbling narrows the height by the cosine of its angle, but not below 0.12 of the size: a
  // particle seen edge on is still 2.4 units tall.
  const float tall = 20.0f * std::max(std::abs(std::cos(tumble)), 0.12f);
  ExpectRect(q.rect, {{190, 200 - tall / 2}, {210, 200 + tall / 2}});
  // Turned clockwise: its across runs down the screen.
  const auto corners = q.Corners();
  EXPECT_NEAR(corners[1].x - corners[0].x, 0.0f, kTolerance);
  EXPECT_NEAR(corners[1].y - corners[0].y, -20.0f, kTolerance);
}

TEST_F(UIDrawListTest, AnImagesShadowComesFirstMovedByItsOffsetAndFadesWithIt) {
  Image& card = Box(Canvas(), "card", {{100, 100}, {300, 200}});
  card.color = {1.0f, 1.0f, 1.0f, 0.5f};
  card.cornerRadius = 10.0f;
  card.shadowColor = {0.0f, 0.0f, 0.0f, 0.6f};
  // Offset, softness and corner radius are in the card's own units, so the scale of 2 turns 8, 12
  // and 10 into 16, 24 and 20.
  card.shadowOffset = {0.0f, -8.0f};
  card.shadowSoftness = 12.0f;
  card.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  Build();
  const std::vector<UIQuad> quads = QuadsOf(card);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].kind, UIQuadKind::Shadow);
  EXPECT_EQ(quads[1].kind, UIQuadKind::Rect);
  // Doubled about its lower-left corner, then 16 units down.
  ExpectRect(quads[0].rect, {{100, 84}, {500, 284}});
  EXPECT_NEAR(quads[0].softness, 24.0f, kTolerance);
  EXPECT_NEAR(quads[0].cornerRadius, 20.0f, kTolerance);
  // The shadow's alpha times the card's: 0.6 * 0.5 = 0.3.
  EXPECT_NEAR(quads[0].color.a, 0.3f, kTolerance);

  // A clear shadow must leave no quad at all, not an invisible one.
  card.shadowColor.a = 0.0f;
  Build();
  EXPECT_EQ(QuadsOf(card).size(), 1u);
}

TEST_F(UIDrawListTest, ASteadyFrameAllocatesNothing) {
  const engine::Sprite icon("icon", engine::FileImage{"icon.png"});
  Image& panel = Box(Canvas(), "panel", {{0, 0}, {800, 800}});
  for (int i = 0; i < 6; ++i) {
    const float x = 100.0f * static_cast<float>(i);
    Box(RectOf(panel), "tile", {{x, 0}, {x + 90, 90}}).sprite = &icon;
  }
  MakeText(RectOf(panel), {{0, 100}, {800, 400}}, "Match three tiles of a kind\nto clear them", 40)
      .SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);
  auto& sparkle = panel.sceneObject().AddComponent<engine::SpriteRenderer>();
  sparkle.sprite = &icon;
  panel.transform().SetLocalRotation(engine::AngleAxis(10.0f, {0.0f, 0.0f, 1.0f}));
  // The first build may allocate: it draws the glyphs and grows the buffers that the second has to
  // reuse. Only the size is kept, since the span would view a list about to be refilled.
  const std::size_t first = Build().size();
  const auto version = glyphs.version();

  // Nothing but the build may stand between the two readings, or its allocations would be counted
  // as well.
  const std::uint64_t before = support::AllocationCount();
  const std::size_t second = Build().size();
  EXPECT_EQ(support::AllocationCount(), before);
  EXPECT_EQ(second, first);
  EXPECT_EQ(glyphs.version(), version) << "no glyph drawn again";
}

}  // namespace
