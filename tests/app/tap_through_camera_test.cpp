// A tap on the window reaches the column drawn under it, whatever the window's size and pixel
// density: the window's points become drawable pixels, the pixels the camera projects to.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/sdl_input.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "tests/app/sdl_events.h"
#include "tests/game/match/match_fixture.h"
#include "tests/support/must.h"

namespace {

using TapThroughCameraTest = match_test::MatchTest;
using sdl_events::MouseButton;

TEST_F(TapThroughCameraTest, AColumnsProjectedCentrePicksThatColumn) {
  const WindowMetrics windows[] = {
      {360, 640, 360, 640},     // a small window
      {360, 640, 720, 1280},    // the same on a twice-dense screen
      {540, 1170, 1080, 2340},  // a tall phone, twice dense
  };
  for (const WindowMetrics& w : windows) {
    SCOPED_TRACE(std::to_string(w.drawableWidth) + "x" + std::to_string(w.drawableHeight));
    Open(2);
    running->SetScreenSize(w.drawableWidth, w.drawableHeight);
    Begin(PlayerGender::Male, true);
    Board& board = *Match().playerBoard;
    BoardColumn& target = support::Must(board.columns.back().get());
    const engine::Ref<Tile> inHand = Match().currentTile;
    // The column's centre in drawable pixels, as the window system reports it.
    const auto [x, y] = sdl_events::WindowPointOf(ScreenPointOf(target), w);
    SdlInput input(*running);
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), w);
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y), w);
    Tick();
    ASSERT_FALSE(Waiting()) << "the tap picked nothing";
    ASSERT_TRUE(TickUntil([&] { return !target.tiles.empty() && target.tiles[0] == inHand; }, 120))
        << "the tile went into another column";
  }
}

}  // namespace
