#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include "game/board/player_gender.h"
#include "game/levels/content_location.h"

struct LevelRunOptions {
  // Levels played in a row; a lost one is tried again, and each try counts.
  int levels = 1;
  PlayerGender gender = PlayerGender::Male;
  // Seeds the game's random generator at launch, so a run is the same every time.
  std::uint64_t seed = 1;
  bool trace = false;
  std::filesystem::path content = DefaultContentFolder();
  // Where the progress is kept. Empty: a fresh folder for this run alone, removed at its end.
  std::filesystem::path dataDir;
  // Counts the levels played in the data folder as it goes, so that a run killed midway and
  // started again with the same options plays only the rest.
  bool keepGoing = false;
};

// Plays the whole game from launch, headless, as a player does it through the interface: the
// gender choice, the match with its claims, the result, then next level or retry, for
// `options.levels` levels from the stored one. Prints each result with the saved level and coins
// as the preferences file holds them, then a summary (and, with `trace`, one JSON line per event
// of the match and the interface, printed as it comes). False if a screen never came or a match
// never ended; throws ContentRefused, and std::runtime_error with the line to show when the data
// folder is taken or takes no saves, or when a save fails (before its level's line is printed).
bool PlayLevels(const LevelRunOptions& options, std::ostream& out);

// The file in the data folder that counts a kept-going run's levels.
inline constexpr const char* kRunFileName = "sim-run.txt";
// Levels a kept-going run has played so far: 0 when there is no count or it is no number. Throws
// when something other than a readable plain file is at the name, which is left as it is.
int PlayedSoFar(const std::filesystem::path& file);
// Replaces the count whole; throws when it cannot (a link or folder at the name is refused).
void SavePlayed(const std::filesystem::path& file, int played);
