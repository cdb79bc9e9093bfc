/*
 * Builds a single line from the live match, its parts in a fixed order and split by " | ", so two
 * matches can be compared as plain strings. MatchSnapshot reads the managers and hands each board
 * to BoardText, which calls TileText for every tile. What is absent still prints a word or a dash,
 * so a part never drops out of the line.
 */
#include "tools/sim/match_snapshot.h"

#include <cstdio>

#include "engine/ui/rect_transform.h"
#include "game/board/board.h"
#include "game/levels/content_store.h"
#include "game/match/board_manager.h"
#include "game/ui/ui_manager.h"

namespace {

// Null is tested first because the later calls go through the pointer. A filled tile reads as its
// id, then for example "/m/down".
std::string TileText(const ContentStore& content, const Tile* tile) {
  if (!tile) return "gone";
  if (tile->IsEmpty()) return "empty";
  std::string text(content.IdOf(tile->TileData()));
  text += tile->TargetPlayer() == PlayerGender::Male ? "/m" : "/f";
  text += tile->UpsideDown() ? "/down" : "/up";
  return text;
}

// Two columns, the first valid, could read "0:a/m/up,b/m/up 1:empty,c/f/down complete 0 collected
// -", where a, b and c stand for item ids.
std::string BoardText(const ContentStore& content, const Board* board) {
  if (!board) return "none";
  std::string text;
  std::string complete;
  for (std::size_t i = 0; i < board->columns.size(); ++i) {
    const BoardColumn* column = board->columns[i].get();
    text += i == 0 ? "" : " ";
    text += std::to_string(i);
    text += ':';
    if (!column) {
      text += "gone";
      continue;
    }
    for (std::size_t k = 0; k < column->tiles.size(); ++k) {
      text += k == 0 ? "" : ",";
      text += TileText(content, column->tiles[k].get());
    }
    if (column->IsValidColumn()) {
      // Appended piece by piece: GCC 12 warns falsely at -O3 on "," + s.
      if (!complete.empty()) complete += ',';
      complete += std::to_string(i);
    }
  }
  std::string collected;
  for (const TileData* item : board->collectedTiles) {
    if (!collected.empty()) collected += ',';
    collected += content.IdOf(item);
  }
  text += " complete ";
  text += complete.empty() ? "-" : complete;
  text += " collected ";
  text += collected.empty() ? "-" : collected;
  return text;
}

}  // namespace

std::string MatchSnapshot(const ContentStore& content) {
  const BoardManager* match = BoardManager::Instance.get();
  if (!match) return "no match";
  std::string line = "turn ";
  line += match->IsPlayerTurn() ? "user" : "computer";
  line += " | hand ";
  line += TileText(content, match->currentTile.get());
  line += " | user ";
  line += BoardText(content, match->PlayerBoard());
  line += " | computer ";
  line += BoardText(content, match->EnemyBoard());
  const UIManager* ui = UIManager::Instance.get();
  const engine::RectTransform* fill = ui ? ui->levelProgressFill.get() : nullptr;
  char progress[32];
  // A missing bar prints -1.000, which differs from an empty one at 0.000. Three decimals hide
  // smaller differences: 0.33333 prints as 0.333.
  std::snprintf(progress, sizeof progress, "%.3f",
                static_cast<double>(fill ? fill->anchorMax().x : -1.0f));
  line += " | progress ";
  line += progress;
  return line;
}
