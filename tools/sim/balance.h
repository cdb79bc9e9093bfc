#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "game/board/player_gender.h"
#include "game/levels/level_data.h"

// Matches played on the board rules alone, the computer's own choice against a user policy, to
// tell how a level is balanced.
enum class UserPolicy {
  // A column drawn uniformly among all of the user's columns (every one can be played).
  Random,
  // The computer's own rule on the user's board: a column whose near tile shows the item in
  // hand, else a random one whose near tile is face down or empty, else a random incomplete one.
  Greedy,
  // One move ahead, on what the user can see: a move that wins is taken; otherwise every column
  // is scored by the columns the move completes (or breaks), the run of one item it builds at
  // the near end, and the chance that the pushed-out tile keeps the turn (certain for a face-up
  // tile, else the share of the user's tiles among the face-down ones); ties drawn at random.
  // When no column builds anything it plays as greedy, whose draws get it out of circles.
  Lookahead,
};

std::optional<UserPolicy> ParseUserPolicy(std::string_view name);
const char* NameOf(UserPolicy policy);

// The games of one gender of the user.
struct GenderBalance {
  long games = 0;
  long userWins = 0;
  // Games that reached the move limit with the turn locked with one player, who alone can
  // still win and is counted the winner (see Match::TurnIsLocked).
  long locked = 0;
  long unfinished = 0;  // reached the move limit otherwise: nobody won
  long moves = 0;       // over the games that ended on the board
  long userFirst = 0;
  // Finished games won by whoever made the first move: the first-move advantage.
  long firstMoverWins = 0;
};

struct BalanceResult {
  GenderBalance boy;   // the user plays the boy
  GenderBalance girl;  // the user plays the girl
  double seconds = 0.0;
};

struct BalanceOptions {
  std::int32_t level = 1;  // the level number: the tutorial level always starts with the user
  long games = 1000;       // for each gender
  UserPolicy policy = UserPolicy::Greedy;
  std::uint64_t seed = 1;
  long moveLimit = 2000;  // a game that long is judged by the lock, or counted unfinished
};

// Plays options.games games for each gender of the user on `record`. The same options give the
// same result.
BalanceResult RunBalance(const LevelData& record, const BalanceOptions& options);

// A share's 95% interval (Wilson score), in 0..1.
struct Interval {
  double low = 0.0;
  double high = 0.0;
};
Interval WilsonInterval(long successes, long trials);

void PrintBalance(const LevelData& record, const BalanceOptions& options,
                  const BalanceResult& result, std::ostream& out);
// One Markdown row per level: how often a random and a greedy user win, for each gender.
void PrintBalanceTableHeader(std::ostream& out);
void PrintBalanceTableRow(std::int32_t level, const LevelData& record, const BalanceResult& random,
                          const BalanceResult& greedy, std::ostream& out);
