#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/match/match_record.h"

// The record of the match in progress lives in the data folder, beside the preferences. With no
// preferences file (tests, tools without a data folder) there is no record: writes do nothing.
inline constexpr const char* kMatchRecordFileName = "match.txt";
// The preference that holds the mark (MatchRecordMark) of the last match whose end was saved.
inline constexpr const char* kFinishedMatchKey = "finishedMatch";

// Where the running engine keeps the record; empty when it keeps none.
std::filesystem::path MatchRecordPath();
bool HasMatchRecord();
// Replaces the record at once and whole (a crash leaves the old one or the new one). False, with
// a log line, when it could not be written.
bool WriteMatchRecord(const MatchRecord& record);
// The stored record. A file that cannot be read or parsed is set aside (see SetAsideMatchRecord)
// and nothing is returned; so is a missing file, quietly. A record of a match whose end is saved
// already (a kill came between that save and the record's removal) is removed: it is no longer
// a match to finish.
std::optional<MatchRecord> ReadMatchRecord();
// Forgets the match in progress: the record goes, the level and coins stay. For game over, a
// fresh start of the level and a reset of the progress.
void DiscardMatchRecord();
// Keeps a record that cannot be played as "<file>.bad" (or ".bad.1" ... when those are kept
// already) and logs an error line naming the file and `why`.
void SetAsideMatchRecord(const std::string& why);
