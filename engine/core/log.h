#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine's log. Lines go to standard error unless a capture is listening.
class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

  template <class... Parts>
  static void Info(const Parts&... parts) {
    Write(LogLevel::Info, Join(parts...));
  }
  template <class... Parts>
  static void Warning(const Parts&... parts) {
    Write(LogLevel::Warning, Join(parts...));
  }
  template <class... Parts>
  static void Error(const Parts&... parts) {
    Write(LogLevel::Error, Join(parts...));
  }

 private:
  template <class... Parts>
  static std::string Join(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return std::move(out).str();
  }
};

// While one exists, log lines are collected here instead of being printed. Captures nest; the
// newest one takes the lines.
class LogCapture {
 public:
  static constexpr std::size_t kEveryLine = static_cast<std::size_t>(-1);

  // Keeps every line, or, for a capture that lasts a long run, the newest: at least `keep` of
  // them and never more than twice as many, so its memory does not grow with the run.
  explicit LogCapture(std::size_t keep = kEveryLine);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The kept lines, oldest first.
  const std::vector<LogLine>& lines() const { return lines_; }
  // Every line this capture took, kept or not: the first kept line is number written() -
  // lines().size(), counted from 0, so a reader can follow the lines across drops and clears.
  std::size_t written() const { return written_; }
  // Kept lines of this level that contain `fragment`.
  std::size_t Count(LogLevel level, std::string_view fragment = {}) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  void Take(LogLevel level, std::string_view text);

  std::vector<LogLine> lines_;
  std::size_t keep_;
  std::size_t written_ = 0;
  LogCapture* outer_;
};

std::string_view ToString(LogLevel level);

}  // namespace engine
