#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/board/player_gender.h"
#include "game/board/rules_match.h"
#include "game/levels/content_location.h"
#include "game/levels/content_store.h"

// A match as the scenes played it, written down from outside: the deal, every move with the
// tile in hand and what landed after it, and the end.
struct ScenePlay {
  struct Move {
    bool user = true;  // made by the user, else by the computer
    int column = 0;    // of the mover's own board
    rules::Item inHand = rules::kNoItem;
    // What landed at the centre after the move, and whose turn it gave; the last move of a
    // match may end it before its tile lands.
    bool landed = false;
    rules::Item pushedOut = rules::kNoItem;
    bool nextUser = true;
  };
  std::int32_t level = 1;
  PlayerGender gender = PlayerGender::Male;
  std::int32_t firstMoverDraw = 1;
  // Both boards right after the deal, column after column, near end first.
  std::vector<rules::Item> userDeal;
  std::vector<rules::Item> computerDeal;
  std::vector<Move> moves;
  bool over = false;
  bool userWon = false;
  std::vector<rules::Item> userCollected;
  std::vector<rules::Item> computerCollected;
};

// Plays one whole match through the scenes on the running engine, the user's side by the match
// bot, and writes down what happened. `content` must be the one the engine was loaded with.
ScenePlay PlayThroughScenes(const ContentStore& content, std::int32_t level, PlayerGender gender,
                            std::uint64_t seed);

// Plays the same match on the rules core alone with the same choices and says where the two
// part: the first difference, or empty when the deal, every move, every push-out and turn, the
// collections and the winner agree and every choice is one the computer's rule can make.
std::string CompareWithCore(const ScenePlay& play, const LevelData& level);

struct DifferentialOptions {
  int matches = 100;
  // Match k (from 0) plays level levels[k mod count] (every level of the content when empty),
  // the boy for the first round of the levels, the girl for the next, and so on, with seed
  // seed + k.
  std::vector<std::int32_t> levels;
  std::uint64_t seed = 1;
  std::filesystem::path content = DefaultContentFolder();
};

struct DifferentialResult {
  int matches = 0;
  int mismatches = 0;
  long moves = 0;
  double seconds = 0.0;
  // One line per mismatching match, the first kProblemsKept of them; the rest are only counted,
  // so that a run of millions of matches keeps its memory.
  static constexpr std::size_t kProblemsKept = 40;
  std::vector<std::string> problems;
  long problemsLeftOut = 0;
};

// Writes down one mismatching match's line: kept among the first few, else counted.
void NoteProblem(DifferentialResult& result, std::string line);

// Loads the content once and runs the check over many matches; throws ContentRefused.
DifferentialResult RunDifferential(const DifferentialOptions& options);
// The result as the tool prints it.
void PrintDifferential(const DifferentialOptions& options, const DifferentialResult& result,
                       std::ostream& out);
