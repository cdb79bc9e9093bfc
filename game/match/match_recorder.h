#pragma once

#include <functional>
#include <optional>

#include "game/match/match_record.h"

// Keeps the record of the running match in the data folder: started at the gender choice, written
// whole after every move has landed, removed at game over once the level's end is saved.
class MatchRecorder {
 public:
  // Called after every write of the record, with what was written: a seam for tools that stop a
  // match at a given move. Empty in the game.
  static inline std::function<void(const MatchRecord&)> onWritten;

  // A new match: writes the record without moves.
  void Begin(std::int32_t level, PlayerGender gender, std::int32_t firstMoverDraw);
  // A match played again from its record goes on from there; nothing is written.
  void Continue(MatchRecord record);
  // The move under way, kept until it lands.
  void MoveStarted(Mover mover, std::int32_t column);
  // The move under way has landed: it joins the record, which is written.
  void MoveLanded();
  // The mark of the running match's record, for the save of its end; nothing when none runs.
  std::optional<std::int32_t> FinishedMark() const;
  // Game over: nothing more is written. The record goes once the level's end is saved
  // (`settled`); otherwise it stays, so the next launch finishes the match rather than lose it.
  void End(bool settled);

  bool active() const { return active_; }
  const MatchRecord& record() const { return record_; }

 private:
  void Write();

  MatchRecord record_;
  std::optional<RecordedMove> pending_;
  bool active_ = false;
};
