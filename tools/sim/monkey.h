#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/board/player_gender.h"
#include "game/levels/content_location.h"

struct MonkeyOptions {
  // The saved level at launch.
  std::int32_t level = 1;
  // The card tapped at the first gender choice; later choices are the monkey's own taps.
  PlayerGender gender = PlayerGender::Male;
  // Seeds both the monkey and the game, so a run is the same every time.
  std::uint64_t seed = 1;
  std::int64_t events = 2000;
  std::filesystem::path content = DefaultContentFolder();
};

struct MonkeyResult {
  std::int64_t events = 0;
  std::int64_t frames = 0;
  // Frames in which the user's turn waited for a tap, and games the monkey saw end.
  std::int64_t waitingFrames = 0;
  int gamesOver = 0;
  // Matches dealt, and restart keys pressed.
  int matchesDealt = 0;
  int restarts = 0;
  // The first broken rule, with where it broke; nothing when all held.
  std::optional<std::string> fault;
};

// Launches the game headless and mashes it: pointer presses, releases, drags and taps at random
// places over the whole screen (some aimed at what can be tapped), and keys, restart included, at
// random times, all through the engine's input queue as the window's events come. After every
// frame GameInvariants must hold; the run stops at the first fault. Throws ContentRefused.
MonkeyResult RunMonkey(const MonkeyOptions& options);

// The seed a run of `level` and `gender` uses from a base seed: every pair plays differently.
std::uint64_t MonkeySeed(std::uint64_t base, std::int32_t level, PlayerGender gender);
