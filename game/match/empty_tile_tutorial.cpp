#include "game/match/empty_tile_tutorial.h"

#include "game/board/board.h"
#include "game/match/board_manager.h"

void EmptyTileTutorial::Show() {
  const BoardManager* match = BoardManager::Instance.get();
  const Board* board = match ? match->PlayerBoard() : nullptr;
  if (board) {
    if (shownCount == 0) {
      PlaceArrow(tutorialArrows, board->transform());
      ShowHint(&InterfaceStyle::Labels::tutorialEmpty);
    } else {
      for (const BoardColumn* column : board->GetInvalidColumns()) {
        PlaceArrow(tutorialArrows, column->transform());
      }
    }
  }
  Tutorial::Show();
  ++shownCount;
}

void EmptyTileTutorial::Hide() {
  ReturnArrows(tutorialArrows);
  Tutorial::Hide();
}
