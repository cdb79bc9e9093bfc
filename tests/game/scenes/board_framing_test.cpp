// The board view framed from the level's boards, on the smallest boards and the biggest, at the
// phone's size and at half of it: everything a player needs is on the screen, and the boards fill
// most of it. On every shape of screen, upright or wide, the framed points keep inside the
// margins and clear of the interface, as near as they can; a change of shape mid-match re-frames
// the view and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/character.h"
#include "game/scenes/board_view.h"
#include "game/ui/ui_manager.h"
#include "tests/support/must.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_snapshot.h"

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

// The camera has come to the board view and settled there.
constexpr int kSettleFrames = 400;

const engine::Camera& MainCamera() {
  return support::Must(support::Must(CameraController::Instance.get()).mainCam.get());
}

BoardView& View() {
  return support::Must(support::Must(engine::FindObject("BoardView")).GetComponent<BoardView>());
}

// Where the camera is headed: the board view's point plus its offset.
Vector3 ViewPlace() {
  const engine::SceneObject& view = View().sceneObject();
  return view.transform().position() + support::Must(view.GetComponent<CameraOffsetData>()).offset;
}

// That every framed point shows inside the screen less its margins, clear of the bar upright and
// of the interface's side columns wide, the boards' points upright also clear of the hints'
// column, and that on one axis the points reach both edges of that free part (across, the boards
// reaching the hints' column counts).
void ExpectFramedFor(const SceneLook::BoardCamera& look, int width, int height) {
  const BoardView& view = View();
  const engine::Canvas& canvas =
      support::Must(support::Must(UIManager::Instance.get()).uiCanvas.get());
  EXPECT_EQ(view.canvas.get(), &canvas);
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const bool wide = width > height;
  const float band = wide ? view.sideColumnUnits / canvas.size().x : 0.0f;
  const float side = std::max(look.margin, band) * w;
  const float top = (1.0f - std::max(look.margin, wide ? 0.0f : look.topBar)) * h;
  const float bottom = look.margin * h;
  constexpr float kSlack = 1.0f;  // pixels
  const float hint = wide ? 0.0f : std::max(side, view.hintColumnUnits / canvas.size().x * w);
  float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
  float boardsLeft = 1e9f, boardsRight = -1e9f;
  for (std::size_t i = 0; i < view.points.size(); ++i) {
    const Vector3 s = MainCamera().WorldToScreenPoint(view.points[i]);
    const float clear = i < view.boardPoints ? std::max(side, hint) : side;
    EXPECT_GT(s.z, 0.0f);
    EXPECT_GE(s.x, clear - kSlack);
    EXPECT_LE(s.x, w - clear + kSlack);
    EXPECT_GE(s.y, bottom - kSlack);
    EXPECT_LE(s.y, top + kSlack);
    left = std::min(left, s.x), right = std::max(right, s.x);
    low = std::min(low, s.y), high = std::max(high, s.y);
    if (i < view.boardPoints) boardsLeft = std::min(boardsLeft, s.x);
    if (i < view.boardPoints) boardsRight = std::max(boardsRight, s.x);
  }
  const float across = 0.005f * w + kSlack, up = 0.005f * h + kSlack;
  const bool fullAcross =
      (left - side < across && w - side - right < across) ||
      (hint > side && boardsLeft - hint < across && w - hint - boardsRight < across);
  const bool fullUp = low - bottom < up && top - high < up;
  EXPECT_TRUE(fullAcross || fullUp)
      << "the points span x " << left << " to " << right << " and y " << low << " to " << high;
}

struct Shape {
  int width, height;
};

TEST(BoardFraming, OnEveryShapeOfScreenThePointsKeepClearOfTheInterfaceAndFillTheRest) {
  HeadlessSession session(TILETABLE_CONTENT_DIR);
  const SceneLook::BoardCamera& look = session.content().scene().camera;
  for (const std::int32_t level : {1, 12}) {
    for (const Shape& s : {Shape{1080, 1920}, Shape{1080, 2520}, Shape{1536, 2048},
                           Shape{1920, 1080}, Shape{1920, 1200}, Shape{2520, 1080},
                           Shape{1440, 1080}, Shape{320, 480}, Shape{480, 320}}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " at " << s.width << "x" << s.height);
      session.engine().SetScreenSize(s.width, s.height);
      HeadlessGame game(session.content(), level, PlayerGender::Female, 1);
      for (int i = 0; i < kSettleFrames; ++i) game.Tick();
      ExpectFramedFor(look, s.width, s.height);
    }
  }
}

// Columns wide enough that the boards must stand between them: the view draws back until they
// do.
TEST(BoardFraming, WideColumnsPushTheBoardsIntoTheMiddle) {
  HeadlessSession session(TILETABLE_CONTENT_DIR);
  session.engine().SetScreenSize(1440, 1080);
  HeadlessGame game(session.content(), 12, PlayerGender::Male, 1);
  for (int i = 0; i < kSettleFrames; ++i) game.Tick();
  const Vector3 between = ViewPlace();
  View().sideColumnUnits = 640.0f;  // of 1663 units: the boards want more than the rest
  for (int i = 0; i < kSettleFrames; ++i) game.Tick();
  EXPECT_GT(engine::Distance(ViewPlace(), between), 0.5f);
  ExpectFramedFor(session.content().scene().camera, 1440, 1080);
}

TEST(BoardFraming, TurningTheScreenMidMatchGlidesToTheNewFramingAndLeavesTheMatchAlone) {
  HeadlessSession session(TILETABLE_CONTENT_DIR);
  const SceneLook::BoardCamera& look = session.content().scene().camera;
  session.engine().SetScreenSize(1080, 1920);
  HeadlessGame game(session.content(), 12, PlayerGender::Male, 3);
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  auto usersMove = [&match] {
    return match.state == BoardManager::State::WaitingForPlayerInput && match.IsPlayerTurn() &&
           match.currentTile;
  };
  for (int i = 0; i < kSettleFrames || (!usersMove() && i < 60 * 60); ++i) game.Tick();
  ASSERT_TRUE(usersMove());
  const std::string before = MatchSnapshot(session.content());
  const Tile* inHand = match.currentTile.get();
  const Vector3 uprightPlace = ViewPlace();
  const Vector3 from = MainCamera().transform().position();
  ASSERT_LT(engine::Distance(from, uprightPlace), 1e-3f);  // settled on the upright framing

  session.engine().SetScreenSize(1920, 1080);
  game.Tick();
  // Re-framed in the frame of the change, and the camera sets off towards it without a jump.
  const Vector3 widePlace = ViewPlace();
  ASSERT_GT(engine::Distance(widePlace, uprightPlace), 0.5f);
  const float step = engine::Distance(MainCamera().transform().position(), from);
  EXPECT_LT(step, 0.1f * engine::Distance(widePlace, from));
  for (int i = 0; i < kSettleFrames; ++i) game.Tick();

  EXPECT_EQ(MatchSnapshot(session.content()), before);
  EXPECT_EQ(match.currentTile.get(), inHand);
  EXPECT_TRUE(usersMove());
  EXPECT_LT(engine::Distance(MainCamera().transform().position(), widePlace), 1e-3f);
  ExpectFramedFor(look, 1920, 1080);
}

}  // namespace
