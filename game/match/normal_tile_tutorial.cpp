#include "game/match/normal_tile_tutorial.h"

#include "game/board/board.h"
#include "game/match/board_manager.h"

namespace {
// The same-item hint shows on the second to the fourth show only.
constexpr std::int32_t kLastSamePatternHint = 3;
}  // namespace

void NormalTileTutorial::Show(const TileData* tileData) {
  const BoardManager* match = BoardManager::Instance.get();
  const Board* board = match ? match->PlayerBoard() : nullptr;
  if (board) {
    if (shownCount == 0) {
      // The tutorial level has at least two columns.
      for (std::size_t i = 0; i < 2 && i < board->columns.size(); ++i) {
        if (const BoardColumn* column = board->columns[i].get()) {
          PlaceArrow(tutorialArrows, column->transform());
        }
      }
      ShowHint(&InterfaceStyle::Labels::tutorialColumn);
    } else if (const BoardColumn* matching = board->GetMatchingColumn(tileData)) {
      PlaceArrow(tutorialArrows, matching->transform());
      if (shownCount <= kLastSamePatternHint) {
        ShowHint(&InterfaceStyle::Labels::tutorialPattern);
      }
      waitingForSamePatternClick = true;
    } else {
      for (const BoardColumn* column : board->GetUnFlippedColumns()) {
        PlaceArrow(tutorialArrows, column->transform());
      }
    }
  }
  ++shownCount;
}

void NormalTileTutorial::Hide() {
  ReturnArrows(tutorialArrows);
  // Whichever column was chosen: the hint was followed by a choice.
  if (waitingForSamePatternClick && !shownFinalTutorialText) {
    ShowFinalTutorialText();
    shownFinalTutorialText = true;
    waitingForSamePatternClick = false;
  }
  Tutorial::Hide();
}
