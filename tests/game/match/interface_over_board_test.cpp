// The interface takes the pointer before the board does.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/match/match_fixture.h"
#include "tests/support/ui_canvas.h"

namespace {

using match_test::MatchTest;

TEST_F(MatchTest, AButtonTappedOverAColumnDoesNotMoveATile) {
  Open(3);
  // The user goes first, so the match is waiting with a tile in hand and a tap on a column would
  // count as a move.
  Begin(PlayerGender::Male, true);
  BoardColumn& column = *Match().PlayerBoard()->columns[1];

  engine::SceneObject& canvasObject = support::MakeCanvas().sceneObject();
  const engine::Canvas& canvas = support::Must(canvasObject.GetComponent<engine::Canvas>());
  engine::SceneObject& buttonObject = engine::CreateObject("Button", &canvasObject.transform());
  auto& rect = buttonObject.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {0, 0});
  // The button is centred on the very point that Click will tap, so both the button and the column
  // lie under the pointer.
  rect.SetAnchoredPosition(canvas.ScreenToCanvas(ScreenPointOf(column)));
  rect.SetSizeDelta({160, 160});
  buttonObject.AddComponent<engine::Image>();
  int clicks = 0;
  buttonObject.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });

  Tile* held = Match().currentTile.get();
  Click(column);
  // Several frames, so that a move starting late would still be caught.
  Tick(5);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Waiting());
  EXPECT_EQ(Match().currentTile.get(), held);
  EXPECT_FALSE(Match().selectedColumn);

  // Without the button the same tap plays the column.
  buttonObject.SetActive(false);
  // The same point now plays the column, which shows the first tap was stopped by the button and
  // did not simply miss.
  Click(column);
  Tick();
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
