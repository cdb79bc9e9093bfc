#include "engine/gl/atlas_textures.h"

namespace engine::gl {
namespace {

constexpr GLint kSpriteMipLevels = 2;

}  // namespace

PageTextures::~PageTextures() {
  for (const Entry& entry : entries_) {
    if (entry.texture) gl_.DeleteTextures(1, &entry.texture);
  }
}

GLuint PageTextures::Texture(int index) {
  if (index < 0) return 0;
  const auto at = static_cast<std::size_t>(index);
  if (at >= entries_.size()) entries_.resize(at + 1);
  Entry& entry = entries_[at];
  if (entry.texture == 0) {
    gl_.GenTextures(1, &entry.texture);
    gl_.BindTexture(GL_TEXTURE_2D, entry.texture);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return entry.texture;
}

void PageTextures::Upload(std::span<const AtlasPage> pages) {
  bool bound = false;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const AtlasPage& page = pages[i];
    const GLuint texture = Texture(static_cast<int>(i));
    Entry& entry = entries_[i];
    if (entry.uploaded && entry.version == page.version) continue;
    if (!bound) {
      // Coverage rows are one byte a pixel, so they need not start on four-byte boundaries.
      gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      gl_.ActiveTexture(GL_TEXTURE0);
      bound = true;
    }
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    const bool rgba = page.channels == 4;
    gl_.TexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, page.size, page.size, 0,
                   rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, page.pixels.data());
    if (rgba) {
      // Pictures are drawn smaller than they were rasterised (tile faces across the table), so
      // they get a few smaller copies; only two, since the padding between pictures is thin.
      gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kSpriteMipLevels);
      gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      gl_.GenerateMipmap(GL_TEXTURE_2D);
    }
    entry.uploaded = true;
    entry.version = page.version;
    ++uploads_;
  }
}

SpriteTexture AtlasTextures::Find(const Sprite& sprite) {
  const SpriteAtlas::Region& region = atlas_.Lookup(&sprite);
  if (!region.valid()) return {};
  // The atlas counts rows from the top, the seam from the picture's bottom.
  return {pages_.Texture(region.page), {region.uv.u0, region.uv.v1, region.uv.u1, region.uv.v0}};
}

}  // namespace engine::gl
