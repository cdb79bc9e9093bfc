#include "game/match/match_recorder.h"

#include <utility>

#include "game/match/match_record_file.h"

void MatchRecorder::Begin(std::int32_t level, PlayerGender gender, std::int32_t firstMoverDraw) {
  record_ =
      MatchRecord{.level = level, .gender = gender, .firstMoverDraw = firstMoverDraw, .moves = {}};
  pending_.reset();
  active_ = true;
  Write();
}

void MatchRecorder::Continue(MatchRecord record) {
  record_ = std::move(record);
  pending_.reset();
  active_ = true;
}

void MatchRecorder::MoveStarted(Mover mover, std::int32_t column) {
  if (active_) pending_ = RecordedMove{mover, column};
}

void MatchRecorder::MoveLanded() {
  if (!active_ || !pending_) return;
  record_.moves.push_back(*pending_);
  pending_.reset();
  Write();
}

std::optional<std::int32_t> MatchRecorder::FinishedMark() const {
  if (!active_) return std::nullopt;
  return MatchRecordMark(record_);
}

void MatchRecorder::End(bool settled) {
  if (!active_) return;
  active_ = false;
  pending_.reset();
  if (settled) DiscardMatchRecord();
}

void MatchRecorder::Write() {
  WriteMatchRecord(record_);
  if (onWritten) onWritten(record_);
}
