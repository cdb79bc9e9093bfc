#include "engine/gl/ui_vertices.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/blur_source.h"

namespace {

using engine::UIQuad;
using engine::UIQuadKind;
using engine::Vector2;
using engine::gl::UIBatch;
using engine::gl::UIVertex;

// Sprite `a` is on texture 7, sprite `b` on texture 8; glyph page n is texture 100 + n.
class Textures : public engine::gl::UIQuadTextures {
 public:
  Picture SpritePicture(const engine::Sprite& sprite) override {
    if (&sprite == &a) return {7, {0.1f, 0.2f, 0.3f, 0.4f}};
    if (&sprite == &b) return {8, {0.5f, 0.5f, 0.6f, 0.6f}};
    return {};
  }
  std::uint32_t GlyphTexture(int page) override {
    return page < 0 ? 0u : 100u + static_cast<std::uint32_t>(page);
  }
  const engine::Sprite a{"a", engine::FileImage{"a.png"}};
  const engine::Sprite b{"b", engine::FileImage{"b.png"}};
  const engine::Sprite none{"none", engine::FileImage{"none.png"}};
};

UIQuad Quad(UIQuadKind kind, engine::Rect rect = {{0, 0}, {10, 10}}) {
  UIQuad q;
  q.kind = kind;
  q.rect = rect;
  q.color = {1.0f, 1.0f, 1.0f, 1.0f};
  return q;
}

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual.x << "," << actual.y;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual.x << "," << actual.y;
}

TEST(UIVertices, QuadsShareADrawUntilOneNeedsAnotherPage) {
  Textures textures;
  std::vector<UIQuad> quads;
  const auto sprite = [&](const engine::Sprite& s) {
    UIQuad q = Quad(UIQuadKind::Sprite);
    q.sprite = &s;
    return q;
  };
  const auto glyph = [](int page) {
    UIQuad q = Quad(UIQuadKind::Glyph);
    q.page = page;
    return q;
  };
  // Rectangles, the blur and pictures with no page fit any draw.
  quads = {Quad(UIQuadKind::Rect),
           sprite(textures.a),
           glyph(0),
           Quad(UIQuadKind::Blur),
           sprite(textures.none),
           sprite(textures.a),
           sprite(textures.b),
           glyph(0),
           glyph(1),
           glyph(-1),
           Quad(UIQuadKind::Rect)};
  engine::gl::UIVertices vertices;
  vertices.Add(quads, 1.0f, textures);

  // The space (page -1) draws nothing.
  EXPECT_EQ(vertices.quadCount(), 10u);
  ASSERT_EQ(vertices.vertices().size(), 40u);
  const std::vector<UIBatch> expected = {{7, 100, 0, 6}, {8, 100, 6, 2}, {0, 101, 8, 2}};
  ASSERT_EQ(vertices.batches().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const UIBatch& batch = vertices.batches()[i];
    EXPECT_EQ(batch.spriteTexture, expected[i].spriteTexture) << i;
    EXPECT_EQ(batch.glyphTexture, expected[i].glyphTexture) << i;
    EXPECT_EQ(batch.firstQuad, expected[i].firstQuad) << i;
    EXPECT_EQ(batch.quadCount, expected[i].quadCount) << i;
  }
  // A sprite with no picture is a flat rectangle of its colour.
  EXPECT_EQ(vertices.vertices()[4 * 4].shape.w, engine::gl::kUIRect);
  EXPECT_EQ(vertices.vertices()[5 * 4].shape.w, engine::gl::kUISprite);

  vertices.Clear();
  EXPECT_TRUE(vertices.batches().empty());
  EXPECT_EQ(vertices.quadCount(), 0u);
}

TEST(UIVertices, CornersArePixelsOfTheCanvasScaleAndTheRoundingStaysInTheUnturnedRectangle) {
  Textures textures;
  engine::gl::UIVertices vertices;
  // A rectangle 60 x 40 units at half a pixel a unit, turned a quarter about its centre.
  UIQuad q = Quad(UIQuadKind::Rect, {{30, 60}, {90, 100}});
  q.cornerRadius = 8.0f;
  q.color = {1.0f, 0.5f, 0.0f, 0.5f};
  q.turn = engine::UITurn::About(q.rect.center(), 3.14159265f / 2.0f);
  UIQuad picture = Quad(UIQuadKind::Sprite, {{30, 60}, {90, 100}});
  picture.sprite = &textures.a;
  vertices.Add(std::vector<UIQuad>{q, picture}, 0.5f, textures);
  ASSERT_EQ(vertices.quadCount(), 2u);
  const std::span<const UIVertex> v = vertices.vertices();

  // The flat rectangle is one pixel larger all round (its antialiased edge), (14, 29) to
  // (46, 51) in pixels, turned about its centre (30, 40).
  ExpectNear(v[0].position, {41.0f, 24.0f});
  ExpectNear(v[2].position, {19.0f, 56.0f});
  ExpectNear(v[0].local, {-16.0f, -11.0f});
  EXPECT_EQ(v[0].shape, (engine::Vector4{15.0f, 10.0f, 4.0f, engine::gl::kUIRect}));
  // Premultiplied.
  EXPECT_EQ(v[0].color, (engine::Vector4{0.5f, 0.25f, 0.0f, 0.5f}));

  // The picture is exactly its rectangle, v0 at the top: (u0, v1) at the lower left.
  ExpectNear(v[4].position, {15.0f, 30.0f});
  ExpectNear(v[6].position, {45.0f, 50.0f});
  ExpectNear(v[4].uv, {0.1f, 0.4f});
  ExpectNear(v[6].uv, {0.3f, 0.2f});
}

TEST(UIVertices, UnturnedGlyphsLandOnWholePixelsAndTheFirstBlurSourceIsKept) {
  Textures textures;
  engine::gl::UIVertices vertices;
  UIQuad glyph = Quad(UIQuadKind::Glyph, {{10.3f, 20.6f}, {22.3f, 36.6f}});
  glyph.page = 0;
  engine::Engine engine;
  const auto& first = engine.CreateObject("first").AddComponent<engine::BlurSource>();
  const auto& second = engine.CreateObject("second").AddComponent<engine::BlurSource>();
  UIQuad blur = Quad(UIQuadKind::Blur);
  blur.blur = &first;
  UIQuad later = blur;
  later.blur = &second;
  vertices.Add(std::vector<UIQuad>{glyph, blur, later}, 1.0f, textures);
  const std::span<const UIVertex> v = vertices.vertices();
  ExpectNear(v[0].position, {10.0f, 21.0f});
  ExpectNear(v[2].position, {22.0f, 37.0f});
  EXPECT_EQ(vertices.blur(), &first);
}

}  // namespace

namespace {

// A shadow is drawn its softness larger all round (and a pixel for the ramp), so its fading edge
// is never cut off; the shader reads the softness in pixels from uv.x. It joins any draw.
TEST(UIVertices, AShadowGrowsByItsSoftnessAndCarriesItInPixels) {
  Textures textures;
  UIQuad shadow = Quad(UIQuadKind::Shadow, {{10, 20}, {30, 30}});
  shadow.softness = 4.0f;
  shadow.cornerRadius = 2.0f;
  UIQuad sprite = Quad(UIQuadKind::Sprite);
  sprite.sprite = &textures.a;
  engine::gl::UIVertices v;
  v.Add(std::vector<UIQuad>{sprite, shadow}, 2.0f, textures);
  ASSERT_EQ(v.quadCount(), 2u);
  ASSERT_EQ(v.batches().size(), 1u);
  const auto corners = v.vertices().subspan(4, 4);
  // (10, 20)-(30, 30) at 2 px a unit, 8 + 1 px larger all round.
  ExpectNear(corners[0].position, {11, 31});
  ExpectNear(corners[2].position, {69, 69});
  for (const engine::gl::UIVertex& c : corners) {
    EXPECT_EQ(c.shape.w, engine::gl::kUIShadow);
    EXPECT_NEAR(c.uv.x, 8.0f, 1e-5f);
    EXPECT_NEAR(c.shape.x, 20.0f, 1e-5f);  // half width in pixels, of the shadow itself
    EXPECT_NEAR(c.shape.z, 4.0f, 1e-5f);
  }
}

// A ring is drawn a pixel larger for its outer ramp and carries its width in pixels in uv.x; a
// ring of no width draws nothing.
TEST(UIVertices, ARingCarriesItsWidthInPixelsAndOneOfNoWidthIsLeftOut) {
  Textures textures;
  UIQuad ring = Quad(UIQuadKind::Ring, {{10, 20}, {30, 30}});
  ring.lineWidth = 3.0f;
  ring.cornerRadius = 5.0f;
  UIQuad none = ring;
  none.lineWidth = 0.0f;
  engine::gl::UIVertices v;
  v.Add(std::vector<UIQuad>{ring, none}, 2.0f, textures);
  ASSERT_EQ(v.quadCount(), 1u);
  const auto corners = v.vertices();
  ExpectNear(corners[0].position, {19, 39});
  ExpectNear(corners[2].position, {61, 61});
  for (const engine::gl::UIVertex& c : corners) {
    EXPECT_EQ(c.shape.w, engine::gl::kUIRing);
    EXPECT_NEAR(c.uv.x, 6.0f, 1e-5f);
    EXPECT_NEAR(c.shape.z, 10.0f, 1e-5f);
  }
}

}  // namespace
