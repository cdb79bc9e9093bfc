// While a match waits for a move, nothing of the interface lies over what the player must see:
// either board, the tile in hand or either character's head, on every screen shape, on the
// first level (with its hints) and the last (the largest boards).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/board/tile.h"
#include "game/levels/content_store.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/character.h"
#include "game/ui/ui_manager.h"
#include "tests/game/analytics/memory_clients.h"
#include "tests/game/scenes/screen_shapes.h"
#include "tests/support/must.h"
#include "tests/support/shipped_game.h"
#include "tools/sim/button_press.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using interface_test::Screen;

// Each case starts the shipped game at one screen size and level, chooses the boy, and ticks until
// the match waits for the user's move. WhatMustShow then projects the boards, the tile in hand and
// the heads through the main camera into canvas rectangles, while Drawn gathers the interface
// elements that put something on the screen. The test compares each pair of the two lists, so both
// must be taken from the same settled frame. An overlap of bounding rectangles counts as covering,
// even where the shapes inside them do not touch.
constexpr double kFrame = 1.0 / 60.0;

// What must stay in sight, each as the canvas rectangle its projection covers.
struct Seen {
  std::string what;
  Rect rect;
};

// Starts from an inverted rectangle, so the first corner sets both ends and later ones widen it:
// corners landing at (10, 40) and (30, 20) give min (10, 20) and max (30, 40). With no corners the
// inverted rectangle comes back, which bounds nothing.
Rect Around(const std::vector<Vector3>& corners, const engine::Camera& camera,
            const engine::Canvas& canvas) {
  Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const Vector3& c : corners) {
    const Vector3 at = camera.WorldToScreenPoint(c);
    const Vector2 units = canvas.ScreenToCanvas({at.x, at.y});
    r = {glm::min(r.min, units), glm::max(r.max, units)};
  }
  return r;
}

// The eight corners of a box of `size` about `centre`, axis-aligned.
void BoxCorners(Vector3 centre, Vector3 size, std::vector<Vector3>& out) {
  // Corners are appended and `out` is not cleared, so one list can gather many boxes. A size of
  // {1, 0.3, 1.6} about the origin gives x of ±0.5, y of ±0.15 and z of ±0.8.
  for (float x : {-0.5f, 0.5f}) {
    for (float y : {-0.5f, 0.5f}) {
      for (float z : {-0.5f, 0.5f}) out.push_back(centre + size * Vector3{x, y, z});
    }
  }
}

// A tile's slab, a little generous: one unit across, 1.6 along, 0.3 thick.
void TileCorners(const Tile& tile, std::vector<Vector3>& out) {
  // The position of `stand` is used when it is set, and the tile's own transform otherwise.
  const engine::Transform* shown = tile.stand.get();
  BoxCorners(shown ? shown->position() : tile.transform().position(), {1.0f, 0.3f, 1.6f}, out);
}

std::vector<Seen> WhatMustShow(const BoardManager& match, const engine::Camera& camera,
                               const engine::Canvas& canvas) {
  std::vector<Seen> seen;
  for (const auto& [name, board] : {std::pair{"the user's board", match.PlayerBoard()},
                                    std::pair{"the computer's board", match.EnemyBoard()}}) {
    // One list for the whole board makes one rectangle around all its tiles, so the gaps between
    // columns must stay uncovered too.
    std::vector<Vector3> corners;
    for (const auto& column : support::Must(board).columns) {
      for (const auto& tile : support::Must(column.get()).tiles) {
        TileCorners(support::Must(tile.get()), corners);
      }
    }
    seen.push_back({name, Around(corners, camera, canvas)});
  }
  std::vector<Vector3> inHand;
  TileCorners(support::Must(match.currentTile.get()), inHand);
  seen.push_back({"the tile in hand", Around(inHand, camera, canvas)});
  for (const auto& [name, who] : {std::pair{"the user's head", match.ourCharacter()},
                                  std::pair{"the computer's head", match.enemyCharacter()}}) {
    std::vector<Vector3> corners;
    // The skull is a sphere one unit across before its scale.
    std::function<void(const engine::Transform&)> find = [&](const engine::Transform& t) {
      // The lossy scale takes in the scales of the parents, so it is the skull's full size in the
      // world. The search goes on below a match, and any further skull would widen the same
      // rectangle.
      if (t.sceneObject().name() == "Skull") BoxCorners(t.position(), t.lossyScale(), corners);
      for (const engine::Transform* child : t.children()) find(*child);
    };
    find(support::Must(who).transform());
    // Without a skull the rectangle would stay inverted and the overlap check would have nothing
    // real to test.
    EXPECT_FALSE(corners.empty()) << name << " has no skull";
    seen.push_back({name, Around(corners, camera, canvas)});
  }
  return seen;
}

// Every element that draws something, on and inside the canvas.
void Drawn(const engine::Transform& t, std::vector<const engine::RectTransform*>& out) {
  for (const engine::Transform* child : t.children()) {
    const engine::SceneObject& object = child->sceneObject();
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!object.activeInHierarchy()) continue;
    const auto* rect = object.GetComponent<engine::RectTransform>();
    const auto* image = object.GetComponent<engine::Image>();
    const auto* text = object.GetComponent<engine::Text>();
    const bool draws =
        (image && image->color.a > 0.0f) || (text && text->color.a > 0.0f && !text->text().empty());
    if (rect && draws) out.push_back(rect);
    // The children are visited even when the parent draws nothing, since a clear container can
    // hold visible elements.
    Drawn(*child, out);
  }
}

class PlayCoverTest : public ::testing::TestWithParam<std::tuple<Screen, int>> {
 protected:
  void TearDown() override {
    // The engine goes before the content, because the scenes point into it.
    running.reset();
    content.reset();
  }
  analytics_test::UsingMemoryClients clients;
  std::unique_ptr<ContentStore> content;
  std::optional<engine::Engine> running;
};

TEST_P(PlayCoverTest, NothingCoversTheBoardsTheTileInHandOrAHead) {
  const auto& [screen, level] = GetParam();
  engine::EngineConfig config;
  config.screenWidth = screen.width;
  config.screenHeight = screen.height;
  // A fixed seed gives each run of a case the same random draws.
  config.randomSeed = 5;
  running.emplace(config);
  content = support::StartShippedGame(*running);
  ASSERT_TRUE(content);
  LevelManager::Instance->SetCurrentLevel(level);
  LevelManager::Instance->LoadCurrentLevel();
  auto tick = [&](const std::function<bool()>& done, int frames) {
    // The condition is tested before each frame, so nothing is ticked if it already holds. A limit
    // of 900 frames is 15 seconds of game time.
    for (int i = 0; i < frames && !done(); ++i) running->Tick(kFrame);
    return done();
  };
  UIManager& ui = support::Must(UIManager::Instance.get());
  ASSERT_TRUE(tick(
      [&] { return GameManager::Instance && button_press::CanPress(ui.selectBoyButton); }, 900));
  button_press::PressIfShown(ui.selectBoyButton);
  ASSERT_TRUE(tick(
      [&] {
        // The manager is fetched anew on each check, as it may not exist yet.
        const BoardManager* m = BoardManager::Instance.get();
        return m && m->ShownTurn() == BoardManager::Turn::User &&
               m->state == BoardManager::State::WaitingForPlayerInput;
      },
      900));
  // The camera glides onto the board view, and the tile in hand is held out.
  for (int i = 0; i < 240; ++i) running->Tick(kFrame);
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  // Four more seconds have passed since the wait ended, so the turn is checked again before
  // anything is measured.
  ASSERT_EQ(match.ShownTurn(), BoardManager::Turn::User) << "the user's turn passed untouched";
  const engine::Camera& camera =
      support::Must(support::Must(CameraController::Instance.get()).mainCam.get());
  const engine::Canvas& canvas = support::Must(ui.uiCanvas.get());
  const std::vector<Seen> seen = WhatMustShow(match, camera, canvas);
  std::vector<const engine::RectTransform*> drawn;
  Drawn(canvas.transform(), drawn);
  // An empty list would let the loops below pass without comparing anything.
  ASSERT_FALSE(drawn.empty());
  for (const engine::RectTransform* element : drawn) {
    for (const Seen& s : seen) {
      // Both rectangles are in canvas units. A failed expectation does not stop the loops, so one
      // run reports every covering pair.
      EXPECT_FALSE(element->worldRect().Overlaps(s.rect))
          << element->sceneObject().name() << " (under "
          << support::Must(element->transform().parent()).sceneObject().name() << ") covers "
          << s.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayCoverTest,
                         ::testing::Combine(::testing::ValuesIn(interface_test::kScreens),
                                            ::testing::Values(1, 12)),
                         [](const ::testing::TestParamInfo<std::tuple<Screen, int>>& param) {
                           // Joins the screen's name and the level, ending in "_Level1" or
                           // "_Level12". GoogleTest needs these names to be unique and made of
                           // letters, digits and underscores.
                           return std::string(std::get<0>(param.param).name) + "_Level" +
                                  std::to_string(std::get<1>(param.param));
                         });

}  // namespace
