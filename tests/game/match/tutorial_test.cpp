#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/presentation/object_pooler.h"
#include "game/ui/ui_manager.h"
#include "tests/game/match/match_fixture.h"
#include "tests/support/must.h"

namespace {

using match_test::MatchTest;
using Names = std::vector<std::string>;

constexpr const char* kEmptyHint = "Insert empty tile in any column";
constexpr const char* kFirstItemHint = "Choose a column to insert your tile!";
constexpr const char* kSamePatternHint =
    "The tile can be inserted into the column with same pattern.";

// Records the tutorial texts asked for, in order: the text itself, "hide" and "final".
class RecordingInterface : public UIManager {
 public:
  std::shared_ptr<Names> texts = std::make_shared<Names>();

  void ShowHighlightPanel(PlayerGender, PlayerGender, const engine::Sprite*) override {}
  void HideHighlightPanel(bool) override {}
  void ShowTutorialText(std::string text) override { texts->push_back(text); }
  void HideTutorialText() override { texts->emplace_back("hide"); }
  void ShowFinalTutorialText() override { texts->emplace_back("final"); }
};

class TutorialTest : public MatchTest {
 protected:
  void OpenLevel(int level, bool withInterface = true) {
    arrows.clear();
    texts.reset();
    seen = 0;
    Open(level);
    if (withInterface) {
      auto& ui = engine::CreateObject("Interface").AddComponent<RecordingInterface>();
      ui.labels = content->interface().labels;  // the hints are said in English
      texts = ui.texts;
    }
    Tick();
    // Every arrow the pool holds, so the test can tell which ones are out.
    ObjectPooler& pool = *ObjectPooler::Instance;
    for (int i = 0; i < pool.poolSize; ++i) arrows.emplace_back(pool.GetPooledObject());
    for (const engine::Ref<engine::SceneObject>& a : arrows) pool.ReturnObjectToPool(*a);
  }

  Board& User() { return *Match().playerBoard; }
  BoardColumn& Column(std::size_t i) { return *User().columns[i]; }

  // What the active arrows stand on: "board" or "colN", sorted.
  Names Pointed() {
    Names at;
    for (const engine::Ref<engine::SceneObject>& a : arrows) {
      EXPECT_TRUE(a) << "a tutorial arrow was destroyed";
      if (!a || !a->activeSelf()) continue;
      const engine::Vector3 p = a->transform().position();
      std::string name = "elsewhere";
      if (p == User().transform().position()) name = "board";
      for (std::size_t i = 0; i < User().columns.size(); ++i) {
        if (p == Column(i).transform().position()) name = "col" + std::to_string(i);
      }
      at.push_back(name);
    }
    std::sort(at.begin(), at.end());
    return at;
  }
  // The texts asked for since the last call.
  Names NewTexts() {
    if (!texts) return {};
    Names fresh(texts->begin() + static_cast<std::ptrdiff_t>(seen), texts->end());
    seen = texts->size();
    return fresh;
  }

  // A click on column i, then the frames until the pushed-out tile has landed and the user may
  // move again.
  void Play(std::size_t i) {
    Click(Column(i));
    Tick();
    ASSERT_FALSE(Waiting());
    ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 300));
  }
  // The tile with this place on the user's board gets `data`.
  void Give(std::size_t column, std::size_t index, const TileData* data) {
    support::Must(Column(column).tiles[index].get()).SetTileData(data);
    Laid();
  }
  void FaceUp(Tile& tile) {
    if (tile.UpsideDown()) tile.Flip(0.0f);
    Laid();
  }
  const TileData* Item(std::size_t i) { return Match().LevelData()->playerSprites[i]; }

  std::vector<engine::Ref<engine::SceneObject>> arrows;
  std::shared_ptr<Names> texts;
  std::size_t seen = 0;
};

// The first level from the first tile on: where the arrows stand and which texts come at every
// step, the user holding the turn throughout. Tiles are indexed near end first.
TEST_F(TutorialTest, TheFirstLevelGuidesEveryTurnOfTheUser) {
  OpenLevel(1);
  Match().SetPlayerType(PlayerGender::Male);
  EveryTileNames(PlayerGender::Male);
  const TileData* x = Item(0);
  const TileData* y = Item(1);
  Give(0, 1, x);  // pushed out by the first move
  Give(1, 1, x);  // by the second, matching the first item just put into column 1
  Give(0, 0, x);  // by the third, matching the item the second put into column 0
  Give(1, 0, y);  // by the fifth, matching nothing
  Match().StartGame(true);
  EXPECT_EQ(Pointed(), Names{});
  ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 60));
  const std::size_t objects = engine::Engine::current().objectCount();

  EXPECT_EQ(Pointed(), Names{"board"});
  EXPECT_EQ(NewTexts(), Names{kEmptyHint});

  // The empty tile goes in; the first item comes up.
  Click(Column(0));
  Tick();
  EXPECT_EQ(Pointed(), Names{});
  EXPECT_EQ(NewTexts(), Names{"hide"});
  ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 300));
  EXPECT_EQ(Pointed(), (Names{"col0", "col1"}));
  EXPECT_EQ(NewTexts(), Names{kFirstItemHint});

  // Column 1 now starts with x, and the next tile is x too.
  Play(1);
  EXPECT_EQ(Pointed(), Names{"col1"});
  EXPECT_EQ(NewTexts(), (Names{"hide", kSamePatternHint}));

  // Another column than the pointed one still ends the hint with the closing message.
  Click(Column(0));
  Tick();
  EXPECT_EQ(Pointed(), Names{});
  EXPECT_EQ(NewTexts(), (Names{"final", "hide"}));
  ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 300));
  // Both columns start with x now: the first in board order is pointed at.
  EXPECT_EQ(Pointed(), Names{"col0"});
  EXPECT_EQ(NewTexts(), Names{kSamePatternHint});

  // Column 0 becomes complete and the empty tile comes back: only column 1 is left to point at.
  Play(0);
  EXPECT_EQ(Match().currentTile->IsEmpty(), true);
  EXPECT_TRUE(Column(0).IsValidColumn());
  EXPECT_EQ(Pointed(), Names{"col1"});
  EXPECT_EQ(NewTexts(), Names{"hide"}) << "the closing message comes once";

  // y matches no near tile: the arrow goes where the near tile is the empty tile.
  Play(1);
  EXPECT_EQ(Pointed(), Names{"col1"});
  EXPECT_EQ(NewTexts(), Names{"hide"});

  EXPECT_EQ(engine::Engine::current().objectCount(), objects)
      << "arrows come from the pool and go back to it";
}

// The same-pattern hint comes with the second to the fourth show only; later matching tiles
// still get their arrow. Only the first choice after a hint brings the closing message.
TEST_F(TutorialTest, TheSamePatternHintComesOnTheSecondToTheFourthShow) {
  OpenLevel(1);
  Match().SetPlayerType(PlayerGender::Male);
  Tick();
  Give(0, 0, Item(0));
  Give(1, 0, Item(1));
  Tile& near1 = *Column(1).tiles[0];
  FaceUp(near1);
  NormalTileTutorial& tutorial = Match().normalTileTutorial;
  struct Case {
    Names pointed;
    Names texts;
  };
  const Case shows[] = {
      {{"col0", "col1"}, {kFirstItemHint, "hide"}},
      {{"col1"}, {kSamePatternHint, "final", "hide"}},
      {{"col1"}, {kSamePatternHint, "hide"}},
      {{"col1"}, {kSamePatternHint, "hide"}},
      {{"col1"}, {"hide"}},
      {{"col1"}, {"hide"}},
  };
  for (std::size_t i = 0; i < std::size(shows); ++i) {
    tutorial.Show(near1.TileData());
    EXPECT_EQ(Pointed(), shows[i].pointed) << "show " << i;
    EXPECT_FALSE(tutorial.shown) << "show " << i;
    tutorial.Hide();
    EXPECT_EQ(Pointed(), Names{}) << "show " << i;
    EXPECT_EQ(NewTexts(), shows[i].texts) << "show " << i;
  }
}

// A later tile whose item no near tile shows: arrows where the near tile is face down or empty.
// A later empty tile: arrows over every column that is not complete.
TEST_F(TutorialTest, LaterShowsPointAtTheColumnsStillOpen) {
  struct Case {
    const char* name;
    bool faceUp0, faceUp1;
    bool complete0;  // column 0 shows one item on all its tiles, face up
    Names item, empty;
  };
  const Case cases[] = {
      {"all hidden", false, false, false, {"col0", "col1"}, {"col0", "col1"}},
      {"column 0 shows another item", true, false, false, {"col1"}, {"col0", "col1"}},
      {"column 0 complete", true, false, true, {"col1"}, {"col1"}},
      {"both show other items", true, true, false, {}, {"col0", "col1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLevel(1);
    Match().SetPlayerType(PlayerGender::Male);
    Tick();
    // Near tiles show items 0 and 1; the tile in hand shows an item no near tile shows.
    const TileData* other = Match().LevelData()->enemySprites[0];
    ASSERT_NE(other->sprite, Item(0)->sprite);
    ASSERT_NE(other->sprite, Item(1)->sprite);
    Give(0, 0, Item(0));
    Give(1, 0, Item(1));
    if (c.faceUp0) FaceUp(*Column(0).tiles[0]);
    if (c.faceUp1) FaceUp(*Column(1).tiles[0]);
    if (c.complete0) {
      for (const engine::Ref<Tile>& t : Column(0).tiles) {
        t->SetTileData(Item(0));
        FaceUp(*t);
      }
    }
    ASSERT_EQ(Column(0).IsValidColumn(), c.complete0);
    // Past their first shows, which point elsewhere.
    Match().normalTileTutorial.Show(other);
    Match().normalTileTutorial.Hide();
    Match().emptyTileTutorial.Show();
    Match().emptyTileTutorial.Hide();
    NewTexts();

    Match().normalTileTutorial.Show(other);
    EXPECT_EQ(Pointed(), c.item);
    Match().normalTileTutorial.Hide();
    Match().emptyTileTutorial.Show();
    EXPECT_EQ(Pointed(), c.empty);
    Match().emptyTileTutorial.Hide();
    EXPECT_EQ(NewTexts(), (Names{"hide", "hide"})) << "later shows come without text";
    EXPECT_EQ(Pointed(), Names{});
  }
}

// Away from the first level the turn loop never shows an arrow or asks for a text.
TEST_F(TutorialTest, OtherLevelsShowNothing) {
  for (const int level : {2, 3, 12}) {
    SCOPED_TRACE(level);
    OpenLevel(level);
    ASSERT_FALSE(flow->showTutorial);
    Match().SetPlayerType(PlayerGender::Female);
    EveryTileNames(PlayerGender::Female);
    Match().StartGame(true);
    ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 60));
    for (std::size_t move = 0; move < 4; ++move) {
      EXPECT_EQ(Pointed(), Names{});
      Play(move % User().columns.size());
    }
    EXPECT_EQ(Pointed(), Names{});
    EXPECT_EQ(*texts, Names{});
  }
}

// A scene without an interface controller: the arrows still show, the texts are left out.
TEST_F(TutorialTest, WithoutAnInterfaceTheArrowsStillShow) {
  OpenLevel(1, /*withInterface=*/false);
  ASSERT_FALSE(UIManager::Instance);
  Match().SetPlayerType(PlayerGender::Male);
  EveryTileNames(PlayerGender::Male);
  Match().StartGame(true);
  ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 60));
  EXPECT_EQ(Pointed(), Names{"board"});
  Play(0);
  EXPECT_EQ(Pointed(), (Names{"col0", "col1"}));
}

// The computer's turns show nothing; the user's turn that follows does.
TEST_F(TutorialTest, TheComputersTurnShowsNothing) {
  OpenLevel(1);
  Match().SetPlayerType(PlayerGender::Male);
  EveryTileNames(PlayerGender::Female);
  Match().StartGame(true);
  ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 60));
  NewTexts();
  Click(Column(0));
  Tick();
  // The tile pushed out names the computer, which moves until a tile names the user again.
  ASSERT_TRUE(TickUntil([this] { return !Match().IsPlayerTurn(); }, 300));
  for (int frame = 0; frame < 120; ++frame) {
    EXPECT_EQ(Pointed(), Names{}) << "frame " << frame;
    Tick();
  }
  EXPECT_EQ(NewTexts(), Names{"hide"});
}

}  // namespace

namespace {

// The match can end while the tile a move pushed out is still in the air; when it lands, the
// match is over and no hint comes for a move that will never be made.
// The move that completes the board ends the match: its tile lands to no hint, even one that
// hands the turn to the user.
TEST_F(TutorialTest, TheTileOfTheMoveThatEndsTheMatchLandsToNoHint) {
  OpenLevel(1);
  Match().SetPlayerType(PlayerGender::Male);
  Match().StartGame(false);
  ASSERT_TRUE(TickUntil([this] { return Waiting(); }, 60));
  // The computer's next move completes its board and pushes out an item that names the user.
  Board& computer = *Match().EnemyBoard();
  OneMoveFromComplete(computer, 0, /*wholeBoard=*/true);
  Tile& far = *computer.columns[0]->tiles.back();
  far.SetTileData(Item(1));
  far.targetPlayer = PlayerGender::Male;
  Laid();
  Match().emptyTileTutorial.Hide();  // the level's opening hint, for a user who never moves here
  ASSERT_TRUE(TickUntil([&] { return !Match().enabled(); }, 600));
  ASSERT_TRUE(Match().core().over());
  ASSERT_TRUE(Match().core().userTurn());
  NewTexts();
  Tick(60);
  EXPECT_FALSE(Match().normalTileTutorial.shown);
  EXPECT_EQ(Pointed(), Names{});
  EXPECT_EQ(NewTexts(), Names{});
}

}  // namespace
