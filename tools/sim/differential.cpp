/*
 * Plays matches through the game's real scenes and replays them on the rules core to see that both
 * agree. PlayThroughScenes lets the bot play and records the deals, the moves and the outcome by
 * watching the board manager frame by frame; CompareWithCore feeds those moves to a rules::Match
 * and returns the first difference as text, or an empty string. RunDifferential repeats this over
 * levels, genders and seeds and collects the differences through NoteProblem. The replay needs the
 * recorded first-mover draw, since the core makes no draws of its own here.
 */
#include "tools/sim/differential.h"

#include <chrono>
#include <iomanip>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "game/board/board.h"
#include "game/board/level_deal.h"
#include "game/match/board_manager.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

constexpr int kFrameLimit = 60 * 60 * 30;  // half an hour of game time: a match that long hangs

// A column that has gone holds no tiles, and leaves its board incomplete.
std::vector<rules::Item> ItemsOf(const Board& board) {
  std::vector<rules::Item> items;
  for (const engine::Ref<BoardColumn>& column : board.columns) {
    if (!column) continue;
    for (const auto& tile : column->tiles) items.push_back(RulesFace(tile.get()).item);
  }
  return items;
}

std::vector<rules::Item> Collected(const Board& board) {
  std::vector<rules::Item> items;
  for (const TileData* item : board.collectedTiles) items.push_back(RulesItem(item));
  return items;
}

bool Complete(const Board& board) {
  for (const engine::Ref<BoardColumn>& column : board.columns) {
    if (!column || !column->IsValidColumn()) return false;
  }
  return true;
}

// Whether the computer's rule, with some draw, picks `column`.
bool RuleCanChoose(std::span<const rules::ColumnSummary> columns, rules::Item inHand, int column) {
  // The first call learns how many choices the draw is among. If the rule never draws, drawn stays
  // 0 and the choice is forced; if it draws among 3, the loop tries 0, 1 and 2. This takes the
  // rule to draw at most once per choice.
  int drawn = 0;
  const int forced = rules::ChooseColumn(columns, inHand, [&drawn](int n) {
    drawn = n;
    return 0;
  });
  if (drawn == 0) return forced == column;
  for (int r = 0; r < drawn; ++r) {
    if (rules::ChooseColumn(columns, inHand, [r](int) { return r; }) == column) return true;
  }
  return false;
}

std::string Who(bool user) {
  return user ? "user" : "computer";
}

}  // namespace

// Keeps the first kProblemsKept lines and only counts the rest, so a run with many mismatches
// stays bounded in memory and output.
void NoteProblem(DifferentialResult& result, std::string line) {
  if (result.problems.size() < DifferentialResult::kProblemsKept) {
    result.problems.push_back(std::move(line));
  } else {
    ++result.problemsLeftOut;
  }
}

ScenePlay PlayThroughScenes(const ContentStore& content, std::int32_t level, PlayerGender gender,
                            std::uint64_t seed) {
  HeadlessGame game(content, level, gender, seed);
  ScenePlay play;
  play.level = level;
  play.gender = gender;
  const BoardManager* match = BoardManager::Instance.get();
  if (!match || !match->PlayerBoard() || !match->EnemyBoard()) {
    throw std::runtime_error("the match was not dealt");
  }
  // Taken before the first frame is played, since moves change the boards.
  play.userDeal = ItemsOf(*match->PlayerBoard());
  play.computerDeal = ItemsOf(*match->EnemyBoard());
  MatchBot bot;
  // Whether the match was waiting for input on the previous frame. Moves are found from the
  // changes: leaving the wait starts one, coming back to it ends one.
  bool waiting = false;
  engine::Ref<Tile> moving;
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    bot.Act();
    game.Tick();
    // Fetched again after each tick, because the tick may have destroyed the manager; the loop
    // then ends with over still false.
    match = BoardManager::Instance.get();
    if (!match) break;
    const bool nowWaiting = match->state == BoardManager::State::WaitingForPlayerInput;
    Tile* current = match->currentTile.get();
    if (waiting && !nowWaiting && current) {
      // A move began with the tile in hand.
      play.moves.push_back({.user = match->IsPlayerTurn(),
                            .column = -1,
                            .inHand = RulesFace(current).item,
                            .landed = false,
                            .pushedOut = rules::kNoItem,
                            .nextUser = false});
      moving = current;
    }
    // The tile may take some frames to land in a column, so this looks again on every frame until
    // the tile is the first of one. The column stays -1 if that never happens.
    if (const Tile* inserted = moving.get()) {
      const Board& board = play.moves.back().user ? *match->PlayerBoard() : *match->EnemyBoard();
      for (std::size_t c = 0; c < board.columns.size(); ++c) {
        if (board.columns[c] && board.columns[c]->firstTile() == inserted) {
          play.moves.back().column = static_cast<int>(c);
          moving.Reset();
        }
      }
    }
    // The match waits again, so the tile now in hand is the one the last move pushed out, and the
    // turn is already the next player's. The first wait of a match has no move before it and is
    // passed over.
    if (!waiting && nowWaiting && current && !play.moves.empty()) {
      ScenePlay::Move& last = play.moves.back();
      last.landed = true;
      last.pushedOut = RulesFace(current).item;
      last.nextUser = match->IsPlayerTurn();
    }
    waiting = nowWaiting;
    // The manager being disabled marks the end of the match. A match that ends without another
    // wait leaves its last move with landed false.
    if (!match->enabled()) {
      play.over = true;
      break;
    }
  }
  if (match) {
    play.firstMoverDraw = match->recorder.record().firstMoverDraw;
    play.userWon = play.over && Complete(*match->PlayerBoard());
    play.userCollected = Collected(*match->PlayerBoard());
    play.computerCollected = Collected(*match->EnemyBoard());
  }
  return play;
}

std::string CompareWithCore(const ScenePlay& play, const LevelData& level) {
  rules::Match core;
  core.Deal(DealPlanOf(level, play.gender), play.gender);
  auto items = [](const rules::Board& board) {
    std::vector<rules::Item> out;
    for (const rules::TileFace& tile : board.tiles) out.push_back(tile.item);
    return out;
  };
  // The deals are compared first, as every later difference would follow from a different deal.
  if (items(core.userBoard()) != play.userDeal) return "the user's board is dealt otherwise";
  if (items(core.computerBoard()) != play.computerDeal) {
    return "the computer's board is dealt otherwise";
  }
  // Uses the draw recorded in the scenes, so both matches start with the same player.
  core.Start(rules::UserMovesFirstOn(play.level, play.firstMoverDraw));
  for (std::size_t i = 0; i < play.moves.size(); ++i) {
    const ScenePlay::Move& move = play.moves[i];
    const std::string which = "move " + std::to_string(i + 1) + " (" + Who(move.user) +
                              ", column " + std::to_string(move.column) + "): ";
    if (core.over()) return which + "the core had ended the match already";
    if (core.userTurn() != move.user) return which + "the core gives the turn to the other";
    if (core.inHand().item != move.inHand) return which + "the core holds another tile";
    // Also catches the -1 of a move whose column was never found, before it is used as an index.
    if (move.column < 0 || move.column >= core.moverBoard().columns) {
      return which + "no column of the board";
    }
    // Has to come before core.Move, which changes the summaries. It applies to the user's moves as
    // well, so the bot too must play a column the computer's rule could pick.
    if (!RuleCanChoose(core.moverBoard().summaries, move.inHand, move.column)) {
      return which + "the computer's rule never picks that column";
    }
    const rules::MoveOutcome outcome = core.Move(move.column);
    // The scenes never showed what this move pushed out or who came next, so there is nothing to
    // compare.
    if (!move.landed) continue;
    if (outcome.pushedOut.item != move.pushedOut) return which + "the core pushes out another tile";
    if ((outcome.next == core.user()) != move.nextUser) {
      return which + "the core hands the next turn to the other";
    }
  }
  if (!play.over) return "the match never ended in the scenes";
  // From here on both matches have ended, and only the results are left to compare.
  if (!core.over()) return "the core's match is not over after the last move";
  if (core.userWon() != play.userWon) return "the core's winner is the " + Who(core.userWon());
  if (core.userBoard().collected != play.userCollected) return "the user collected otherwise";
  if (core.computerBoard().collected != play.computerCollected) {
    return "the computer collected otherwise";
  }
  return {};
}

DifferentialResult RunDifferential(const DifferentialOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  HeadlessSession session(options.content);
  const std::vector<const LevelData*>& records = session.content().levels();
  if (records.empty()) throw std::runtime_error("the content has no levels");
  std::vector<std::int32_t> levels = options.levels;
  for (std::size_t i = 0; levels.empty() && i < records.size(); ++i) {
    levels.push_back(static_cast<std::int32_t>(i + 1));
  }
  DifferentialResult result;
  for (int k = 0; k < options.matches; ++k) {
    // The levels are gone through once as male, then once as female, and so on. With 5 levels,
    // match k = 7 is round 1: the third level, female, with the base seed plus 7.
    const auto round = static_cast<std::size_t>(k) / levels.size();
    const std::int32_t level = levels[static_cast<std::size_t>(k) % levels.size()];
    const PlayerGender gender = round % 2 == 0 ? PlayerGender::Male : PlayerGender::Female;
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(k);
    const ScenePlay play = PlayThroughScenes(session.content(), level, gender, seed);
    // Level numbers are mapped to a record in the same way as in the game, so the core deals from
    // the record the scenes used.
    const LevelData& record = *records[LevelRecordIndex(level, records.size())];
    const std::string problem = CompareWithCore(play, record);
    ++result.matches;
    result.moves += static_cast<long>(play.moves.size());
    if (!problem.empty()) {
      ++result.mismatches;
      NoteProblem(result, "level " + std::to_string(level) + ", " +
                              (gender == PlayerGender::Male ? "male" : "female") + ", seed " +
                              std::to_string(seed) + ": " + problem);
    }
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

void PrintDifferential(const DifferentialOptions& options, const DifferentialResult& result,
                       std::ostream& out) {
  for (const std::string& line : result.problems) out << "mismatch: " << line << "\n";
  if (result.problemsLeftOut > 0) {
    out << "mismatch: " << result.problemsLeftOut << " more, not written down\n";
  }
  // Seeds run one per match: base seed 1 and 200 matches print 1 to 200. The max keeps the last
  // seed from falling below the base when no match was played.
  out << std::fixed << std::setprecision(1) << "differential: " << result.matches
      << " matches through the scenes and the rules core, " << result.mismatches << " mismatches, "
      << result.moves << " moves compared; seeds " << options.seed << " to "
      << options.seed + static_cast<std::uint64_t>(std::max(result.matches, 1) - 1) << "; "
      << result.seconds << " s of wall clock\n";
}
