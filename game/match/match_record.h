#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/player_gender.h"

// Who made a move: the user or the computer.
enum class Mover : std::int32_t { User = 0, Computer = 1 };

struct RecordedMove {
  Mover mover = Mover::User;
  // The column of the mover's own board, counted from 0 along world +x.
  std::int32_t column = 0;
  bool operator==(const RecordedMove&) const = default;
};

// A match in progress, enough to play it again to where it stands: the deal follows from the
// level and the gender, who moved first from the draw, and the rest from the moves in order.
struct MatchRecord {
  std::int32_t level = 1;
  PlayerGender gender = PlayerGender::Male;
  // The first-mover draw, 1 to 99: below 50 the user moved first.
  std::int32_t firstMoverDraw = 1;
  std::vector<RecordedMove> moves;
  bool operator==(const MatchRecord&) const = default;
};

// The file is text:
//   tiletable-match 1
//   level 3
//   gender female
//   draw 42
//   move user 2
//   move computer 0
//   end 2
// one move line per landed move, and an end line with their count, so that a file cut short is
// told from a whole one.
std::string SerializeMatchRecord(const MatchRecord& record);
// The record, or nothing with `error` saying which line is wrong and why. Only the form is
// checked here; whether the moves fit the level and the rules shows when they are played.
std::optional<MatchRecord> ParseMatchRecord(std::string_view text, std::string& error);
// A short mark of the record, equal for equal records (a hash of its text). The preferences keep
// the mark of the match whose end they saved, so a record that a kill left behind right after is
// known as finished. Two different records share a mark once in about four billion.
std::int32_t MatchRecordMark(const MatchRecord& record);
