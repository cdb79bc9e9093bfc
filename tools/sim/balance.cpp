/*
 * Estimates how often a user policy beats the computer's rule on a level, by dealing the level
 * once and playing copies of that deal with different random draws. RunBalance and SearchSeeds
 * both come down to RunGenderBalance, which deals and hands over to PlayGames. The search puts
 * candidate seeds into its own copy of the level record, screens them through Judge, sorts them
 * with Rank and may judge the best again on more games. The generators are seeded from the
 * options, so a run can be repeated; only the measured seconds differ.
 */
#include "tools/sim/balance.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "engine/core/random.h"
#include "game/board/level_deal.h"
#include "game/board/rules_match.h"

namespace {

// The longest column the lookahead looks into; the levels are far shorter.
constexpr int kLongestColumn = 64;

// Tiles from the near end, face up, showing the near tile's item.
int RunAtNearEnd(std::span<const rules::TileFace> column) {
  // Index 0 is the near end. With all tiles face up, A A B A gives 2; a face-down tile ends the
  // run whatever it hides, and a face-down or empty near tile gives 0.
  if (column.empty() || column[0].faceDown || column[0].empty()) return 0;
  int run = 1;
  while (static_cast<std::size_t>(run) < column.size() &&
         !column[static_cast<std::size_t>(run)].faceDown &&
         column[static_cast<std::size_t>(run)].item == column[0].item) {
    ++run;
  }
  return run;
}

int Greedy(const rules::Match& match, engine::RandomGenerator& random) {
  return rules::ChooseColumn(match.userBoard().summaries, match.inHand().item,
                             [&random](int n) { return random.Range(0, n); });
}

// Tries the tile in hand on a copy of each column in turn, returns a column that completes the
// board as soon as it finds one, and otherwise keeps the best score.
int Lookahead(const rules::Match& match, engine::RandomGenerator& random) {
  const rules::Board& board = match.userBoard();
  const PlayerGender user = match.user();
  // How many face-down tiles there are of each gender is known from what shows face up.
  int down = 0, downUsers = 0;
  for (const rules::Board* each : {&match.userBoard(), &match.computerBoard()}) {
    for (const rules::TileFace& tile : each->tiles) {
      down += tile.faceDown ? 1 : 0;
      downUsers += tile.faceDown && tile.target == user ? 1 : 0;
    }
  }
  // With 4 of 10 face-down tiles the user's, a hidden tile pushed out counts as 0.4 of a kept
  // turn, 12 points in the score below. With none left face down there is nothing to divide by.
  const double hiddenKeeps = down > 0 ? static_cast<double>(downUsers) / down : 0.0;
  std::array<rules::TileFace, kLongestColumn> scratch;
  // One buffer serves each column in turn, cut to the board's column length. RunGenderBalance
  // turns away columns longer than 64 before a game starts, which is what keeps this span within
  // the array.
  const std::span<rules::TileFace> after(scratch.data(), static_cast<std::size_t>(board.length));
  int best = 0, ties = 0;
  double bestScore = -1e9;
  double bestProgress = 0.0;
  for (int c = 0; c < board.columns; ++c) {
    const std::span<const rules::TileFace> before = board.column(c);
    std::copy(before.begin(), before.end(), after.begin());
    const rules::TileFace pushed = rules::PushIn(after, match.inHand());
    const int wasComplete = board.summaries[static_cast<std::size_t>(c)].valid ? 1 : 0;
    const int complete = rules::IsValidColumn(after) ? 1 : 0;
    // On a board of 4 columns with 3 complete, completing the last gives 3 + 1 - 0 = 4 and wins;
    // pushing into one that is and stays complete gives 3 + 1 - 1 = 3 and does not.
    if (board.completeColumns + complete - wasComplete == board.columns) return c;
    // Pushing an item into a complete column of that item gives it straight back: a move that
    // changes nothing, which a player who keeps the turn could repeat for ever.
    const bool changesNothing = !pushed.faceDown && pushed.item == match.inHand().item &&
                                std::equal(before.begin(), before.end(), after.begin(),
                                           [](const rules::TileFace& a, const rules::TileFace& b) {
                                             return a.item == b.item && a.faceDown == b.faceDown;
                                           });
    const double keeps =
        pushed.faceDown ? hiddenKeeps : (rules::NextPlayer(user, pushed) == user ? 1.0 : 0.0);
    // Completing a column and lengthening its run by one is worth 100 + 40 = 140; breaking one and
    // cutting its run from 5 to 1 costs 100 + 160 = 260. A kept turn adds 30 at most, less than a
    // single tile of run.
    const double progress =
        100.0 * (complete - wasComplete) + 40.0 * (RunAtNearEnd(after) - RunAtNearEnd(before));
    // The penalty outweighs whatever else a column can score, yet stays above the starting -1e9,
    // so a move that changes nothing ends up as the best only when every column is like that.
    const double score = progress + 30.0 * keeps - (changesNothing ? 1e6 : 0.0);
    if (score > bestScore) {
      bestScore = score;
      bestProgress = progress;
      best = c;
      ties = 1;
    } else if (score == bestScore && random.Range(0, ++ties) == 0) {
      // The k-th column to tie replaces the earlier pick with chance 1/k, which leaves all tied
      // columns equally likely: for three, 1/2 * 2/3 = 1/3 for each of the first two and 1/3 for
      // the last.
      best = c;
    }
  }
  // With nothing to build, keeping the turn alone can go round in circles; the greedy rule's
  // draws among the face-down and the incomplete columns get out of them.
  if (bestProgress <= 0.0) return Greedy(match, random);
  return best;
}

int UserChoice(UserPolicy policy, const rules::Match& match, engine::RandomGenerator& random) {
  const rules::Board& board = match.userBoard();
  switch (policy) {
    case UserPolicy::Random:
      return random.Range(0, board.columns);
    case UserPolicy::Greedy:
      return Greedy(match, random);
    case UserPolicy::Lookahead:
      return Lookahead(match, random);
  }
  return 0;
}

// One gender's games. One generator gives every draw, as the game's one generator does: the
// first mover, the computer's draws and the user policy's.
void PlayGames(const rules::Match& dealt, const BalanceOptions& options, std::uint64_t streamSeed,
               GenderBalance& out) {
  // The one stream runs on through the games, so where a game starts in it depends on how many
  // draws the earlier ones used; a single game cannot be replayed without those before it.
  engine::RandomGenerator random(streamSeed);
  auto draw = [&random](int n) { return random.Range(0, n); };
  rules::Match match;
  for (long game = 0; game < options.games; ++game) {
    match = dealt;
    const int firstDraw = rules::DrawFirstMover(random);
    match.Start(rules::UserMovesFirstOn(options.level, firstDraw));
    const PlayerGender first = match.current();
    long moves = 0;
    long computerMoves = 0;
    while (!match.over() && moves < options.moveLimit) {
      const int column = match.userTurn() ? UserChoice(options.policy, match, random)
                                          : rules::ChooseColumn(match.computerBoard().summaries,
                                                                match.inHand().item, draw);
      if (column < 0) break;  // never: a complete board ends the match first
      // Counted before Move, which can hand the turn to the other player.
      computerMoves += match.userTurn() ? 0 : 1;
      match.Move(column);
      ++moves;
    }
    ++out.games;
    out.userFirst += first == match.user() ? 1 : 0;
    // Used as it stands only for a match that is over: a locked game replaces it with the player
    // holding the turn, and an unfinished one skips the win counts.
    PlayerGender winner = match.winner();
    if (match.over()) {
      // Added only here, so games cut off at the limit do not stretch the mean length; a locked
      // game can add a win but no moves.
      out.moves += moves;
      out.computerMoves += computerMoves;
    } else if (match.TurnIsLocked()) {
      // A policy that wanders can take a very long time over the last columns once nobody
      // else can move; the end is decided all the same.
      ++out.locked;
      winner = match.current();
    } else {
      // The game is already in out.games and perhaps in out.userFirst, so it lowers the win rates
      // without being a win for anyone.
      ++out.unfinished;
      continue;
    }
    out.userWins += winner == match.user() ? 1 : 0;
    out.userFirstWins += winner == match.user() && first == match.user() ? 1 : 0;
    out.firstMoverWins += winner == first ? 1 : 0;
  }
}

std::string Percent(double share) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << 100.0 * share << "%";
  return text.str();
}

std::string ShareWithInterval(long k, long n) {
  if (n == 0) return "n/a";
  const Interval i = WilsonInterval(k, n);
  return Percent(static_cast<double>(k) / static_cast<double>(n)) + " (95% " + Percent(i.low) +
         " to " + Percent(i.high) + ")";
}

// The games that ended on the board.
long Finished(const GenderBalance& g) {
  return g.games - g.locked - g.unfinished;
}

}  // namespace

const char* NameOf(UserPolicy policy) {
  switch (policy) {
    case UserPolicy::Random:
      return "random";
    case UserPolicy::Greedy:
      return "greedy";
    case UserPolicy::Lookahead:
      return "lookahead";
  }
  return "?";
}

Interval WilsonInterval(long successes, long trials) {
  // No trials tell nothing, hence the whole range. The interval keeps a width even at the ends: 0
  // of 10 gives 0 to about 0.28. The clamps below take off what rounding may leave outside 0 to 1.
  if (trials <= 0) return {0.0, 1.0};
  constexpr double z = 1.959963984540054;
  const auto n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double denominator = 1.0 + z * z / n;
  const double centre = (p + z * z / (2.0 * n)) / denominator;
  const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / denominator;
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

GenderBalance RunGenderBalance(const LevelData& record, PlayerGender gender,
                               const BalanceOptions& options) {
  // Checked whatever the policy, and before the deal, because Lookahead copies columns into a
  // fixed array of kLongestColumn tiles.
  if (record.columnLength > kLongestColumn) {
    throw std::runtime_error("columns of " + std::to_string(record.columnLength) +
                             " tiles are longer than the balance looks into");
  }
  rules::Match dealt;
  dealt.Deal(DealPlanOf(record, gender), gender);
  // Doubling the seed leaves room for the gender: with gender values 0 and 1, seed 1 uses streams
  // 2 and 3 and seed 2 uses 4 and 5, with none shared.
  const std::uint64_t stream = options.seed * 2 + static_cast<std::uint64_t>(gender);
  GenderBalance out;
  PlayGames(dealt, options, stream, out);
  return out;
}

BalanceResult RunBalance(const LevelData& record, const BalanceOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  BalanceResult result;
  result.boy = RunGenderBalance(record, PlayerGender::Male, options);
  result.girl = RunGenderBalance(record, PlayerGender::Female, options);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

double WinRate(const GenderBalance& g) {
  return g.games > 0 ? static_cast<double>(g.userWins) / static_cast<double>(g.games) : 0.0;
}

double SeedCandidate::drawGap() const {
  return std::abs(greedyFirst - greedySecond);
}

namespace {

// Each board holds only its own player's tiles: whoever moves first keeps the turn to the end.
bool LockedFromTheStart(const LevelData& record, PlayerGender user) {
  // Reads the target of face-down tiles too, as the whole deal matters here; a single tile of the
  // other player on the user's board is enough to make the answer false.
  rules::Match dealt;
  dealt.Deal(DealPlanOf(record, user), user);
  return std::none_of(dealt.userBoard().tiles.begin(), dealt.userBoard().tiles.end(),
                      [user](const rules::TileFace& t) { return !t.empty() && t.target != user; });
}

double Share(long k, long n) {
  return n > 0 ? static_cast<double>(k) / static_cast<double>(n) : 0.0;
}

// The candidate seed `seed` of one gender, played `games` games with each policy; nothing when
// the greedy user's rate is off the target or the lookahead user does not win options.margin
// more often (or every game).
std::optional<SeedCandidate> Judge(LevelData& record, PlayerGender gender, std::int32_t seed,
                                   long games, const SeedSearchOptions& options) {
  (gender == PlayerGender::Male ? record.boyPlayerSeed : record.girlPlayerSeed) = seed;
  // The record's seed settles the deal, options.seed the draws within the games. Every candidate
  // thus starts on the same stream, and so do the greedy and the lookahead games of one candidate.
  BalanceOptions play{.level = options.level, .games = games, .seed = options.seed};
  play.policy = UserPolicy::Greedy;
  const GenderBalance greedy = RunGenderBalance(record, gender, play);
  const double rate = WinRate(greedy);
  // Leaving here spares the lookahead games for a candidate that has already failed. With target
  // 0.5 and tolerance 0.02, a rate of 0.51 goes on and 0.53 does not.
  if (std::abs(rate - options.target) > options.tolerance) return std::nullopt;
  play.policy = UserPolicy::Lookahead;
  const double lookahead = WinRate(RunGenderBalance(record, gender, play));
  // The cap keeps the test within reach: a greedy rate of 0.95 with a margin of 0.1 asks for 1.0,
  // every game, and not 1.05.
  if (lookahead < std::min(rate + options.margin, 1.0)) return std::nullopt;
  const long userSecond = greedy.games - greedy.userFirst;
  const long finished = greedy.games - greedy.locked - greedy.unfinished;
  // Filled by position, so the order must follow the fields of SeedCandidate; all after the seed
  // are doubles, and a swap would still compile. Apart from the seed and the lookahead rate, the
  // figures come from the greedy games.
  SeedCandidate candidate{seed,
                          rate,
                          lookahead,
                          Share(greedy.userFirstWins, greedy.userFirst),
                          Share(greedy.userWins - greedy.userFirstWins, userSecond),
                          Share(greedy.moves, finished),
                          Share(greedy.computerMoves, greedy.moves)};
  // On the tutorial level the user always moves first: no gap to measure.
  if (greedy.userFirst == 0) candidate.greedyFirst = candidate.greedySecond;
  // With both rates equal, drawGap() is 0 and Rank does not hold the missing side against the
  // candidate.
  if (userSecond == 0) candidate.greedySecond = candidate.greedyFirst;
  return candidate;
}

// Whole points off the target, then the first-mover gap; among equals the stable sort keeps
// the order they came in (the order drawn, on the screening).
void Rank(std::vector<SeedCandidate>& kept, const SeedSearchOptions& options) {
  auto pointsOff = [&](const SeedCandidate& c) {
    // A rate of 0.513 against 0.5 is 1 whole point off, the same as 0.519, so the gap decides
    // between them. The 1e-9 keeps an exact 2 points from falling to 1 through rounding.
    return static_cast<int>(std::floor(100.0 * std::abs(c.greedy - options.target) + 1e-9));
  };
  std::stable_sort(kept.begin(), kept.end(), [&](const SeedCandidate& a, const SeedCandidate& b) {
    if (pointsOff(a) != pointsOff(b)) return pointsOff(a) < pointsOff(b);
    return a.drawGap() < b.drawGap();
  });
}

// The candidates of one gender, best first, at most options.keep of them.
std::vector<SeedCandidate> SearchGender(LevelData record, PlayerGender gender,
                                        const SeedSearchOptions& options, long& locked) {
  // Its own stream for each gender, so a gender's candidates do not hang on the other's.
  engine::RandomGenerator draws(options.seed * 2 + static_cast<std::uint64_t>(gender) + 1000003);
  // Refers into this function's own copy of the record, so each assignment changes the deal that
  // follows and the caller's record keeps its seeds.
  std::int32_t& seed = gender == PlayerGender::Male ? record.boyPlayerSeed : record.girlPlayerSeed;
  std::vector<SeedCandidate> kept;
  for (long c = 0; c < options.candidates; ++c) {
    // A positive 31-bit seed, as the shipped levels' are.
    seed = static_cast<std::int32_t>(draws.NextUint() % 0x7fffffffu + 1);
    // A locked deal still uses up one of options.candidates and is not replaced: of 2000 with 300
    // locked, 1700 are judged.
    if (LockedFromTheStart(record, gender)) {
      ++locked;
      continue;
    }
    if (auto judged = Judge(record, gender, seed, options.games, options)) kept.push_back(*judged);
  }
  Rank(kept, options);
  const auto keep = static_cast<std::size_t>(std::max(options.keep, 1));
  if (options.confirm > 0) {
    // The best few again on more games: the screening's own noise no longer picks the winner.
    kept.resize(std::min(kept.size(), 4 * keep));
    std::vector<SeedCandidate> confirmed;
    for (const SeedCandidate& c : kept) {
      // The same limits apply again on this stage's own number of games. A candidate that misses
      // them now is dropped without another taking its place, so fewer than keep may come back, or
      // none.
      if (auto judged = Judge(record, gender, c.seed, options.confirm, options)) {
        confirmed.push_back(*judged);
      }
    }
    kept = std::move(confirmed);
    Rank(kept, options);
  }
  if (kept.size() > keep) kept.resize(keep);
  return kept;
}

}  // namespace

SeedSearchResult SearchSeeds(const LevelData& record, const SeedSearchOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  SeedSearchResult result;
  result.tried = options.candidates;
  result.boy = SearchGender(record, PlayerGender::Male, options, result.lockedBoy);
  result.girl = SearchGender(record, PlayerGender::Female, options, result.lockedGirl);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

void PrintSeedSearch(const LevelData& record, const SeedSearchOptions& options,
                     const SeedSearchResult& result, std::ostream& out) {
  out << "search: level " << options.level << " (" << record.theme << ", "
      << record.playerSprites.size() << " columns of " << record.columnLength
      << "), greedy user's win rate " << Percent(options.target) << " within "
      << Percent(options.tolerance) << ", " << result.tried << " candidate seeds for each gender, "
      << options.games << " games each";
  if (options.confirm > 0) out << ", the best again on " << options.confirm << " games";
  out << ", lookahead ahead by " << Percent(options.margin) << ", seed " << options.seed << "\n";
  for (const auto& [name, list, locked] : {std::tuple{"boy: ", &result.boy, result.lockedBoy},
                                           std::tuple{"girl:", &result.girl, result.lockedGirl}}) {
    out << name << " " << list->size() << " kept, " << locked
        << " passed over as locked from the start\n";
    for (const SeedCandidate& c : *list) {
      out << "  seed " << c.seed << ": greedy " << Percent(c.greedy) << " (moving first "
          << Percent(c.greedyFirst) << ", second " << Percent(c.greedySecond) << "), lookahead "
          << Percent(c.lookahead) << ", mean moves " << std::fixed << std::setprecision(1)
          << c.meanMoves << ", the computer's " << Percent(c.computerShare) << "\n";
    }
  }
  out << "wall clock: " << std::fixed << std::setprecision(1) << result.seconds << " s\n";
}

void PrintBalance(const LevelData& record, const BalanceOptions& options,
                  const BalanceResult& result, std::ostream& out) {
  out << "balance: level " << options.level << " (" << record.theme << ", "
      << record.playerSprites.size() << " columns of " << record.columnLength << "), user "
      << NameOf(options.policy) << " against the computer's rule, " << options.games
      << " games for each gender, seed " << options.seed << "\n";
  for (const auto& [name, g] :
       {std::pair{"boy: ", &result.boy}, std::pair{"girl:", &result.girl}}) {
    // The moves cover just the games that ended on the board, so the mean divides by those, while
    // the first mover's share takes in the locked games as well.
    const long finished = Finished(*g);
    out << "user as " << name << " wins " << ShareWithInterval(g->userWins, g->games)
        << ", mean moves " << std::fixed << std::setprecision(1)
        << (finished > 0 ? static_cast<double>(g->moves) / static_cast<double>(finished) : 0.0)
        << ", user moved first "
        << Percent(g->games ? static_cast<double>(g->userFirst) / static_cast<double>(g->games)
                            : 0.0)
        << ", first mover won " << ShareWithInterval(g->firstMoverWins, g->games - g->unfinished)
        << ", locked at the move limit " << g->locked << ", unfinished " << g->unfinished << "\n";
  }
  const long games = result.boy.games + result.girl.games;
  // std::fixed still holds from the loop above, so only the precision is set: 3 decimals for the
  // seconds, none for the rate. The stream keeps these settings afterwards.
  out << "wall clock: " << games << " games in " << std::setprecision(3) << result.seconds << " s, "
      << std::setprecision(0)
      << (result.seconds > 0 ? static_cast<double>(games) / result.seconds : 0.0)
      << " games a second on one core\n";
}

void PrintBalanceTableHeader(std::ostream& out) {
  // The order of policies and genders here must match the order of the cells in
  // PrintBalanceTableRow.
  out << "| Level | Theme | Board | Random user, boy | Random user, girl | Greedy user, boy | "
         "Greedy user, girl | Lookahead user, boy | Lookahead user, girl |\n"
      << "| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
}

void PrintBalanceTableRow(std::int32_t level, const LevelData& record, const BalanceResult& random,
                          const BalanceResult& greedy, const BalanceResult& lookahead,
                          std::ostream& out) {
  // A result without games shows as 0.0% with the full range, 0.0% to 100.0%.
  auto cell = [](const GenderBalance& g) {
    const Interval i = WilsonInterval(g.userWins, g.games);
    return Percent(g.games ? static_cast<double>(g.userWins) / static_cast<double>(g.games) : 0.0) +
           " (" + Percent(i.low) + "–" + Percent(i.high) + ")";
  };
  out << "| " << level << " | " << record.theme << " | " << record.playerSprites.size() << " × "
      << record.columnLength << " | " << cell(random.boy) << " | " << cell(random.girl) << " | "
      << cell(greedy.boy) << " | " << cell(greedy.girl) << " | " << cell(lookahead.boy) << " | "
      << cell(lookahead.girl) << " |\n";
}
