#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "game/levels/content_store.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/object_pooler.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/must.h"

namespace match_test {

// Keeps the game flow's promises: a highlight takes its time and calls back once; game over is
// recorded.
class FakeGameFlow : public GameManager {
 public:
  std::shared_ptr<int> highlights = std::make_shared<int>(0);
  std::shared_ptr<std::vector<bool>> results = std::make_shared<std::vector<bool>>();
  std::function<void(bool)> onGameOver;  // runs as game over is recorded

  void HighlightTile(Tile&, PlayerGender, PlayerGender, std::function<void()> callback) override {
    ++*highlights;
    engine::Tweens().DelayedCall(0.3f, [callback] { callback(); });
  }
  void GameOver(bool win) override {
    results->push_back(win);
    if (onGameOver) onGameOver(win);
  }
};

// The game's own scenes on a fresh engine, loaded to the level scene of a chosen level, with a
// stand-in for the game flow.
class MatchTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // With `standIn`, a stand-in replaces the scene's own game flow.
  void Open(int level, std::uint64_t randomSeed = 0, bool standIn = true) {
    running.reset();
    content.reset();
    engine::EngineConfig config;
    config.randomSeed = randomSeed;
    running.emplace(config);
    std::vector<std::string> errors;
    content = ContentStore::Load(TILETABLE_CONTENT_DIR, errors);
    ASSERT_TRUE(content) << errors.front();
    engine::Prefs::SetInt(LevelManager::kLevelKey, level);
    RegisterGameScenes(*content, {.interface = false});
    running->scenes().LoadNow(kFirstScene);
    Tick();
    ASSERT_EQ(engine::ActiveScene().buildIndex, kLevelScene);
    if (standIn) {
      flow = &engine::CreateObject("GameFlow").AddComponent<FakeGameFlow>();
      // The stand-in hands out the scene's tutorial arrows, as the scene's own flow would.
      flow->tutorialArrowPooler = ObjectPooler::Instance;
    }
    Tick();
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) running->Tick(kFrame);
  }
  // Ticks until `done` holds, at most `frames` frames; false if it never did.
  bool TickUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }
  BoardManager& Match() { return *BoardManager::Instance; }
  engine::InputSystem& Input() { return running->Module<engine::InputSystem>(); }

  // Where a column's pick box appears on the screen.
  engine::Vector2 ScreenPointOf(const BoardColumn& column) const {
    const engine::Vector3 centre = column.transform().TransformPoint(column.boxCollider->center);
    const engine::Vector3 screen = CameraController::Instance->mainCam->WorldToScreenPoint(centre);
    return {screen.x, screen.y};
  }
  void Press(engine::Vector2 at) { Input().PushPointerDown(at); }
  void Release(engine::Vector2 at) { Input().PushPointerUp(at); }
  void Click(const BoardColumn& column) {
    Press(ScreenPointOf(column));
    Release(ScreenPointOf(column));
  }
  bool Waiting() { return Match().state == BoardManager::State::WaitingForPlayerInput; }
  // After a position laid out by hand on the tiles: the match takes it.
  void Laid() { Match().TakeShownPosition(); }

  // Deals for a user of `gender` and brings in the empty tile, the user (or not) first.
  void Begin(PlayerGender gender, bool userFirst) {
    Match().SetPlayerType(gender);
    Match().StartGame(userFirst);
    ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 60));
  }

  // Every dealt tile names `gender`, so whoever plays it gets the next move.
  void EveryTileNames(PlayerGender gender) {
    for (const engine::Ref<engine::SceneObject>& t : Match().tiles) {
      support::Must(t->GetComponent<Tile>()).targetPlayer = gender;
    }
    Match().TakeShownPosition();
  }

  // Swaps the tile in hand (the empty tile, before the first move) with the far tile of `column`,
  // places and all, so the next move into `column` pushes the empty tile out. Returns the tile
  // now in hand.
  Tile& SwapHandWithFarTile(BoardColumn& column) {
    Tile& empty = *Match().currentTile;
    Tile& item = *column.tiles.back();
    EXPECT_TRUE(empty.IsEmpty());
    const engine::Vector3 far = item.transform().position();
    item.transform().SetPosition(empty.transform().position());
    empty.transform().SetPosition(far);
    column.tiles.back() = empty;
    Match().currentTile = item;
    Match().TakeShownPosition();
    return item;
  }

  // Lays the tiles out so that pushing the tile in hand into column `index` of `board` completes
  // that column: the empty tile in hand trades places with the column's far tile, which comes
  // into hand, and the tiles before the far one show its item. With `wholeBoard`, every other
  // column shows one item too, so the move completes the board. All of them face up.
  void OneMoveFromComplete(Board& board, std::size_t index, bool wholeBoard) {
    BoardColumn& column = *board.columns[index];
    Tile& item = SwapHandWithFarTile(column);
    auto show = [](Tile& tile, const TileData* data) {
      tile.SetTileData(data);
      if (tile.UpsideDown()) tile.Flip(0.0f);
    };
    const TileData* data = item.TileData();
    show(item, data);
    for (std::size_t k = 0; k + 1 < column.tiles.size(); ++k) show(*column.tiles[k], data);
    if (wholeBoard) {
      for (const engine::Ref<BoardColumn>& other : board.columns) {
        if (other.get() == &column) continue;
        const TileData* own = other->tiles[0]->TileData();
        for (const engine::Ref<Tile>& tile : other->tiles) show(*tile, own);
      }
    }
    Match().TakeShownPosition();
  }

  // The content outlives the engine: the scenes point into it.
  engine::LogCapture log;
  std::unique_ptr<ContentStore> content;
  std::optional<engine::Engine> running;
  FakeGameFlow* flow = nullptr;
};

}  // namespace match_test
