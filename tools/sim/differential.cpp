/*
 * Plays matches through the headless scenes and compares what the scenes hold with the rules core
 * inside the same match. RunDifferential opens one session for the whole run and hands
 * PlayThroughScenes a level, gender and seed at a time; that function steps the frames with the
 * bot and calls SceneShowsCore after the deal, when a move has landed and at the end. Differences
 * travel as text, empty meaning agreement, through ScenePlay::problem to NoteProblem and the
 * printed report. The scenes are reached through BoardManager::Instance, so the engine's current
 * match is shared state.
 */
#include "tools/sim/differential.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "game/board/board.h"
#include "game/board/level_deal.h"
#include "game/board/rules_match.h"
#include "game/match/board_manager.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

// 108000 frames, which is 30 minutes only at 60 frames to a second of game time; another tick
// length changes what the limit means.
constexpr int kFrameLimit = 60 * 60 * 30;  // half an hour of game time: a match that long hangs

std::vector<rules::Item> Collected(const Board& board) {
  std::vector<rules::Item> items;
  for (const TileData* item : board.collectedTiles) items.push_back(RulesItem(item));
  return items;
}

// The item counts even when both tiles lie face down, so a wrong hidden tile is found before it is
// turned.
bool SameFace(const rules::TileFace& shown, const rules::TileFace& held) {
  return shown.item == held.item && shown.faceDown == held.faceDown;
}

// The first difference between a board and the core's, or empty.
std::string BoardShowsCore(const Board& board, const rules::Board& core) {
  // Must come before the loop, which indexes the scene's columns by the core's count.
  if (static_cast<int>(board.columns.size()) != core.columns) return "another number of columns";
  for (int c = 0; c < core.columns; ++c) {
    const BoardColumn* column = board.columns[static_cast<std::size_t>(c)].get();
    const std::span<const rules::TileFace> held = core.column(c);
    if (!column || column->tiles.size() != held.size()) return "column " + std::to_string(c);
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (!SameFace(RulesFace(column->tiles[i].get()), held[i])) {
        return "column " + std::to_string(c) + ", tile " + std::to_string(i);
      }
    }
  }
  if (Collected(board) != core.collected) return "the collected items";
  return {};
}

}  // namespace

std::string SceneShowsCore(const BoardManager& match, bool landed, bool over) {
  const rules::Match& core = match.core();
  const Board* user = match.PlayerBoard();
  const Board* computer = match.EnemyBoard();
  if (!user || !computer) return "a board has gone";
  if (std::string d = BoardShowsCore(*user, core.userBoard()); !d.empty()) {
    return "the user's board shows otherwise: " + d;
  }
  if (std::string d = BoardShowsCore(*computer, core.computerBoard()); !d.empty()) {
    return "the computer's board shows otherwise: " + d;
  }
  if (landed && !SameFace(RulesFace(match.currentTile.get()), core.inHand())) {
    return "another tile in hand";
  }
  if (landed && match.IsPlayerTurn() != core.userTurn()) return "the turn shown is the other's";
  if (over != core.over())
    return over ? "the core's match is not over" : "the core's match is over";
  if (over) {
    // The winner is read from the user's columns alone: all valid means the user won, anything
    // else counts as the computer's win. A missing column counts as not valid.
    const bool userWon = std::all_of(user->columns.begin(), user->columns.end(),
                                     [](const auto& c) { return c && c->IsValidColumn(); });
    if (userWon != core.userWon()) return "the scenes show the other player winning";
  }
  return {};
}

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
  const BoardManager* match = BoardManager::Instance.get();
  if (!match || !match->PlayerBoard() || !match->EnemyBoard()) {
    throw std::runtime_error("the match was not dealt");
  }
  // Keeps the first problem only, since later ones may just follow from it. The match is still
  // played on, so its moves go on being counted.
  auto note = [&play](const std::string& when, std::string problem) {
    if (play.problem.empty() && !problem.empty()) play.problem = when + ": " + problem;
  };
  note("the deal", SceneShowsCore(*match, false, false));
  MatchBot bot;
  bool waiting = false;
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    bot.Act();
    game.Tick();
    // Fetched again after the tick, because the match may have gone during it and the old pointer
    // would then dangle.
    match = BoardManager::Instance.get();
    if (!match) break;
    const bool nowWaiting = match->state == BoardManager::State::WaitingForPlayerInput;
    // A move starts when the wait ends and has landed when the wait returns, whichever side moves.
    // With waiting, moving, moving, waiting over four frames, the second raises moves to 1 and the
    // fourth checks "move 1". The first wait after the deal is skipped because moves is still 0.
    if (waiting && !nowWaiting) ++play.moves;
    if (!waiting && nowWaiting && play.moves > 0) {
      note("move " + std::to_string(play.moves), SceneShowsCore(*match, true, false));
    }
    waiting = nowWaiting;
    // A disabled match is a finished one. The last move need not bring the wait back, so the final
    // boards are compared here, without the hand and the turn.
    if (!match->enabled()) {
      play.over = true;
      note("at the end", SceneShowsCore(*match, false, true));
      break;
    }
  }
  if (!play.over) note("at the end", "the match never ended in the scenes");
  return play;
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
    // With three levels listed, match k = 4 is in round 1: it plays levels[1] as the girl, with
    // the base seed plus 4. The division and remainder need a list that is not empty.
    const auto round = static_cast<std::size_t>(k) / levels.size();
    const std::int32_t level = levels[static_cast<std::size_t>(k) % levels.size()];
    const PlayerGender gender = round % 2 == 0 ? PlayerGender::Male : PlayerGender::Female;
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(k);
    const ScenePlay play = PlayThroughScenes(session.content(), level, gender, seed);
    const std::string& problem = play.problem;
    ++result.matches;
    result.moves += static_cast<long>(play.moves);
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
  // The last seed is the base plus matches less one: base 1 and 100 matches print "1 to 100".
  // Taking at least 1 keeps a run of no matches from counting below its base seed.
  out << std::fixed << std::setprecision(1) << "differential: " << result.matches
      << " matches through the scenes and the rules core, " << result.mismatches << " mismatches, "
      << result.moves << " moves compared; seeds " << options.seed << " to "
      << options.seed + static_cast<std::uint64_t>(std::max(result.matches, 1) - 1) << "; "
      << result.seconds << " s of wall clock\n";
}
