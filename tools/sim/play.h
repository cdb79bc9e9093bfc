#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include "game/board/player_gender.h"
#include "tools/sim/headless_game.h"

struct PlayOptions {
  std::int32_t level = 1;
  PlayerGender gender = PlayerGender::Male;
  int matches = 1;
  // Match k (from 0) plays with seed + k, so a run is the same every time it is repeated.
  std::uint64_t seed = 1;
  bool trace = false;
  std::filesystem::path content = DefaultContentFolder();
};

// Loads the content once and plays whole matches through the game's scenes, the user's side by a
// bot. Prints each result, a summary and the wall-clock time of set-up and play (and, with
// `trace`, one JSON line per event). False if a match never ended; throws ContentRefused.
bool PlayMatches(const PlayOptions& options, std::ostream& out);
