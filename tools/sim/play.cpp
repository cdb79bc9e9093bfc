/*
 * Plays a series of matches on content loaded once and reports them as text. Each match gets its
 * own HeadlessGame, bot and observer: the bot queues input, the game ticks, the observer looks,
 * until the observer sees the end or the frame limit is reached. Totals gathered across the
 * matches feed the summary, and the wall-clock times are kept apart from game time, which is
 * counted in frames.
 */
#include "tools/sim/play.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "game/board/board.h"
#include "game/match/board_manager.h"
#include "tools/sim/match_bot.h"
#include "tools/sim/match_observer.h"

namespace {

constexpr int kFrameLimit = 60 * 60 * 30;  // half an hour of game time: a match that long hangs

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string Count(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A null board gives "[]", the same as a board that has collected nothing.
std::string Collected(const ContentStore& content, const Board* board) {
  std::string list;
  for (const TileData* item : board ? board->collectedTiles : std::vector<const TileData*>{}) {
    if (!list.empty()) list += ", ";
    list += std::string(content.IdOf(item));
  }
  return "[" + list + "]";
}

}  // namespace

// Needs at least one match, as the summary divides by the count. With seed 7 and 3 matches, the
// seeds are 7, 8 and 9, and 2 wins print as 66.7%.
bool PlayMatches(const PlayOptions& options, std::ostream& out) {
  const Clock::time_point loadStart = Clock::now();
  HeadlessSession session(options.content);
  const double loadMs = MillisecondsSince(loadStart);
  double setUpMs = 0.0, playMs = 0.0;
  int wins = 0;
  double totalSeconds = 0.0, longest = 0.0;
  // These settings stay on the caller's stream after the return.
  out << std::fixed << std::setprecision(1);
  for (int m = 0; m < options.matches; ++m) {
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(m);
    const Clock::time_point setUpStart = Clock::now();
    HeadlessGame game(session.content(), options.level, options.gender, seed);
    setUpMs += MillisecondsSince(setUpStart);
    const Clock::time_point playStart = Clock::now();
    MatchBot bot;
    MatchObserver observer(game.content(), game.startTime());
    int frames = 0;
    const auto trace = [&](const nlohmann::json& event) {
      if (options.trace) out << event.dump() << "\n";
    };
    while (!observer.over() && frames < kFrameLimit) {
      // The click has to be queued before the tick that consumes it, and Look must see the state
      // that tick left.
      bot.Act();
      game.Tick();
      ++frames;
      observer.Look();
      // Called without trace too, or the observer's list would grow for the whole match.
      observer.TakeEvents(trace);
    }
    playMs += MillisecondsSince(playStart);
    const double seconds = frames * HeadlessGame::kFrame;
    if (!observer.over()) {
      out << "match " << m + 1 << " (seed " << seed << "): unfinished after " << frames
          << " frames\n";
      // One unfinished match ends the series, without a summary.
      return false;
    }
    // over() turns true only in a Look that found a BoardManager, and no tick has run since, so
    // Instance is set.
    const BoardManager& match = *BoardManager::Instance;
    wins += observer.userWon() ? 1 : 0;
    totalSeconds += seconds;
    longest = std::max(longest, seconds);
    out << "match " << m + 1 << " (seed " << seed << "): level " << options.level << ", winner "
        << (observer.userWon() ? "user" : "computer") << ", "
        << Count(observer.moves(), "move", "moves") << ", " << seconds << " s of game time, "
        << Count(frames, "frame", "frames") << "; user collected "
        << Collected(game.content(), match.PlayerBoard()) << ", computer collected "
        << Collected(game.content(), match.EnemyBoard()) << "\n";
  }
  const std::uint64_t last = options.seed + static_cast<std::uint64_t>(options.matches - 1);
  const bool one = options.matches == 1;
  out << "summary: " << Count(options.matches, "match", "matches") << ", user won " << wins << " ("
      << 100.0 * wins / options.matches << "%); game time ";
  if (one) {
    out << longest << " s; seed " << options.seed << ", so a repeated run plays the same match\n";
  } else {
    out << "mean " << totalSeconds / options.matches << " s, longest " << longest << " s; seeds "
        << options.seed << " to " << last << ", so a repeated run plays the same matches\n";
  }
  out << "wall clock: content loaded in " << loadMs << " ms; "
      << Count(options.matches, "match", "matches") << " set up in " << setUpMs
      << " ms and played in " << playMs << " ms\n";
  return true;
}
