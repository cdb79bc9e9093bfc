#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_service.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/board/tile.h"
#include "tests/support/engine_fixture.h"

namespace board_test {

// What the board tests hand a column and a board: a hand that keeps the promise of the reach
// (it arrives after 0.3 s and calls back once then) and a highlight that takes its time and
// calls back once.
struct Snap {
  std::string tile;
  float time;
  double calledAt;
};
struct Highlighted {
  std::string tile;
  PlayerGender unlockedBy;
  PlayerGender player;
};

// A fresh engine with a column template and pictures to deal.
class BoardTest : public support::EngineTest {
 protected:
  static constexpr float kSpacing = 1.7f;  // tile depth 1.5 plus gap 0.2

  BoardTest() {
    auto& column = engine::CreateTemplate("Column");
    auto& box = column.AddComponent<engine::BoxCollider>();
    column.AddComponent<BoardColumn>().boxCollider = box;
    columnTemplate = &column;
  }

  // The hand: every reach is written down in `snaps`.
  BoardColumn::Reach Hand() {
    return [snapped = snaps](Tile& tile, std::function<void()> arrived) {
      snapped->push_back({tile.sceneObject().name(), 0.3f, engine::Time::timeAsDouble()});
      engine::Tweens().DelayedCall(0.3f, [arrived] { arrived(); });
    };
  }

  // The highlight: every one is written down in `highlights`; `onHighlightDone` runs just
  // before the board's callback.
  Board::Highlight Highlight() {
    return [this](Tile& tile, PlayerGender unlockedBy, PlayerGender player,
                  std::function<void()> done) {
      highlights->push_back({tile.sceneObject().name(), unlockedBy, player});
      engine::Tweens().DelayedCall(1.0f, [this, done] {
        if (onHighlightDone) onHighlightDone();
        done();
      });
    };
  }

  // A tile object the way the templates build one: a root with the Tile, a model child, and the
  // top face picture under the model. Null picture: the empty tile.
  Tile& MakeTile(const std::string& name, const engine::Sprite* picture,
                 PlayerGender target = PlayerGender::Male) {
    auto& root = engine::CreateObject(name);
    auto& model = engine::CreateObject("model", &root.transform());
    auto& face = engine::CreateObject("face", &model.transform());
    auto& renderer = face.AddComponent<engine::SpriteRenderer>();
    auto& tile = root.AddComponent<Tile>();
    tile.model = model.transform();
    tile.topFaceSpriteRenderer = renderer;
    tile.targetPlayer = target;
    if (picture) tile.SetTileData(DataFor(picture));
    return tile;
  }

  // The one item record of a picture, as the content shares it.
  const TileData* DataFor(const engine::Sprite* picture) {
    for (const auto& d : data) {
      if (d->sprite == picture) return d.get();
    }
    data.push_back(std::make_unique<TileData>(TileData{picture->name(), picture, nullptr, ""}));
    return data.back().get();
  }

  // Tiles for one column, named "<prefix>0".., showing the pictures given.
  std::vector<engine::Ref<engine::SceneObject>> MakeTiles(
      const std::string& prefix, const std::vector<const engine::Sprite*>& pictures) {
    std::vector<engine::Ref<engine::SceneObject>> made;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      made.emplace_back(MakeTile(prefix + std::to_string(i), pictures[i]).sceneObject());
    }
    return made;
  }

  // Turns every tile of the column face up at once.
  static void FaceUp(const BoardColumn& column) {
    for (const auto& t : column.tiles) {
      if (t->UpsideDown()) t->Flip(0.0f);
    }
  }

  const engine::Sprite apple{"apple", engine::IconImage{}};
  const engine::Sprite pear{"pear", engine::IconImage{}};
  const engine::Sprite plum{"plum", engine::IconImage{}};
  const engine::Sprite orange{"orange", engine::IconImage{}};
  std::vector<std::unique_ptr<TileData>> data;
  std::shared_ptr<std::vector<Snap>> snaps = std::make_shared<std::vector<Snap>>();
  std::shared_ptr<std::vector<Highlighted>> highlights =
      std::make_shared<std::vector<Highlighted>>();
  std::function<void()> onHighlightDone;
  engine::SceneObject* columnTemplate = nullptr;
};

}  // namespace board_test
