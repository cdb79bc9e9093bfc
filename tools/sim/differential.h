#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/board/player_gender.h"
#include "game/levels/content_location.h"
#include "game/levels/content_store.h"

class BoardManager;

// Where the scenes show the match otherwise than the match holds it on the rules core: both
// boards tile by tile (item and face), the collected items and, once a move has `landed`, the
// tile in hand and the turn; at the end (`over`) also whether the match is over and who won.
// Empty when they agree, else the first difference.
std::string SceneShowsCore(const BoardManager& match, bool landed, bool over);

// One whole match through the scenes on the running engine, the user's side by the match bot,
// the scenes checked against the core after every move has landed and at the end.
struct ScenePlay {
  int moves = 0;
  bool over = false;
  std::string problem;  // the first: "move 3: ...", "at the end: ..."
};
// `content` must be the one the engine was loaded with.
ScenePlay PlayThroughScenes(const ContentStore& content, std::int32_t level, PlayerGender gender,
                            std::uint64_t seed);

struct DifferentialOptions {
  int matches = 100;
  // Match k (from 0) plays level levels[k mod count] (every level of the content when empty),
  // the boy for the first round of the levels, the girl for the next, and so on, with seed
  // seed + k.
  std::vector<std::int32_t> levels;
  std::uint64_t seed = 1;
  std::filesystem::path content = DefaultContentFolder();
};

struct DifferentialResult {
  int matches = 0;
  int mismatches = 0;
  long moves = 0;
  double seconds = 0.0;
  // One line per mismatching match, the first kProblemsKept of them; the rest are only counted,
  // so that a run of millions of matches keeps its memory.
  static constexpr std::size_t kProblemsKept = 40;
  std::vector<std::string> problems;
  long problemsLeftOut = 0;
};

// Writes down one mismatching match's line: kept among the first few, else counted.
void NoteProblem(DifferentialResult& result, std::string line);

// Loads the content once and runs the check over many matches; throws ContentRefused.
DifferentialResult RunDifferential(const DifferentialOptions& options);
// The result as the tool prints it.
void PrintDifferential(const DifferentialOptions& options, const DifferentialResult& result,
                       std::ostream& out);
