#include "engine/gl/ui_vertices.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine::gl {
namespace {

Vector4 Premultiplied(Color c) {
  const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  const float a = unit(c.a);
  return {unit(c.r) * a, unit(c.g) * a, unit(c.b) * a, a};
}

}  // namespace

void UIVertices::Clear() {
  vertices_.clear();
  batches_.clear();
  blur_ = nullptr;
}

void UIVertices::Join(std::uint32_t spriteTexture, std::uint32_t glyphTexture) {
  if (!batches_.empty()) {
    UIBatch& last = batches_.back();
    const auto fits = [](std::uint32_t bound, std::uint32_t wanted) {
      return wanted == 0 || bound == 0 || bound == wanted;
    };
    if (fits(last.spriteTexture, spriteTexture) && fits(last.glyphTexture, glyphTexture)) {
      if (spriteTexture) last.spriteTexture = spriteTexture;
      if (glyphTexture) last.glyphTexture = glyphTexture;
      ++last.quadCount;
      return;
    }
  }
  batches_.push_back(
      {spriteTexture, glyphTexture, static_cast<std::uint32_t>(vertices_.size() / 4), 1});
}

void UIVertices::Push(const UIQuad& quad, float scale, float kind, const UVRect& uv, float grow) {
  // `grow` pixels more on every side, in canvas units before the turn.
  const float g = grow / scale;
  const Rect r{quad.rect.min - Vector2{g}, quad.rect.max + Vector2{g}};
  const Vector2 centre = quad.rect.center();
  const Vector2 half = quad.rect.size() * 0.5f * scale;
  const float radius = std::max(quad.cornerRadius, 0.0f) * scale;
  const Vector2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  // Lower left, lower right, upper right, upper left: v0 is the top row.
  const Vector2 uvs[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
  Vector2 shift{0.0f};
  if (kind == kUIGlyph && quad.turn.x == Vector2{1.0f, 0.0f} &&
      quad.turn.y == Vector2{0.0f, 1.0f}) {
    // An unturned glyph on whole pixels keeps its rasterised sharpness.
    const Vector2 low = quad.turn.Apply(r.min) * scale;
    shift = glm::round(low) - low;
  }
  const Vector4 color = Premultiplied(quad.color);
  for (int i = 0; i < 4; ++i) {
    UIVertex& v = vertices_.emplace_back();
    v.position = quad.turn.Apply(corners[i]) * scale + shift;
    v.uv = uvs[i];
    v.color = color;
    v.local = (corners[i] - centre) * scale;
    v.shape = {half, radius, kind};
  }
}

void UIVertices::Add(std::span<const UIQuad> quads, float scale, UIQuadTextures& textures) {
  if (!(scale > 0.0f) || !std::isfinite(scale)) return;
  for (const UIQuad& quad : quads) {
    switch (quad.kind) {
      case UIQuadKind::Sprite: {
        const UIQuadTextures::Picture picture =
            quad.sprite ? textures.SpritePicture(*quad.sprite) : UIQuadTextures::Picture{};
        if (picture.texture == 0) {
          // No picture (yet): a plain rectangle of its colour, as the world draws it.
          Join(0, 0);
          Push(quad, scale, kUIRect, {}, 1.0f);
        } else {
          Join(picture.texture, 0);
          Push(quad, scale, kUISprite, picture.uv, 0.0f);
        }
        break;
      }
      case UIQuadKind::Glyph: {
        const std::uint32_t page = textures.GlyphTexture(quad.page);
        if (page == 0) break;  // a space, or a character the font lacks
        Join(0, page);
        Push(quad, scale, kUIGlyph, quad.uv, 0.0f);
        break;
      }
      case UIQuadKind::Blur:
        if (!blur_) blur_ = quad.blur;
        Join(0, 0);
        Push(quad, scale, kUIBlur, {}, 1.0f);
        break;
      case UIQuadKind::Rect:
        Join(0, 0);
        Push(quad, scale, kUIRect, {}, 1.0f);
        break;
      case UIQuadKind::Shadow: {
        const float soft = std::max(quad.softness, 0.0f) * scale;
        Join(0, 0);
        Push(quad, scale, kUIShadow, {soft, 0.0f, soft, 0.0f}, soft + 1.0f);
        break;
      }
      case UIQuadKind::Ring: {
        const float width = std::max(quad.lineWidth, 0.0f) * scale;
        if (!(width > 0.0f)) break;
        Join(0, 0);
        Push(quad, scale, kUIRing, {width, 0.0f, width, 0.0f}, 1.0f);
        break;
      }
    }
  }
}

}  // namespace engine::gl
