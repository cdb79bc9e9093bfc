/*
 * Flattens a canvas's tree of objects into one list of quads, in the order they are to be drawn.
 * BuildUIDrawList empties the list, brings the glyph atlas to the canvas's scale, and lets Builder
 * walk the tree, an object's own components before its children. The walk hands down the
 * accumulated turn and the nearest RectTransform by value, so one branch does not affect its
 * siblings. The Add overloads turn components into quads that point back at the scene's elements
 * and sprites, so the list must not outlive them. The focus ring goes in last.
 */
#include "engine/atlas/ui_draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/atlas/glyph_atlas.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/blur_source.h"
#include "engine/ui/button_focus.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translucent_image.h"

namespace engine {

bool UITurn::identity() const {
  // Compared exactly: a turn through a full circle can miss by rounding and then does not count as
  // identity.
  return x == Vector2{1.0f, 0.0f} && y == Vector2{0.0f, 1.0f} && offset == Vector2{0.0f, 0.0f};
}

UITurn UITurn::About(Vector2 pivot, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  UITurn t{{c, s}, {-s, c}, {0.0f, 0.0f}};
  // Applied while the offset is still zero, so it yields what the rotation alone does to the
  // pivot; the difference brings the pivot back to its place. For pivot (10, 0) and a quarter
  // turn, that is (10, 0) - (0, 10) = (10, -10).
  t.offset = pivot - t.Apply(pivot);
  return t;
}

UITurn UITurn::Mirror(Vector2 centre, bool flipX, bool flipY) {
  UITurn t{{flipX ? -1.0f : 1.0f, 0.0f}, {0.0f, flipY ? -1.0f : 1.0f}, {0.0f, 0.0f}};
  // Found the same way as in About: flipping x about (50, 20) gives the offset (100, 0), so x = 30
  // goes to 70.
  t.offset = centre - t.Apply(centre);
  return t;
}

// The product applies `inner` first and `outer` after it, so the order of the operands matters.
// The inner offset passes through the outer axes before the outer offset is added.
UITurn operator*(const UITurn& outer, const UITurn& inner) {
  const auto linear = [&](Vector2 v) { return outer.x * v.x + outer.y * v.y; };
  return {linear(inner.x), linear(inner.y), linear(inner.offset) + outer.offset};
}

std::array<Vector2, 4> UIQuad::Corners() const {
  // Goes round the rectangle from its minimum corner, by way of the maximum x; a mirroring turn
  // reverses the direction.
  return {turn.Apply(rect.min), turn.Apply({rect.max.x, rect.min.y}), turn.Apply(rect.max),
          turn.Apply({rect.min.x, rect.max.y})};
}

namespace {

bool HasArea(const Rect& r) {
  // Strict comparisons also turn away reversed rectangles and NaN.
  return r.max.x > r.min.x && r.max.y > r.min.y;
}

float SaneAspect(float aspect) {
  return std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
}

// The largest rectangle of `aspect` centred in `r`.
Rect Fit(const Rect& r, float aspect) {
  const Vector2 size = r.size();
  Vector2 fitted = size;
  // The side with too much room is cut: 200 x 100 at aspect 1 becomes 100 x 100, and 100 x 200 at
  // aspect 2 becomes 100 x 50.
  if (size.x > size.y * aspect) {
    fitted.x = size.y * aspect;
  } else {
    fitted.y = size.x / aspect;
  }
  const Vector2 c = r.center();
  return {c - fitted * 0.5f, c + fitted * 0.5f};
}

// Where the element's pivot is on the canvas: scales may be negative, so it is found from the
// side of the rectangle that the element's own lower-left corner went to.
Vector2 PivotOnCanvas(const RectTransform& rect) {
  const Rect& r = rect.worldRect();
  const Vector2 s = rect.worldScale();
  const Vector2 span = r.size();
  const Vector2 p = rect.pivot();
  // With x from 100 to 200 and a pivot of 0.25, a positive scale gives 125 and a negative one 175.
  return {s.x >= 0.0f ? r.min.x + span.x * p.x : r.max.x - span.x * p.x,
          s.y >= 0.0f ? r.min.y + span.y * p.y : r.max.y - span.y * p.y};
}

// The turn of the transform's rotation about z, about the element's pivot.
UITurn TurnOf(const Transform& t, const RectTransform& rect) {
  const Quaternion q = t.localRotation();
  // Returning the plain identity here avoids rounding, so unrotated elements still pass the exact
  // test in identity().
  if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return {};
  const Vector3 right = q * Vector3{1.0f, 0.0f, 0.0f};
  // The x axis points straight along z, so it has no direction on the canvas to take an angle
  // from.
  if (right.x == 0.0f && right.y == 0.0f) return {};
  return UITurn::About(PivotOnCanvas(rect), std::atan2(right.y, right.x));
}

// The element's turn with its mirroring, for what the element itself draws.
UITurn Drawn(const UITurn& turn, const RectTransform& rect) {
  const Vector2 s = rect.worldScale();
  if (s.x >= 0.0f && s.y >= 0.0f) return turn;
  // The mirroring is the inner factor, so it acts on the upright rectangle before the turn. Walk
  // hands children the turn without it; their own world scale decides their mirroring.
  return turn * UITurn::Mirror(rect.worldRect().center(), s.x < 0.0f, s.y < 0.0f);
}

float ScaleOf(const RectTransform& rect) {
  const Vector2 s = rect.worldScale();
  // Radii, softness and particle sizes need a single factor, and the smaller one is used: a scale
  // of (2, -0.5) gives 0.5.
  return std::min(std::abs(s.x), std::abs(s.y));
}

class Builder {
 public:
  explicit Builder(UIDrawList& out) : out_(out), glyphs_(out.glyphs()) {}

  void Walk(const Transform& t, UITurn turn, const RectTransform* nearest) {
    const SceneObject& o = t.sceneObject();
    // Leaves out the whole subtree, not just this object.
    if (!o.activeInHierarchy()) return;
    const RectTransform* rect = o.GetComponent<RectTransform>();
    if (rect) {
      nearest = rect;
      // The element's own turn goes on the inside, so it acts first and its ancestors' turns carry
      // the result.
      turn = turn * TurnOf(t, *rect);
    }
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
      const Component& c = o.GetComponentAt(i);
      if (!c.isActiveAndEnabled()) continue;
      // Images and texts need a RectTransform on their own object. Sprite renderers and particle
      // systems make do with the nearest one above, and then add no rotation of their own object.
      if (const auto* image = dynamic_cast<const Image*>(&c)) {
        if (rect) Add(*image, *rect, turn);
      } else if (const auto* text = dynamic_cast<const Text*>(&c)) {
        if (rect) Add(*text, *rect, turn);
      } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&c)) {
        if (nearest) Add(*sprite, *nearest, turn);
      } else if (const auto* system = dynamic_cast<const ParticleSystem*>(&c)) {
        if (nearest) Add(*system, *nearest, turn);
      }
    }
    for (const Transform* child : t.children()) Walk(*child, turn, nearest);
  }

 private:
  void Add(const Image& image, const RectTransform& rect, const UITurn& turn) {
    UIQuad q;
    q.rect = rect.worldRect();
    q.color = image.drawnColor();
    // Written as a negated test so that a NaN alpha is skipped too.
    if (!HasArea(q.rect) || !(q.color.a > 0.0f)) return;
    q.turn = Drawn(turn, rect);
    const float scale = ScaleOf(rect);
    q.cornerRadius = image.cornerRadius * scale;
    q.element = &image;
    if (image.shadowColor.a > 0.0f) {
      // A copy of the quad, pushed ahead of the image so that it lies beneath. Its offset is in
      // the rectangle, before the turn, so the shadow turns with the image.
      UIQuad shadow = q;
      shadow.kind = UIQuadKind::Shadow;
      // The shadow fades with the image.
      shadow.color = image.shadowColor;
      shadow.color.a *= q.color.a;
      const Vector2 drop = image.shadowOffset * scale;
      shadow.rect = {q.rect.min + drop, q.rect.max + drop};
      shadow.softness = std::max(image.shadowSoftness, 0.0f) * scale;
      out_.push_back(shadow);
    }
    if (const auto* translucent = dynamic_cast<const TranslucentImage*>(&image)) {
      // Without an active source the quad keeps its default kind, and the image's sprite is not
      // looked at.
      const BlurSource* blur = translucent->source.get();
      if (blur && blur->isActiveAndEnabled()) {
        q.kind = UIQuadKind::Blur;
        q.blur = blur;
      }
    } else if (image.sprite) {
      q.kind = UIQuadKind::Sprite;
      q.sprite = image.sprite;
      // Fitted only after the shadow was pushed, so the shadow keeps the element's full rectangle.
      if (image.preserveAspect) q.rect = Fit(q.rect, SaneAspect(image.sprite->aspect()));
    }
    out_.push_back(q);
  }

  void Add(const Text& text, const RectTransform& rect, const UITurn& turn) {
    if (!(text.color.a > 0.0f)) return;
    const TextLayout& layout = text.layout();
    if (layout.lines.empty()) return;
    // Laid out in the element's own units from its lower-left corner; drawn scaled into its
    // world rectangle (mirroring goes into the turn).
    const Vector2 origin = rect.worldRect().min;
    const Vector2 scale = glm::abs(rect.worldScale());
    // One quad serves all glyphs; the loop changes only its rectangle, page and uv.
    UIQuad q;
    q.kind = UIQuadKind::Glyph;
    q.turn = Drawn(turn, rect);
    q.color = text.color;
    q.element = &text;
    const Font& font = text.font();
    for (const TextLine& line : layout.lines) {
      if (line.text.empty()) continue;
      const GlyphAtlas::Run& run = glyphs_.RunOf(font, layout.fontSize, line.text);
      // Spreads the pens so the run takes the width the layout measured: 100 against a run of 98
      // moves a pen at 49 to 50. The glyphs themselves are not stretched, and a run without width
      // is left alone.
      const float fit = run.width > 0.0f ? line.width / run.width : 1.0f;
      for (const GlyphAtlas::PlacedGlyph& placed : run.glyphs) {
        const GlyphAtlas::Glyph& g = *placed.glyph;
        const Vector2 low{line.rect.min.x + placed.penX * fit + g.bearing.x,
                          line.baseline + g.bearing.y};
        q.rect = {origin + low * scale, origin + (low + g.size) * scale};
        q.page = g.page;
        q.uv = g.uv;
        out_.push_back(q);
      }
    }
  }

  // Drawn about the centre of the rectangle; neither that rectangle's size nor the renderer's own
  // position counts.
  void Add(const SpriteRenderer& renderer, const RectTransform& rect, const UITurn& turn) {
    if (!renderer.sprite || !(renderer.color.a > 0.0f)) return;
    const Vector2 half = renderer.size * glm::abs(rect.worldScale()) * 0.5f;
    const Vector2 c = rect.worldRect().center();
    UIQuad q;
    q.kind = UIQuadKind::Sprite;
    // A negative size would swap the corners and fail the area test, so its sign is dropped.
    q.rect = {c - glm::abs(half), c + glm::abs(half)};
    if (!HasArea(q.rect)) return;
    q.turn = Drawn(turn, rect);
    q.color = renderer.color;
    q.sprite = renderer.sprite;
    q.element = &renderer;
    out_.push_back(q);
  }

  // Each particle a small flat rectangle where it has moved to from the emitter, in canvas
  // units from the centre of the element's rectangle; its rotation turns it, and its tumble
  // narrows it to an edge and back, as a card turning over.
  void Add(const ParticleSystem& system, const RectTransform& rect, const UITurn& turn) {
    if (system.particleCount() == 0) return;
    const Vector3 emitter = system.transform().position();
    const Vector2 centre = rect.worldRect().center();
    const float scale = ScaleOf(rect);
    const bool round = system.renderShape == MeshShape::Sphere;
    UIQuad q;
    q.kind = UIQuadKind::Rect;
    q.element = &system;
    for (const Particle& p : system.particles()) {
      if (!(p.color.a > 0.0f)) continue;
      // Only the path travelled from the emitter counts, so where the emitter stands in the world
      // makes no difference.
      const Vector2 at =
          centre + Vector2{p.position.x - emitter.x, p.position.y - emitter.y} * scale;
      const float half = p.size * scale * 0.5f;
      // Never quite a line: an edge-on piece still shows a sliver.
      const float tall = half * std::max(std::abs(std::cos(p.tumble * kDegToRad)), 0.12f);
      // A piece of size 10 at scale 1 is 10 x 10 when flat and 10 x 1.2 when edge-on.
      q.rect = {at - Vector2{half, tall}, at + Vector2{half, tall}};
      if (!HasArea(q.rect)) continue;
      q.color = p.color;
      q.cornerRadius = round ? half : half * 0.15f;
      // A positive rotation turns the piece clockwise, as the world draws it.
      q.turn = turn * UITurn::About(at, -p.rotation * kDegToRad);
      out_.push_back(q);
    }
  }

  UIDrawList& out_;
  GlyphAtlas& glyphs_;
};

}  // namespace

void BuildUIDrawList(const Canvas& canvas, UIDrawList& out) {
  // Emptied before the test below, so a disabled canvas leaves no quads from an earlier build.
  out.clear();
  if (!canvas.isActiveAndEnabled()) return;
  // Must come before the walk, because the quads copy page and uv out of the glyph atlas.
  if (out.glyphs().scale() != canvas.scaleFactor()) out.glyphs().Regenerate(canvas.scaleFactor());
  Builder(out).Walk(canvas.transform(), {}, nullptr);
  const ButtonFocus& focus = InterfaceFocus();
  UIQuad ring;
  // Ring fills in the rectangle and the corner radius as it answers, so it has to run before the
  // quad is used.
  if (focus.Ring(canvas, ring.rect, ring.cornerRadius) && focus.ringColor.a > 0.0f) {
    ring.kind = UIQuadKind::Ring;
    ring.color = focus.ringColor;
    ring.lineWidth = focus.ringWidth;
    out.push_back(ring);
  }
}

}  // namespace engine
