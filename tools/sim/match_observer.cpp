/*
 * Turns a running match into a list of JSON events by comparing each frame with the one before.
 * Look reads the BoardManager and GameManager instances, notes an event for each change it
 * recognises, then stores the frame's state for the next comparison. TakeEvents hands the list
 * over and empties it. Once the end of the game is noted, Look returns at once.
 */
#include "tools/sim/match_observer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/board/board.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "tools/sim/trace_time.h"

namespace {
const char* Name(PlayerGender g) {
  return g == PlayerGender::Male ? "male" : "female";
}

// Where a tile lies on the boards: which board and column, or nothing.
nlohmann::json PlaceOf(const BoardManager& match, const Tile* tile) {
  // Tiles are matched by address, since two tiles may show the same item. The null result is how
  // Look tells that a tile is on neither board.
  for (const auto& [side, board] :
       {std::pair{"player", match.PlayerBoard()}, std::pair{"enemy", match.EnemyBoard()}}) {
    for (std::size_t c = 0; board && c < board->columns.size(); ++c) {
      const auto& tiles = board->columns[c]->tiles;
      for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].get() == tile) return {{"board", side}, {"column", c}, {"index", i}};
      }
    }
  }
  return nullptr;
}
}  // namespace

std::string MatchObserver::ItemOf(const Tile* tile) const {
  if (!tile || tile->IsEmpty()) return "empty";
  return std::string(content_.IdOf(tile->TileData()));
}

void MatchObserver::Note(nlohmann::json event) {
  event["time"] = TraceTime(startTime_);
  events_.push_back(std::move(event));
}

void MatchObserver::TakeEvents(const std::function<void(const nlohmann::json&)>& take) {
  for (const nlohmann::json& event : events_) take(event);
  events_.clear();  // the capacity stays: the next frame's events need no new memory
}

void MatchObserver::Look() {
  const BoardManager* match = BoardManager::Instance.get();
  const GameManager* flow = GameManager::Instance.get();
  if (!match || over_) return;
  const bool waiting = match->state == BoardManager::State::WaitingForPlayerInput;
  Tile* current = match->currentTile.get();

  if (waiting_ && !waiting && current) {
    // A move began: whoever holds the turn took the tile in hand.
    ++moves_;
    moving_ = current;
    mover_ = match->IsPlayerTurn() ? "user" : "computer";
    Note({{"event", "move chosen"},
          {"by", mover_},
          {"gender", Name(match->currentPlayer)},
          {"tile", ItemOf(current)}});
  }
  // Checked apart from the step above, so a tile that is on a board in the very frame its move
  // began is still noted. The reset keeps it to one event per move.
  if (Tile* inserted = moving_.get(); inserted && !PlaceOf(*match, inserted).is_null()) {
    Note({{"event", "tile inserted"},
          {"by", mover_},
          {"tile", ItemOf(inserted)},
          {"at", PlaceOf(*match, inserted)}});
    moving_.Reset();
  }
  // held_ is still last frame's tile here, and its null check keeps the first tile of a match from
  // counting as pushed out.
  if (current && current != held_.get() && held_ && PlaceOf(*match, current).is_null() &&
      !waiting) {
    Note({{"event", "tile pushed out"}, {"tile", ItemOf(current)}});
  }
  // The first wait comes before any move, so moves_ keeps it from being noted as a landing.
  if (!waiting_ && waiting && current && moves_ > 0) {
    Note({{"event", "tile landed"},
          {"tile", ItemOf(current)},
          {"next", match->IsPlayerTurn() ? "user" : "computer"}});
  }
  const bool highlighting =
      flow && flow->highlightCamera && flow->highlightCamera->sceneObject().activeSelf();
  if (highlighting != highlighting_) {
    Note({{"event", highlighting ? "highlight start" : "highlight end"}});
  }
  if (!match->enabled()) {
    over_ = true;
    const Board* player = match->PlayerBoard();
    userWon_ = player && std::all_of(player->columns.begin(), player->columns.end(),
                                     [](const auto& c) { return c->IsValidColumn(); });
    Note({{"event", "game over"}, {"winner", userWon_ ? "user" : "computer"}});
  }
  // Updated last, because the steps above compare against the previous frame.
  waiting_ = waiting;
  highlighting_ = highlighting;
  held_ = current;
}
