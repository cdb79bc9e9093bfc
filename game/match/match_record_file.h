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
// Whether a record can be read there (a plain file within the size of a save); quiet.
bool HasMatchRecord();
// Replaces the record at once and whole (a crash leaves the old one or the new one). False, with
// a log line, when it could not be written; so when something other than a plain file is at
// the record's name, which is left as it is.
bool WriteMatchRecord(const MatchRecord& record);
// The stored record. A file that reads but does not parse, or a plain file too large to be a
// record, is set aside (see SetAsideMatchRecord) and nothing is returned; so is a missing file,
// quietly. A file that cannot be read, or something other than a plain file at the name, is left
// as it is, with an error line, and nothing is returned. A record of a match whose end is saved
// already (a kill came between that save and the record's removal) is removed: it is no longer a
// match to finish.
std::optional<MatchRecord> ReadMatchRecord();
// Forgets the match in progress: the record goes, the level and coins stay. For game over, a
// fresh start of the level and a reset of the progress. Only the name goes: a folder there
// stays, and a link's target is never touched.
void DiscardMatchRecord();
// Keeps a record that cannot be played as "<file>.bad" (or ".bad.1" ... when those are kept
// already) and logs an error line naming the file and `why`.
void SetAsideMatchRecord(const std::string& why);
