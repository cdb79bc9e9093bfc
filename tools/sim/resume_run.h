#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "game/board/player_gender.h"
#include "game/levels/content_location.h"

struct RecordRunOptions {
  std::int32_t level = 1;
  PlayerGender gender = PlayerGender::Male;
  std::uint64_t seed = 1;
  // Where the progress and the match record are kept; it should hold no record yet.
  std::filesystem::path dataDir;
  // The process kills itself (SIGKILL, as a phone kills an app) right after the record has been
  // written with this many moves.
  std::optional<int> stopAfterMove;
  // One MatchSnapshot line per move count: when the turn first waits (0 moves), then as each
  // move's record is written.
  std::filesystem::path statesFile;
  std::filesystem::path content = DefaultContentFolder();
};

// Plays one match of a level from launch, the user's side by a bot, keeping its record in the
// data folder. Prints the number of moves at the end. False if the match never ended.
bool RecordMatch(const RecordRunOptions& options, std::ostream& out);

struct ResumeRunOptions {
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  // Plays the match on to its end after printing where it stands.
  bool finish = false;
  std::filesystem::path content = DefaultContentFolder();
};

// Launches on a data folder that holds an unfinished match, taps Continue on the main menu and
// prints the MatchSnapshot of the rebuilt match once the turn waits. False, with the reason, if
// Continue never showed or the match did not come back.
bool ResumeRecordedMatch(const ResumeRunOptions& options, std::ostream& out);
