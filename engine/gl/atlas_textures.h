#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/atlas/atlas_page.h"
#include "engine/atlas/sprite_atlas.h"
#include "engine/gl/gl_functions.h"
#include "engine/render/renderer.h"

namespace engine::gl {

// One GL texture per atlas page: RGBA8 for the sprite pages (premultiplied), R8 for the glyph
// coverage pages. A page is uploaded again only when its version has moved on since its last
// upload, so a steady frame uploads nothing. Delete it while the context is current.
class PageTextures {
 public:
  explicit PageTextures(const Functions& gl) : gl_(gl) {}
  ~PageTextures();
  PageTextures(const PageTextures&) = delete;
  PageTextures& operator=(const PageTextures&) = delete;

  // The texture of page `index`, made if new; its pixels come with the next Upload.
  GLuint Texture(int index);
  // Uploads every page that changed since its last upload (and makes textures for new ones).
  void Upload(std::span<const AtlasPage> pages);
  // How many page uploads there have been, for tests.
  std::uint64_t uploadCount() const { return uploads_; }

 private:
  struct Entry {
    GLuint texture = 0;
    bool uploaded = false;
    std::uint64_t version = 0;
  };

  Functions gl_;
  std::vector<Entry> entries_;
  std::uint64_t uploads_ = 0;
};

// The sprite atlas's pages as textures, for the world pass and the interface: a sprite is drawn
// into the atlas the first time it is asked for, and its page uploaded before the draw.
class AtlasTextures final : public SpriteTextures {
 public:
  AtlasTextures(const Functions& gl, SpriteAtlas& atlas) : atlas_(atlas), pages_(gl) {}

  // The page's texture and the picture's uv with v0 at its bottom; texture 0 (a plain
  // rectangle) for a sprite with no picture.
  SpriteTexture Find(const Sprite& sprite) override;
  void BeforeDraw() override { pages_.Upload(atlas_.pages()); }

  SpriteAtlas& atlas() { return atlas_; }
  PageTextures& pages() { return pages_; }

 private:
  SpriteAtlas& atlas_;
  PageTextures pages_;
};

}  // namespace engine::gl
