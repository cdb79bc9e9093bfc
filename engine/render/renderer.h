#pragma once

// The seam between the running engine and the screen. The app makes a Renderer once it has a
// current GL context and calls Draw after every Tick; nothing else in the engine or the game
// draws. The passes of a frame are described in engine/README.md ("The renderer").

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/pixels.h"
#include "engine/render/png.h"

namespace engine {

class Camera;
class Engine;
class Sprite;

// Where a sprite's picture is: a GL texture name and the part of it that holds the picture, as
// (u0, v0, u1, v1) with v0 at the picture's bottom. Texture 0 means the renderer's own white
// texture, so a sprite with no picture yet is drawn as a plain rectangle of its colour. Colours
// in a texture are premultiplied by their alpha.
struct SpriteTexture {
  std::uint32_t texture = 0;
  Vector4 uv{0.0f, 0.0f, 1.0f, 1.0f};
};

// Turns sprites into textures; the sprite atlases fill it. Asked once per sprite drawn per
// camera, so an answer must be cheap and must not allocate once the sprite is known.
class SpriteTextures {
 public:
  virtual ~SpriteTextures() = default;
  virtual SpriteTexture Find(const Sprite& sprite) = 0;
  // Called once the sprites of a camera's frame have all been found and before anything is
  // drawn with them: where textures that the answers changed are uploaded, once each.
  virtual void BeforeDraw() {}
};

// Work drawn between the cameras, such as the interface. A pass added with afterDepth d runs
// after every camera of depth d or less and before the deeper ones, whether or not a camera of
// depth d exists; passes of the same afterDepth run in the order added. A pass finds the default
// framebuffer bound and the viewport covering it, and may leave any GL state behind.
class RenderPass {
 public:
  virtual ~RenderPass() = default;
  virtual void Draw(Engine& engine, int width, int height) = 0;
};

// The light of the world: one key light and a sky-to-ground ambient term.
struct Lighting {
  // The way the key light travels.
  Vector3 keyDirection{0.35f, -1.0f, 0.55f};
  Color keyColor{0.62f, 0.60f, 0.56f, 1.0f};
  // Ambient light on a face looking straight up, and on one looking straight down. A face
  // turned full to the key light gets about the colour it was given.
  Color skyColor{0.46f, 0.48f, 0.54f, 1.0f};
  Color groundColor{0.28f, 0.25f, 0.23f, 1.0f};
};

// What one Draw drew of the world (the cameras' meshes, sprites and particles; the passes keep
// their own counts).
struct FrameStats {
  std::size_t batches = 0;  // instanced draw calls
  std::size_t instances = 0;
  std::size_t triangles = 0;
};

class Renderer {
 public:
  // Needs a current GL context, OpenGL ES 3.0 (`es`) or desktop OpenGL 3.3 core, whose functions
  // `getProc` finds by name (SDL_GL_GetProcAddress). Null, with `error` set, when a function is
  // missing or a shader does not compile or link (the message names the shader and the line).
  static std::unique_ptr<Renderer> Create(void* (*getProc)(const char*), bool es,
                                          std::string& error);
  virtual ~Renderer() = default;

  // Draws the running engine's world into the default framebuffer, `width` x `height`
  // drawable pixels: every camera that is on, in depth order, and the added passes between them.
  virtual void Draw(Engine& engine, int width, int height) = 0;
  // What the last Draw left in the framebuffer; read it before the window swaps.
  virtual Pixels ReadPixels() = 0;
  // Draws what `camera` sees into a picture of its own, `width` x `height`, away from the
  // screen: the camera's layers at the picture's aspect, cleared to its background colour with
  // that colour's alpha, so the picture may be see-through. Premultiplied RGBA, rows from the
  // top. The camera need not be on; the passes are not run. Empty, with a log line, when the
  // context cannot make the picture.
  virtual Pixels DrawOffscreen(Engine& engine, const Camera& camera, int width, int height) = 0;
  virtual FrameStats lastFrame() const = 0;

  // The renderer does not own these; remove a pass before it goes away. Null textures draw
  // every sprite white.
  virtual void AddPass(int afterDepth, RenderPass& pass) = 0;
  virtual void RemovePass(RenderPass& pass) = 0;
  virtual void SetSpriteTextures(SpriteTextures* textures) = 0;
  virtual void SetLighting(const Lighting& lighting) = 0;
};

}  // namespace engine
