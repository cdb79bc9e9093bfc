#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/content_location.h"

// What the running game holds: scene objects (templates included), components of the world,
// tweens, frame routines and objects waiting in the tutorial arrows' pool.
struct LiveCounts {
  std::size_t objects = 0;
  std::size_t components = 0;
  std::size_t tweens = 0;
  std::size_t routines = 0;
  std::size_t pooled = 0;

  static LiveCounts Now();
  bool operator==(const LiveCounts&) const = default;
  std::string Describe() const;
};

// The resident memory of this process in KiB, from /proc/self/statm; 0 where that is not read.
double ResidentKiB();

// The least-squares slope of ys over their indices; 0 for fewer than two.
double Slope(const std::vector<double>& ys);

struct SoakOptions {
  int matches = 1000;
  std::uint64_t seed = 1;
  // The saved level at launch.
  std::int32_t startLevel = 1;
  // Every so many matches the player goes home and back by the main menu's Play button.
  int homeEvery = 7;
  // Called after each match's game over, before the player goes on: for tests.
  std::function<void()> afterEachMatch;
  std::filesystem::path content = DefaultContentFolder();
};

struct SoakResult {
  int matches = 0;
  int wins = 0;
  // The resident memory after each load of the level scene, in KiB.
  std::vector<double> residentKiB;
  // The counts first seen after a load of each level record (and of the tutorial level apart),
  // from the second match on and once a match has been won.
  std::map<std::pair<std::size_t, bool>, LiveCounts> baselines;
  // Loads whose counts were held to a baseline (all but the first of each level record).
  int checkedLoads = 0;
  std::optional<std::string> fault;
};

// Plays `matches` matches in one process through the game's own reloads: a bot plays the user's
// side, then taps next level or retry, and every homeEvery-th match goes home first. After each
// load of the level scene from the second on, once a match has been won (the first win makes
// the particle effects' manager, which lasts the run) and the load has settled, the live counts
// must equal those after the first such load of the same level record. GameInvariants hold
// throughout. Throws ContentRefused.
SoakResult RunSoak(const SoakOptions& options);
