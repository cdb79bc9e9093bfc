#include "game/board/board_column.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/expect_near.h"

#include "tests/game/board/board_fixture.h"

namespace {

using board_test::BoardTest;
using engine::Vector3;

using support::ExpectNear;

class ColumnTest : public BoardTest {
 protected:
  // A column at `at` looking along +z, holding tiles that show `pictures`.
  BoardColumn& MakeColumn(const std::vector<const engine::Sprite*>& pictures,
                          Vector3 at = {2, 0, -3}) {
    auto& object = engine::Instantiate(*columnTemplate, at, engine::Identity());
    auto& column = *object.GetComponent<BoardColumn>();
    const auto tiles = MakeTiles("t", pictures);
    column.Initialise(static_cast<int>(pictures.size()), tiles, kSpacing, false);
    return column;
  }
};

TEST_F(ColumnTest, LaysItsTilesBackFromItsNearEndAndSizesItsPickBox) {
  struct Case {
    int n;
    float centreZ, sizeZ;
  };
  // centre (1 − n)·1.7/2, size n·1.7
  for (const Case& c : {Case{3, -1.7f, 5.1f}, Case{4, -2.55f, 6.8f}}) {
    SCOPED_TRACE(c.n);
    BoardColumn& column =
        MakeColumn(std::vector<const engine::Sprite*>(static_cast<std::size_t>(c.n), &apple));
    for (int k = 0; k < c.n; ++k) {
      ExpectNear(column.tiles[static_cast<std::size_t>(k)]->transform().position(),
                 {2, 0, -3 - static_cast<float>(k) * kSpacing});
    }
    EXPECT_NEAR(column.boxCollider->center.z, c.centreZ, 1e-5f);
    EXPECT_EQ(column.boxCollider->center.x, 0.0f);
    EXPECT_NEAR(column.boxCollider->size.z, c.sizeZ, 1e-5f);
    EXPECT_EQ(column.boxCollider->size.x, 1.0f);
    EXPECT_TRUE(column.boxCollider->enabled());
  }
}

TEST_F(ColumnTest, ValidityFollowsTheTilesBehindTheFirst) {
  struct Case {
    const char* name;
    std::vector<const engine::Sprite*> pictures;
    std::vector<bool> faceUp;
    bool valid;
  };
  const engine::Sprite* a = &apple;
  const engine::Sprite* p = &pear;
  const Case cases[] = {
      {"one tile, face down", {a}, {false}, true},
      {"all alike, face up", {a, a, a}, {true, true, true}, true},
      {"first face down does not count", {a, a, a}, {false, true, true}, true},
      {"one behind face down", {a, a, a}, {true, true, false}, false},
      {"a different picture", {a, p, a}, {true, true, true}, false},
      {"the empty tile first", {nullptr, a, a}, {true, true, true}, false},
      {"the empty tile behind", {a, a, nullptr}, {true, true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardColumn& column = MakeColumn(c.pictures);
    Tick();  // first run: item tiles face down
    for (std::size_t i = 0; i < c.faceUp.size(); ++i) {
      if (c.faceUp[i] && column.tiles[i]->UpsideDown()) column.tiles[i]->Flip(0.0f);
    }
    EXPECT_EQ(column.IsValidColumn(), c.valid);
  }
}

TEST_F(ColumnTest, AnInsertionShiftsEveryTileAndPushesOutTheFarOne) {
  BoardColumn& column = MakeColumn({&apple, &pear, &plum});
  Tile* before[3] = {column.tiles[0].get(), column.tiles[1].get(), column.tiles[2].get()};
  Tile& current = MakeTile("current", nullptr);
  int continuations = 0;
  column.OnNewTileInserted.AddListener([&](std::function<void()> next) {
    ++continuations;
    next();
  });
  Tile* pushedOut = nullptr;
  column.InsertTile(
      current, Hand(), [&](Tile& out) { pushedOut = &out; }, kSpacing);
  Tick(70);
  EXPECT_EQ(continuations, 1);
  EXPECT_EQ(pushedOut, before[2]);
  EXPECT_EQ(column.tiles[0].get(), &current);
  EXPECT_EQ(column.tiles[1].get(), before[0]);
  EXPECT_EQ(column.tiles[2].get(), before[1]);
  for (std::size_t k = 0; k < 3; ++k) {
    ExpectNear(column.tiles[k]->transform().position(),
               {2, 0, -3 - static_cast<float>(k) * kSpacing});
  }
  // The pushed-out tile stands one place beyond the far end, where the hand picks it up.
  ExpectNear(before[2]->transform().position(), {2, 0, -3 - 3 * kSpacing});
  ASSERT_EQ(snaps->size(), 1u);
  EXPECT_EQ(snaps->front().tile, "t2");
  EXPECT_EQ(snaps->front().time, 0.3f);
}

TEST_F(ColumnTest, TheInsertionRunsItsStepsOnTime) {
  BoardColumn& column = MakeColumn({&apple, &pear});
  Tile& current = MakeTile("current", nullptr);
  current.transform().SetPosition({0, 0, 0});
  current.transform().SetLocalRotation(engine::AngleAxis(90.0f, {0, 1, 0}));
  column.OnNewTileInserted.AddListener([](std::function<void()> next) { next(); });
  double doneAt = -1.0;
  column.InsertTile(
      current, Hand(), [&](Tile&) { doneAt = engine::Time::timeAsDouble(); }, kSpacing);

  // (frame at which the step ends, where the current tile stands then)
  struct Mark {
    int frame;
    Vector3 at;
  };
  const Mark marks[] = {
      {21, {2, 0, 0}},              // 0.35 s: in line with the column, at its own depth
      {30, {2, 0, -3 + kSpacing}},  // 0.50 s: just in front of the first tile
      {39, {2, 0, -3}},             // 0.65 s: in the first tile's place
  };
  std::vector<Vector3> path{current.transform().position()};  // path[f]: after frame f
  for (int f = 1; f <= 60; ++f) {
    Tick();
    path.push_back(current.transform().position());
  }
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.frame);
    int reached = -1;
    for (std::size_t f = 0; f < path.size() && reached < 0; ++f) {
      if (engine::Distance(path[f], m.at) < 1e-3f) reached = static_cast<int>(f);
    }
    EXPECT_NEAR(reached, m.frame, 1);
  }
  EXPECT_NEAR(engine::Angle(current.transform().rotation(), engine::Identity()), 0.0f, 1e-3f);
  ASSERT_EQ(snaps->size(), 1u);
  EXPECT_NEAR(snaps->front().calledAt, 0.65, 1.0 / 60.0 + 1e-6);
  EXPECT_NEAR(doneAt, 0.95, 1.0 / 60.0 + 1e-6);
}

// A tile drawn in to the hand, lifted over the board, goes straight to the column's head on the
// same clock: it never slides across over the tiles, and leaves the hand without a jump.
TEST_F(ColumnTest, ATileDrawnInOverTheBoardGoesStraightToTheHeadOnTime) {
  struct Case {
    const char* what;
    Vector3 from;
    int atHead;  // frame by which it stands at the head
  };
  const Vector3 head{2, 0, -3 + kSpacing};
  for (const Case& c : {Case{"across", {0, 0.6f, -4}, 21}, Case{"in line", {2, 0.6f, -4}, 10}}) {
    SCOPED_TRACE(c.what);
    BoardColumn& column = MakeColumn({&apple, &pear});
    Tile& current = MakeTile("current", nullptr);
    current.transform().SetPosition(c.from);
    column.OnNewTileInserted.AddListener([](std::function<void()> next) { next(); });
    column.InsertTile(
        current, Hand(), [](Tile&) {}, kSpacing);
    Vector3 before = c.from;
    float largestStep = 0.0f;
    for (int f = 1; f <= c.atHead; ++f) {
      Tick();
      const Vector3 at = current.transform().position();
      largestStep = std::max(largestStep, engine::Distance(before, at));
      before = at;
      // On the straight way from where it was held to the head.
      const Vector3 way = head - c.from;
      const float u = std::clamp(engine::Dot(at - c.from, way) / engine::Dot(way, way), 0.0f, 1.0f);
      EXPECT_LT(engine::Distance(at, c.from + way * u), 1e-3f) << "frame " << f;
    }
    ExpectNear(current.transform().position(), head);
    EXPECT_LT(largestStep, engine::Distance(c.from, head) / 5.0f) << "the tile jumped";
    engine::Destroy(column.sceneObject());
    engine::Destroy(current.sceneObject());
    Tick(60);
  }
}

TEST_F(ColumnTest, ATileAlreadyInLineSkipsThePlacement) {
  BoardColumn& column = MakeColumn({&apple, &pear});
  Tile& current = MakeTile("current", nullptr);
  current.transform().SetPosition({2, 0, 1});
  column.OnNewTileInserted.AddListener([](std::function<void()> next) { next(); });
  column.InsertTile(
      current, Hand(), [](Tile&) {}, kSpacing);
  // Without the 0.35 s the lift is over after its 0.15 s (plus the 0-second step's frame).
  Tick(10);
  ExpectNear(current.transform().position(), {2, 0, -3 + kSpacing});
}

TEST_F(ColumnTest, WithoutAListenerTheInsertionWaitsAtTheColumn) {
  BoardColumn& column = MakeColumn({&apple, &pear});
  Tile& current = MakeTile("current", nullptr);
  bool done = false;
  column.InsertTile(
      current, Hand(), [&](Tile&) { done = true; }, kSpacing);
  Tick(120);
  EXPECT_FALSE(done);
  EXPECT_EQ(column.tiles[0].get(), &current);
}

TEST_F(ColumnTest, WithoutAHandThePushedOutTileIsTakenWhereItLies) {
  BoardColumn& column = MakeColumn({&apple, &pear});
  Tile* far = column.tiles[1].get();
  Tile& current = MakeTile("current", nullptr);
  current.transform().SetPosition({2, 0, 1});  // in line: lift and shift, 0.3 s with the frame
  column.OnNewTileInserted.AddListener([](std::function<void()> next) { next(); });
  Tile* pushedOut = nullptr;
  column.InsertTile(
      current, nullptr, [&](Tile& out) { pushedOut = &out; }, kSpacing);
  Tick(21);
  EXPECT_EQ(pushedOut, far);
  EXPECT_EQ(column.tiles[0].get(), &current);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The steps hold the tile by a ref: a tile that goes mid-insertion ends it quietly, and so does
// a column that goes.
TEST_F(ColumnTest, AnInsertionWhoseTileOrColumnGoesEndsQuietly) {
  for (const bool columnGoes : {false, true}) {
    SCOPED_TRACE(columnGoes ? "the column goes" : "the tile goes");
    BoardColumn& column = MakeColumn({&apple, &pear});
    Tile& current = MakeTile("current", nullptr);
    int continuations = 0;
    column.OnNewTileInserted.AddListener([&](std::function<void()> next) {
      ++continuations;
      next();
    });
    column.InsertTile(
        current, Hand(), [](Tile&) {}, kSpacing);
    Tick(25);  // in the lift
    engine::Destroy(columnGoes ? column.sceneObject() : current.sceneObject());
    Tick(120);
    EXPECT_EQ(continuations, 0);
    EXPECT_TRUE(snaps->empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  }
}

// A move into a column that has just completed comes while its wave is still running. Whenever
// the insertion starts, the wave ends first, and every tile settles on the row.
TEST_F(ColumnTest, AnInsertionDuringTheWaveLeavesEveryTileOnTheRow) {
  struct Case {
    int startFrame;  // after the wave was asked for; it rises from 18 (0.3 s) to 66 (1.1 s)
    Vector3 from;    // where the tile to insert comes from
  };
  const Case cases[] = {
      {0, {2, 0, 1}},   // before the wave begins
      {24, {2, 0, 1}},  // in line: the lift reads the near tile at once
      {36, {2, 0, 1}}, {42, {0, 0, 0}}, {50, {2, 0, 1}}, {60, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from frame " << c.startFrame);
    BoardColumn& column = MakeColumn({&apple, &apple, &apple, &apple});
    column.OnNewTileInserted.AddListener([](std::function<void()> next) { next(); });
    Tile& current = MakeTile("current", nullptr);
    current.transform().SetPosition(c.from);
    column.ValidColumnFeedbackAnim();
    Tick(c.startFrame);
    Tile* pushedOut = nullptr;
    column.InsertTile(
        current, Hand(), [&](Tile& out) { pushedOut = &out; }, kSpacing);
    // From the end of the insertion on, nothing lifts a tile again.
    float highest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
      Tick();
      if (!pushedOut) continue;
      for (const auto& t : column.tiles) highest = std::max(highest, t->transform().position().y);
    }
    ASSERT_NE(pushedOut, nullptr);
    EXPECT_EQ(highest, 0.0f);
    for (std::size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      ExpectNear(column.tiles[k]->transform().position(),
                 {2, 0, -3 - static_cast<float>(k) * kSpacing}, 1e-5f);
    }
    ExpectNear(pushedOut->transform().position(), {2, 0, -3 - 4 * kSpacing}, 1e-5f);
  }
}

TEST_F(ColumnTest, TheWaveRunsFromTheNearEndAndReturns) {
  BoardColumn& column = MakeColumn({&apple, &apple, &apple});
  column.ValidColumnFeedbackAnim();
  // 0.3 s wait, then tile i rises from i·0.1 s for 0.25 s and falls for 0.25 s.
  Tick(18 + 15);  // 0.55 s: tile 0 at the top, tile 2 only 0.05 s on its way
  EXPECT_NEAR(column.tiles[0]->transform().position().y, 0.5f, 0.04f);
  EXPECT_NEAR(column.tiles[2]->transform().position().y, 0.1f, 0.04f);
  Tick(60);
  for (const auto& t : column.tiles) EXPECT_EQ(t->transform().position().y, 0.0f);
}

}  // namespace
