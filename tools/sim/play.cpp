#include "tools/sim/play.h"

#include <algorithm>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "game/board/board.h"
#include "game/match/board_manager.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"
#include "tools/sim/match_observer.h"

namespace {

constexpr int kFrameLimit = 60 * 60 * 30;  // half an hour of game time: a match that long hangs

std::string Collected(const ContentStore& content, const Board* board) {
  std::string list;
  for (const TileData* item : board ? board->collectedTiles : std::vector<const TileData*>{}) {
    if (!list.empty()) list += ", ";
    list += std::string(content.IdOf(item));
  }
  return "[" + list + "]";
}

}  // namespace

bool PlayMatches(const PlayOptions& options, std::ostream& out) {
  int wins = 0;
  double totalSeconds = 0.0, longest = 0.0;
  for (int m = 0; m < options.matches; ++m) {
    HeadlessGame game(options.level, options.gender, options.seed + static_cast<std::uint64_t>(m));
    MatchBot bot;
    MatchObserver observer(game.content());
    int frames = 0;
    std::size_t printed = 0;
    while (!observer.over() && frames < kFrameLimit) {
      bot.Act();
      game.Tick();
      ++frames;
      observer.Look();
      for (; options.trace && printed < observer.events().size(); ++printed) {
        out << observer.events()[printed].dump() << "\n";
      }
    }
    const double seconds = frames * HeadlessGame::kFrame;
    if (!observer.over()) {
      out << "match " << m + 1 << ": unfinished after " << frames << " frames\n";
      return false;
    }
    const BoardManager& match = *BoardManager::Instance;
    wins += observer.userWon() ? 1 : 0;
    totalSeconds += seconds;
    longest = std::max(longest, seconds);
    out << std::fixed << std::setprecision(1) << "match " << m + 1 << ": level " << options.level
        << ", winner " << (observer.userWon() ? "user" : "computer") << ", " << observer.moves()
        << " moves, " << seconds << " s, " << frames << " frames; user collected "
        << Collected(game.content(), match.PlayerBoard()) << ", computer collected "
        << Collected(game.content(), match.EnemyBoard()) << "\n";
  }
  out << std::fixed << std::setprecision(1) << "summary: " << options.matches
      << " matches, user won " << wins << " (" << 100.0 * wins / options.matches << "%), mean "
      << totalSeconds / options.matches << " s, longest " << longest << " s\n";
  return true;
}
