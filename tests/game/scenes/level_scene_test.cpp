#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite_renderer.h"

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

// The tiles of the biggest boards rest on the trays, the seats on the chairs, and each tile's
// shadow keeps to the tray under it, fading as the tile rises.
TEST_F(MatchTest, TheTilesLieOnTraysTheSeatsOnChairsAndShadowsKeepToTheTray) {
  Open(12);
  Begin(PlayerGender::Male, true);
  std::vector<const engine::Transform*> trays, seats;
  int roomParts = 0;
  for (const engine::MeshRenderer* mesh :
       engine::RenderWorld::Of(engine::Engine::current()).meshRenderers()) {
    const engine::Transform& t = mesh->transform();
    const std::string& name = t.sceneObject().name();
    if (name == "Tray") trays.push_back(&t);
    if (name == "ChairSeat") seats.push_back(&t);
    // What stands on its own in the scene, apart from the things that move.
    if (!t.parent() && name != "TurnArrow") ++roomParts;
  }
  ASSERT_EQ(trays.size(), 2u);
  ASSERT_EQ(seats.size(), 2u);
  // Every part costs the frame its triangles: the room, table, chairs and trays stay few.
  EXPECT_LE(roomParts, 25);
  const auto top = [](const engine::Transform& t) {
    return t.position().y + t.localScale().y * 0.5f;
  };
  const auto over = [](const engine::Transform& t, Vector3 p, float halfX, float halfZ) {
    const Vector3 c = t.position(), s = t.localScale() * 0.5f;
    return p.x - halfX >= c.x - s.x && p.x + halfX <= c.x + s.x && p.z - halfZ >= c.z - s.z &&
           p.z + halfZ <= c.z + s.z;
  };
  for (const Board* board : {Match().PlayerBoard(), Match().EnemyBoard()}) {
    for (const auto& column : board->columns) {
      for (const auto& tile : column->tiles) {
        const Vector3 p = tile->transform().position();
        const bool onATray = std::any_of(trays.begin(), trays.end(), [&](const auto* tray) {
          return over(*tray, p, 0.5f, 0.8f) && std::abs(top(*tray) - (p.y - 0.15f)) < 1e-4f;
        });
        EXPECT_TRUE(onATray) << p.x << "," << p.y << "," << p.z;
      }
    }
  }
  for (const char* spawn : {"MaleSpawn", "FemaleSpawn"}) {
    const Vector3 at = engine::FindObject(spawn)->transform().position();
    const bool onAChair = std::any_of(seats.begin(), seats.end(), [&](const auto* seat) {
      return over(*seat, at, 0.0f, 0.0f) && std::abs(top(*seat) - at.y) < 1e-4f;
    });
    EXPECT_TRUE(onAChair) << spawn;
  }

  Tile& tile = *Match().PlayerBoard()->columns[2]->tiles[1];
  const engine::Transform* shadow = nullptr;
  for (engine::Transform* child : tile.transform().children()) {
    if (child->sceneObject().name() == "shadow") shadow = child;
  }
  ASSERT_NE(shadow, nullptr);
  const auto& spot = *shadow->sceneObject().GetComponent<engine::SpriteRenderer>();
  const Vector3 rest = tile.transform().position();
  Tick();
  EXPECT_NEAR(shadow->position().y, rest.y - 0.15f, 0.01f);
  EXPECT_NEAR(spot.color.a, 1.0f, 1e-5f);
  // Lifted half-way to where a shadow is gone, and moved aside: the shadow stays on the tray
  // beneath it, a quarter as dark.
  tile.transform().SetPosition(rest + Vector3{0.3f, 1.5f, 0.2f});
  Tick();
  EXPECT_NEAR(shadow->position().x, rest.x + 0.3f, 1e-4f);
  EXPECT_NEAR(shadow->position().z, rest.z + 0.2f, 1e-4f);
  EXPECT_NEAR(shadow->position().y, rest.y - 0.15f, 0.01f);
  EXPECT_NEAR(spot.color.a, 0.25f, 0.01f);
  tile.transform().SetPosition(rest + Vector3{0.0f, 4.0f, 0.0f});
  Tick();
  EXPECT_EQ(spot.color.a, 0.0f);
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
