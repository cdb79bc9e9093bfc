#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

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

const char* NameOf(UserPolicy policy);

// The games of one gender of the user.
struct GenderBalance {
  long games = 0;
  long userWins = 0;
  // Games that reached the move limit with the turn locked with one player, who alone can
  // still win and is counted the winner (see Match::TurnIsLocked).
  long locked = 0;
  long unfinished = 0;     // reached the move limit otherwise: nobody won
  long moves = 0;          // over the games that ended on the board
  long computerMoves = 0;  // the computer's among those moves
  long userFirst = 0;
  // Finished games won by whoever made the first move: the first-move advantage.
  long firstMoverWins = 0;
  // The user's wins in the games the user moved first (the rest of userWins came after the
  // computer's first move).
  long userFirstWins = 0;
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
// The games of one gender alone, exactly as RunBalance plays them for that gender.
GenderBalance RunGenderBalance(const LevelData& record, PlayerGender gender,
                               const BalanceOptions& options);

// The user's share of wins, 0 when there were no games.
double WinRate(const GenderBalance& g);

// A share's 95% interval (Wilson score), in 0..1.
struct Interval {
  double low = 0.0;
  double high = 0.0;
};
Interval WilsonInterval(long successes, long trials);

void PrintBalance(const LevelData& record, const BalanceOptions& options,
                  const BalanceResult& result, std::ostream& out);
// One Markdown row per level: how often a random, a greedy and a lookahead user win, for each
// gender.
void PrintBalanceTableHeader(std::ostream& out);
void PrintBalanceTableRow(std::int32_t level, const LevelData& record, const BalanceResult& random,
                          const BalanceResult& greedy, const BalanceResult& lookahead,
                          std::ostream& out);

// The search for a level's seeds: candidate seeds drawn from one seeded generator, each dealt
// for one gender and played as `balance` plays it, greedy and lookahead, and kept when the greedy
// user's win rate lies within `tolerance` of `target` and the lookahead user wins at least as
// often, by `margin` more. A deal that hands the turn for good to one player from the start (a
// board that holds none of the other player's tiles) is passed over: in such a deal the other
// player never plays. The two genders are searched alike, each seed on its own deal.
struct SeedSearchOptions {
  std::int32_t level = 1;
  double target = 0.5;      // the greedy user's win rate sought, 0..1
  double tolerance = 0.02;  // how far from it a candidate may be
  // How much more often the lookahead user must win than the greedy one (at most every game).
  double margin = 0.0;
  long candidates = 2000;  // seeds tried for each gender
  long games = 2000;       // games of each candidate, for each of the two policies
  std::uint64_t seed = 1;  // draws the candidates, and seeds their games as balance --seed
  int keep = 5;            // the best candidates kept for each gender
  // When above 0, the best 4 × keep candidates of the screening are played again on this many
  // games, judged and ranked on those alone.
  long confirm = 0;
};

struct SeedCandidate {
  std::int32_t seed = 0;
  double greedy = 0.0;     // the greedy user's win rate
  double lookahead = 0.0;  // the lookahead user's
  // The greedy user's win rate when the user moved first, and when the computer did; the gap
  // between them is how much the first-mover draw decides (0 when one of them never happened).
  double greedyFirst = 0.0;
  double greedySecond = 0.0;
  // The greedy games that ended on the board: their mean length, and the share of their moves
  // that the computer made.
  double meanMoves = 0.0;
  double computerShare = 0.0;
  double drawGap() const;
};

struct SeedSearchResult {
  // Best first: the fewest whole points off the target, and among those the smallest
  // first-mover gap.
  std::vector<SeedCandidate> boy;
  std::vector<SeedCandidate> girl;
  long tried = 0;      // candidates dealt for each gender
  long lockedBoy = 0;  // deals passed over as locked from the start, for each gender
  long lockedGirl = 0;
  double seconds = 0.0;
};

SeedSearchResult SearchSeeds(const LevelData& record, const SeedSearchOptions& options);
void PrintSeedSearch(const LevelData& record, const SeedSearchOptions& options,
                     const SeedSearchResult& result, std::ostream& out);
