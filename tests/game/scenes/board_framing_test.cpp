// The board view framed from the level's boards, on the smallest boards and the biggest, at the
// phone's size and at half of it: everything a player needs is on the screen, and the boards fill
// most of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/character.h"
#include "tests/support/must.h"
#include "tools/sim/headless_game.h"

namespace {

using engine::Vector3;

struct Case {
  std::int32_t level;
  int width, height;
  // The least share of the screen's width and height the tiles' centres span: two columns of
  // two, or five of four.
  float across, up;
};

TEST(BoardFraming, BothBoardsTheTileInHandAndBothHeadsShowAndTheBoardsFillTheView) {
  HeadlessSession session(TILETABLE_CONTENT_DIR);
  for (const Case& c : {Case{1, 1080, 1920, 0.15f, 0.4f}, Case{1, 540, 960, 0.15f, 0.4f},
                        Case{12, 1080, 1920, 0.4f, 0.52f}, Case{12, 540, 960, 0.4f, 0.52f}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.width << "x" << c.height);
    session.engine().SetScreenSize(c.width, c.height);
    HeadlessGame game(session.content(), c.level, PlayerGender::Male, 1);
    for (int i = 0; i < 400; ++i) game.Tick();  // the camera has come to the board view
    const BoardManager& match = support::Must(BoardManager::Instance.get());
    const engine::Camera& camera =
        support::Must(support::Must(CameraController::Instance.get()).mainCam.get());
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    auto onScreen = [&](Vector3 p, const char* what) {
      const Vector3 s = camera.WorldToScreenPoint(p);
      EXPECT_GT(s.z, 0.0f) << what;
      EXPECT_GE(s.x, 0.0f) << what;
      EXPECT_LE(s.x, static_cast<float>(c.width)) << what;
      EXPECT_GE(s.y, 0.0f) << what;
      EXPECT_LE(s.y, static_cast<float>(c.height)) << what;
      return s;
    };
    for (const Board* board : {match.PlayerBoard(), match.EnemyBoard()}) {
      for (const auto& column : support::Must(board).columns) {
        for (const auto& tile : column->tiles) {
          const Vector3 s = onScreen(tile->transform().position(), "a tile of a board");
          left = std::min(left, s.x), right = std::max(right, s.x);
          bottom = std::min(bottom, s.y), top = std::max(top, s.y);
        }
      }
    }
    onScreen(support::Must(match.currentTile.get()).transform().position(), "the tile in hand");
    for (const Character* who : {match.maleCharacter.get(), match.femaleCharacter.get()}) {
      const engine::Transform& skull =
          support::Must(support::Must(who).transform().FindInHierarchy("Skull"));
      onScreen(skull.position() + Vector3{0.0f, 0.5f * skull.lossyScale().y, 0.0f}, "a head's top");
    }
    EXPECT_GE((right - left) / static_cast<float>(c.width), c.across);
    EXPECT_GE((top - bottom) / static_cast<float>(c.height), c.up);
  }
}

}  // namespace
