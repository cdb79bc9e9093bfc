#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

// An append-only file of JSON lines, one record a line. Each record reaches the disk before
// Append returns, in a single write, so killing the app never loses or tears a line that was
// reported. A failure is logged as an error line and reported by the result, never thrown:
// analytics must not stop the game.
class EventLogFile {
 public:
  explicit EventLogFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // Writes {"time":<game time in seconds>,"kind":<kind>,<fields>...}; the time only while an
  // engine is running.
  bool Append(std::string_view kind, const nlohmann::ordered_json& fields) const;

 private:
  std::filesystem::path path_;
};
