#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

// An append-only file of JSON lines, one record a line. Each record reaches the disk before
// Append returns, in a single write, so killing the app never loses or tears a line that was
// reported. A failure is logged as an error line and reported by the result, never thrown:
// analytics must not stop the game.
//
// The file stays under `rotateBytes` (unless one line alone is longer): a line that would take
// it past goes to a new file, and the full one becomes "<path>.1", in place of the one before.
// Any number of writers, in this process or in others, may share the path. Each append holds a
// lock on the file while it measures, moves aside and writes, so a full file is moved aside
// once, and no line goes into a file that has already been moved.
//
// Only a plain file is appended to: a link, FIFO, device or folder at the path is refused with
// an error line and left as it is. A file whose last line was torn (a power cut mid-write, a
// full disk, a copy cut short) gets a line break before the next record, so the torn line stays
// one bad line and the record after it is whole.
class EventLogFile {
 public:
  static constexpr std::uintmax_t kRotateBytes = std::uintmax_t{1} << 20;

  explicit EventLogFile(std::filesystem::path path, std::uintmax_t rotateBytes = kRotateBytes)
      : path_(std::move(path)), olderPath_(path_.string() + ".1"), rotateBytes_(rotateBytes) {}

  const std::filesystem::path& path() const { return path_; }
  // Where the full file goes.
  const std::filesystem::path& olderPath() const { return olderPath_; }

  // Writes {"time":<game time in seconds>,"kind":<kind>,<fields>...}; the time only while an
  // engine is running.
  bool Append(std::string_view kind, const nlohmann::ordered_json& fields) const;

 private:
  bool AppendLine(std::string_view line) const;

  std::filesystem::path path_;
  std::filesystem::path olderPath_;
  std::uintmax_t rotateBytes_;
};
