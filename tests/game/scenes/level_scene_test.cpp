#include <gtest/gtest.h>

#include <algorithm>

#include "game/presentation/character.h"
#include "game/presentation/object_pooler.h"
#include "game/presentation/turn_arrow.h"
#include "tests/game/match/match_fixture.h"

namespace {

using engine::Vector3;
using match_test::MatchTest;

TEST_F(MatchTest, TheBoardViewShowsBothBiggestBoardsOnAnUprightScreen) {
  Open(12);  // 5 columns of 4: the biggest boards
  Begin(PlayerGender::Male, true);
  engine::SceneObject* view = engine::FindObject("BoardView");
  ASSERT_NE(view, nullptr);
  // The game flow switches to the board view once a gender is chosen; let the camera settle.
  CameraController::Instance->SetTarget(view, false, 0.5f);
  Tick(600);
  const engine::Camera& camera = *CameraController::Instance->mainCam;
  const float width = 1080.0f, height = 1920.0f;
  for (const Board* board : {Match().PlayerBoard(), Match().EnemyBoard()}) {
    for (const auto& column : board->columns) {
      for (const auto& tile : column->tiles) {
        // The four corners of the tile's top face, with a margin for the screen's edges.
        for (float dx : {-0.5f, 0.5f}) {
          for (float dz : {-0.8f, 0.8f}) {
            const Vector3 p =
                camera.WorldToScreenPoint(tile->transform().position() + Vector3{dx, 0.15f, dz});
            EXPECT_GT(p.z, 0.0f);
            EXPECT_GT(p.x, 0.02f * width);
            EXPECT_LT(p.x, 0.98f * width);
            EXPECT_GT(p.y, 0.02f * height);
            EXPECT_LT(p.y, 0.98f * height);
          }
        }
      }
    }
  }
}

TEST_F(MatchTest, TheTableIsLaidOutAsTheMatchExpects) {
  Open(12);
  Begin(PlayerGender::Male, true);
  // The current tile waits at the centre, between the boards' near ends.
  EXPECT_LT(engine::Distance(Match().currentTile->transform().position(), {0, 0, 0}), 1e-4f);
  const BoardColumn& near = *Match().PlayerBoard()->columns[0];
  EXPECT_GT(near.tiles[0]->transform().position().z, near.tiles[1]->transform().position().z);
  EXPECT_LT(near.tiles[0]->transform().position().z, 0.0f);
  // The user sits behind the user's board, the computer across the table facing the user.
  const Character& boy = *Match().maleCharacter;
  const Character& girl = *Match().femaleCharacter;
  EXPECT_LT(boy.transform().position().z, near.tiles.back()->transform().position().z);
  EXPECT_GT(boy.transform().forward().z, 0.99f);
  EXPECT_LT(girl.transform().forward().z, -0.99f);
  // The arrow points at the computer's side until it spins.
  EXPECT_GT(TurnArrow::Instance->transform().forward().z, 0.99f);
  // Only the user's pick boxes are on the column layer and enabled.
  EXPECT_EQ(near.sceneObject().layer(), engine::Layers::NameToLayer("Columns"));
}

TEST_F(MatchTest, ATutorialArrowBobsOverWhereItIsPlaced) {
  Open(1);
  ObjectPooler* pool = ObjectPooler::Instance.get();
  ASSERT_NE(pool, nullptr);
  engine::SceneObject& arrow = pool->GetPooledObject();
  arrow.transform().SetPosition({2.0f, 0.0f, -1.5f});
  const engine::Transform& shape = arrow.transform().GetChild(0);
  float low = 1e9f, high = -1e9f;
  for (int frame = 0; frame < 120; ++frame) {
    Tick();
    const engine::Vector3 at = shape.position();
    EXPECT_NEAR(at.x, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, -1.5f, 1e-4f);
    low = std::min(low, at.y);
    high = std::max(high, at.y);
  }
  // It stays where it was put and bobs a quarter unit either way about its lift.
  EXPECT_NEAR(low, 1.4f - 0.25f, 0.02f);
  EXPECT_NEAR(high, 1.4f + 0.25f, 0.02f);
  EXPECT_NEAR(arrow.transform().position().y, 0.0f, 1e-5f);
}

}  // namespace
