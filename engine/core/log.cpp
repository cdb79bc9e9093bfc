#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;
}

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  if (g_capture) {
    g_capture->Take(level, text);
    return;
  }
  const std::string_view tag = ToString(level);
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
               static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture(std::size_t keep) : keep_(keep), outer_(g_capture) {
  g_capture = this;
}

void LogCapture::Take(LogLevel level, std::string_view text) {
  ++written_;
  if (keep_ == 0) return;
  // Dropping the older half at once keeps the cost of a line constant.
  if (keep_ != kEveryLine && lines_.size() >= keep_ && lines_.size() - keep_ >= keep_) {
    lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(keep_));
  }
  lines_.push_back({level, std::string(text)});
}

LogCapture::~LogCapture() {
  g_capture = outer_;
}

std::size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
  std::size_t n = 0;
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
