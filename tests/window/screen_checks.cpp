#include "tests/window/screen_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>
#include <variant>

#include "engine/core/world.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/board/board_column.h"
#include "game/ui/ui_manager.h"

namespace window_test {
namespace {

constexpr int kHalfBox = 5;

// The pixel scaled to the brightness of `reference`, so that light and shade leave only hue.
Rgb AtBrightnessOf(Rgb pixel, Rgb reference) {
  const float seen = static_cast<float>(pixel.r + pixel.g + pixel.b);
  if (seen <= 0.0f) return pixel;
  const float scale = static_cast<float>(reference.r + reference.g + reference.b) / seen;
  const auto at = [scale](int v) {
    return static_cast<int>(std::lround(static_cast<float>(v) * scale));
  };
  return {at(pixel.r), at(pixel.g), at(pixel.b)};
}

int CountOfHue(const engine::Pixels& pixels, int x, int y, Rgb colour, int tolerance) {
  int count = 0;
  for (int j = y - kHalfBox; j <= y + kHalfBox; ++j) {
    for (int i = x - kHalfBox; i <= x + kHalfBox; ++i) {
      count += Distance(AtBrightnessOf(At(pixels, i, j), colour), colour) <= tolerance ? 1 : 0;
    }
  }
  return count;
}

}  // namespace

bool TileShowsWhereProjected(const engine::Pixels& pixels, const Tile& tile,
                             const engine::Camera& camera, std::string& why) {
  const engine::Transform& model = *tile.model;
  const engine::Transform& face = tile.topFaceSpriteRenderer->transform();
  // The face picture lies on the model's top; turned over, the slab's other side is on top.
  const engine::Vector3 centre = model.position();
  const engine::Vector3 offset = face.position() - centre;
  const engine::Vector3 upper = tile.UpsideDown() ? centre - offset : face.position();
  const engine::Vector3 screen = camera.WorldToScreenPoint(upper);
  const int x = static_cast<int>(screen.x);
  const int y = static_cast<int>(screen.y);
  if (screen.z <= 0.0f || x < kHalfBox || y < kHalfBox || x >= pixels.width - kHalfBox ||
      y >= pixels.height - kHalfBox) {
    why = "off the screen";
    return false;
  }
  constexpr int kArea = (2 * kHalfBox + 1) * (2 * kHalfBox + 1);
  const engine::Sprite* sprite = tile.FaceSprite();
  // Face up: the item's icon; face down: the back every tile shares; the empty tile: its light
  // face plate (lit, so by hue).
  const engine::Sprite* shown = sprite;
  if (tile.UpsideDown()) {
    shown = nullptr;
    for (engine::Transform* side : model.children()) {
      if (side->sceneObject().name() != "back") continue;
      if (const auto* back = side->sceneObject().GetComponent<engine::SpriteRenderer>()) {
        shown = back->sprite;
      }
    }
    if (!shown) {
      why = "no back";
      return false;
    }
  }
  int matching = 0;
  if (shown) {
    const auto& icon = std::get<engine::IconImage>(shown->image());
    matching = CountNear(pixels, x - kHalfBox, y - kHalfBox, x + kHalfBox + 1, y + kHalfBox + 1,
                         Bytes(icon.background), 40) +
               CountNear(pixels, x - kHalfBox, y - kHalfBox, x + kHalfBox + 1, y + kHalfBox + 1,
                         Bytes(icon.foreground), 40);
  } else {
    const engine::MeshRenderer* plate = nullptr;
    for (engine::Transform* side : model.children()) {
      if (side->sceneObject().name() == "facePlate") {
        plate = side->sceneObject().GetComponent<engine::MeshRenderer>();
      }
    }
    if (!plate) {
      why = "no face plate";
      return false;
    }
    matching = CountOfHue(pixels, x, y, Bytes(plate->color), 30);
  }
  if (matching * 2 >= kArea) return true;
  why = "at " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(matching) +
        " of " + std::to_string(kArea) + " pixels match; the centre is " +
        Describe(At(pixels, x, y));
  return false;
}

std::string TilesNotWhereProjected(const engine::Pixels& pixels, const Board& board,
                                   const engine::Camera& camera) {
  std::string wrong;
  int c = 0;
  for (const auto& column : board.columns) {
    int t = 0;
    for (const auto& tile : column->tiles) {
      std::string why;
      if (!TileShowsWhereProjected(pixels, *tile, camera, why)) {
        wrong += "column " + std::to_string(c) + " tile " + std::to_string(t) + ": " + why + "\n";
      }
      ++t;
    }
    ++c;
  }
  return wrong;
}

Coverage CoverageOf(const engine::Pixels& pixels, const engine::Component& element, Rgb colour,
                    int tolerance) {
  const PixelBox box = OnScreen(element);
  return {CountNear(pixels, box.x0, box.y0, box.x1, box.y1, colour, tolerance),
          (box.x1 - box.x0) * (box.y1 - box.y0)};
}

void ExpectTheCaptionInLetters(const engine::Pixels& pixels, engine::Color caption) {
  const UIManager& ui = support::Must(UIManager::Instance.get());
  const PixelBox ink = InkOnScreen(support::Must(ui.youGotImage->GetComponent<engine::Text>()));
  const int letters = CountNear(pixels, ink.x0, ink.y0, ink.x1, ink.y1, Bytes(caption), 40);
  const int area = (ink.x1 - ink.x0) * (ink.y1 - ink.y0);
  EXPECT_GT(letters, area / 60) << letters << " of " << area;
  EXPECT_LT(letters, area / 2) << letters << " of " << area;
}

const engine::Camera& MainCamera() {
  return support::Must(
      support::Must(engine::FindObject("MainCamera")).GetComponent<engine::Camera>());
}

bool ShowsAPicture(const engine::Pixels& pixels) {
  std::unordered_set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pixels.rgba.size() && colours.size() < 64; i += 4 * 7) {
    colours.insert(std::uint32_t{pixels.rgba[i]} << 16 | std::uint32_t{pixels.rgba[i + 1]} << 8 |
                   std::uint32_t{pixels.rgba[i + 2]});
  }
  return colours.size() >= 64;
}

}  // namespace window_test
