#include "game/levels/portraits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/levels/content_store.h"
#include "game/util/game_layers.h"
#include "game/util/geometry_helpers.h"

using engine::Pixels;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Where the character sits while it is drawn: far below the table, so no other camera sees it
// even for the moment it is there.
constexpr Vector3 kStudio{0.0f, -500.0f, 0.0f};
// A model without the focus part is framed by this share of its height, from its top.
constexpr float kTopShare = 0.3f;

struct Bounds {
  Vector3 min{std::numeric_limits<float>::max()};
  Vector3 max{std::numeric_limits<float>::lowest()};
  bool empty = true;

  void Add(Vector3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    empty = false;
  }
  Vector3 centre() const { return (min + max) * 0.5f; }
  float height() const { return max.y - min.y; }
};

// Every shape of the tree is one unit across before its transform, so the corners of the unit
// cube, carried to the world, bound it.
void AddShapes(const Transform& transform, Bounds& bounds) {
  const SceneObject& object = transform.sceneObject();
  if (!object.activeSelf()) return;
  if (const auto* shape = object.GetComponent<engine::MeshRenderer>(); shape && shape->enabled()) {
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local{(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                          (corner & 4) ? 0.5f : -0.5f};
      bounds.Add(transform.TransformPoint(local));
    }
  }
  for (const Transform* child : transform.children()) AddShapes(*child, bounds);
}

// Each pixel the mean of a 2 x 2 block; premultiplied colours average as they are.
Pixels Halve(const Pixels& big) {
  Pixels small;
  small.width = big.width / 2;
  small.height = big.height / 2;
  small.rgba.resize(static_cast<std::size_t>(small.width) * static_cast<std::size_t>(small.height) *
                    4u);
  const auto at = [&](int x, int y, int c) {
    return static_cast<int>(
        big.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(big.width) +
                  static_cast<std::size_t>(x)) *
                     4u +
                 static_cast<std::size_t>(c)]);
  };
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                        at(2 * x + 1, 2 * y + 1, c);
        small.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(small.width) +
                    static_cast<std::size_t>(x)) *
                       4u +
                   static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return small;
}

// The last `share` of the rows fade to nothing, smoothly; premultiplied, so every channel
// scales.
void FadeBottom(Pixels& picture, float share) {
  const int rows = static_cast<int>(share * static_cast<float>(picture.height));
  for (int i = 0; i < rows; ++i) {
    const int y = picture.height - 1 - i;
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(rows);
    const float keep = t * t * (3.0f - 2.0f * t);
    auto* row = picture.rgba.data() +
                static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) * 4u;
    for (int k = 0; k < picture.width * 4; ++k) {
      row[k] = static_cast<std::uint8_t>(static_cast<float>(row[k]) * keep + 0.5f);
    }
  }
}

}  // namespace

Pixels RenderPortrait(const SceneObject& model, const PortraitFraming& framing,
                      engine::Renderer& renderer) {
  const engine::Quaternion turn = engine::AngleAxis(framing.turn, engine::vec3::up);
  SceneObject& sitter = engine::Instantiate(model, kStudio, turn);
  sitter.SetActive(true);
  ExtensionMethods::SetLayerRecursive(sitter, kPortraitLayer);

  Bounds focus;
  if (const Transform* part = sitter.transform().FindInHierarchy(framing.focusPart)) {
    AddShapes(*part, focus);
  }
  if (focus.empty) {
    Bounds whole;
    AddShapes(sitter.transform(), whole);
    if (whole.empty) {
      engine::Log::Error("the model '", model.name(), "' shows no shape: it has no portrait");
      engine::Destroy(sitter);
      return {};
    }
    engine::Log::Warning("the model '", model.name(), "' has no part '", framing.focusPart,
                         "' that shows: its portrait is framed by the top of the model");
    const float size = whole.height() * kTopShare;
    const Vector3 centre = whole.centre();
    focus = {};
    focus.Add({centre.x, whole.max.y - size, centre.z});
    focus.Add({centre.x, whole.max.y, centre.z});
  }
  const float size = std::max(focus.height(), 0.01f);
  const Vector3 aim = focus.centre() + framing.aim * size;
  const Vector3 eye = aim + turn * framing.camera * size;

  SceneObject& lens = engine::CreateObject("PortraitCamera");
  lens.transform().SetPositionAndRotation(eye, engine::LookRotation(aim - eye));
  auto& camera = lens.AddComponent<engine::Camera>();
  camera.fieldOfView = framing.fieldOfView;
  camera.nearClipPlane = 0.05f * size;
  camera.farClipPlane = 100.0f * size;
  camera.cullingMask = engine::LayerMask{1} << kPortraitLayer;
  camera.backgroundColor = framing.background;
  // Drawn only here, never as one of the screen's cameras.
  camera.SetEnabled(false);

  const int side = framing.pixels * 2;
  Pixels big = renderer.DrawOffscreen(engine::Engine::current(), camera, side, side);
  engine::Destroy(lens);
  engine::Destroy(sitter);
  if (big.width != side || big.height != side) return {};
  Pixels picture = Halve(big);
  FadeBottom(picture, framing.fade);
  return picture;
}

int MakeCharacterPortraits(ContentStore& content, engine::Renderer& renderer) {
  int made = 0;
  for (const auto& [id, character] : content.characters()) {
    const SceneObject* model = character->model.get();
    if (!model) {
      engine::Log::Error("the character '", id, "' has no model: its selection button keeps ",
                         "its icon");
      continue;
    }
    Pixels picture = RenderPortrait(*model, content.portrait(), renderer);
    if (picture.rgba.empty()) {
      engine::Log::Error("the portrait of the character '", id,
                         "' was not drawn: its selection button keeps its icon");
      continue;
    }
    if (content.UseSelectionPicture(id, std::move(picture))) ++made;
  }
  return made;
}
