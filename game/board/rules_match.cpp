#include "game/board/rules_match.h"

#include <algorithm>

#include "game/board/subtractive_random.h"

namespace rules {

namespace {
// Summaries and the count of complete columns from the board's tiles.
void Summarise(Board& board) {
  board.summaries.resize(static_cast<std::size_t>(board.columns));
  board.completeColumns = 0;
  for (int c = 0; c < board.columns; ++c) {
    const ColumnSummary summary = Summarise(board.column(c));
    board.summaries[static_cast<std::size_t>(c)] = summary;
    board.completeColumns += summary.valid ? 1 : 0;
  }
}
}  // namespace

void Match::Deal(const DealPlan& plan, PlayerGender user) {
  user_ = user;
  const int columns = static_cast<int>(plan.boyItems.size());
  const int length = std::max(plan.length, 0);
  const int count = DealtTileCount(columns, length);
  dealt_.resize(static_cast<std::size_t>(count));
  for (int m = 0; m < count; ++m) {
    const MadeTile made = MadeTileAt(m, length);
    const std::vector<Item>& items =
        made.gender == PlayerGender::Male ? plan.boyItems : plan.girlItems;
    const auto index = static_cast<std::size_t>(made.column);
    const Item item = index < items.size() ? items[index] : kNoItem;
    // Every tile with a picture lies face down once dealt.
    dealt_[static_cast<std::size_t>(m)] = {item, item != kNoItem, made.gender};
  }
  SubtractiveRandom random(plan.seed);
  Shuffle(std::span(dealt_), random);
  const auto share = static_cast<std::size_t>(BoardShare(count));
  for (std::size_t b = 0; b < 2; ++b) {
    Board& board = boards_[b];
    board.columns = columns;
    board.length = length;
    board.tiles.assign(dealt_.begin() + static_cast<std::ptrdiff_t>(b * share),
                       dealt_.begin() + static_cast<std::ptrdiff_t>((b + 1) * share));
    Summarise(board);
    board.collected.clear();
  }
}

void Match::Start(bool userFirst) {
  // Kept from one match to the next, so that no collection grows during play.
  for (Board& board : boards_) board.collected.reserve(static_cast<std::size_t>(board.columns));
  current_ = userFirst ? user_ : Other(user_);
  inHand_ = TileFace{};
  over_ = false;
  winner_ = current_;
}

void Match::Arrange(std::span<const TileFace> userTiles, std::span<const TileFace> computerTiles,
                    std::span<const Item> userCollected, std::span<const Item> computerCollected,
                    TileFace inHand, bool userTurn) {
  const std::span<const TileFace> tiles[] = {userTiles, computerTiles};
  const std::span<const Item> collected[] = {userCollected, computerCollected};
  for (std::size_t b = 0; b < 2; ++b) {
    Board& board = boards_[b];
    board.tiles.assign(static_cast<std::size_t>(board.columns * board.length), kMissingTile);
    std::copy_n(tiles[b].begin(), std::min(tiles[b].size(), board.tiles.size()),
                board.tiles.begin());
    Summarise(board);
    board.collected.assign(collected[b].begin(), collected[b].end());
  }
  inHand_ = inHand;
  current_ = userTurn ? user_ : Other(user_);
  over_ = false;
  winner_ = current_;
}

MoveOutcome Match::Move(int column) {
  Board& board = boards_[userTurn() ? 0 : 1];
  MoveOutcome outcome;
  if (over_ || column < 0 || column >= board.columns) {
    outcome.next = current_;
    return outcome;
  }
  outcome.played = true;
  std::span<TileFace> tiles = board.column(column);
  outcome.pushedOut = PushIn(tiles, inHand_);
  ColumnSummary& summary = board.summaries[static_cast<std::size_t>(column)];
  const bool wasComplete = summary.valid;
  summary = Summarise(tiles);
  board.completeColumns += (summary.valid ? 1 : 0) - (wasComplete ? 1 : 0);
  outcome.columnComplete = summary.valid;
  if (summary.valid && summary.hasNear) {
    outcome.collected = CollectOnce(board.collected, summary.nearTile.item);
    if (board.complete()) {
      outcome.boardComplete = true;
      over_ = true;
      winner_ = current_;
    }
  }
  inHand_ = PickedUp(outcome.pushedOut);
  current_ = NextPlayer(current_, outcome.pushedOut);
  outcome.next = current_;
  return outcome;
}

bool Match::TurnIsLocked() const {
  const PlayerGender other = Other(current_);
  auto others = [other](const TileFace& t) { return !t.empty() && t.target == other; };
  return !others(inHand_) &&
         std::none_of(moverBoard().tiles.begin(), moverBoard().tiles.end(), others);
}

}  // namespace rules
