#pragma once

// What a tiletable-sim command line asks for: the command and its options, read and checked
// together, so that a wrong line is refused in one line before anything plays or touches a data
// folder.

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "game/levels/content_location.h"
#include "tools/sim/balance.h"
#include "tools/sim/differential.h"
#include "tools/sim/level_run.h"
#include "tools/sim/play.h"
#include "tools/sim/resume_run.h"

struct SimLine {
  std::string command;  // deal, play, check, record, resume, balance or differential
  // deal, check and balance; each other command's options hold their own.
  std::filesystem::path content = DefaultContentFolder();
  // deal
  std::int32_t level = 1;
  PlayerGender gender = PlayerGender::Male;
  // play: from the stored level (`levels`), or whole matches of one level (`matches`)
  bool playsLevels = true;
  LevelRunOptions levels;
  PlayOptions matches;
  RecordRunOptions record;
  ResumeRunOptions resume;
  // balance: of one level, of every level as a table, or the search for a level's seeds
  enum class Balance { Level, Table, Search };
  Balance balanceOf = Balance::Level;
  BalanceOptions balance;
  SeedSearchOptions search;
  DifferentialOptions differential;
};

struct SimReading {
  command_line::Reading::Kind kind = command_line::Reading::Kind::Run;
  std::string text;  // the help page, the version line or the refusal
  SimLine line;
};

// Reads the arguments after the program's name.
SimReading ReadSimLine(const std::vector<std::string>& args);

// Usage errors end with this status; a run that fails, or content refused, with 1.
inline constexpr int kSimUsageStatus = 2;
