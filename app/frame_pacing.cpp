#include "app/frame_pacing.h"

#include <algorithm>
#include <cmath>

#include "app/app_options.h"

void FramePacer::FrameDone(bool needsFrame, double nextWake) {
  needsFrame_ = needsFrame;
  nextWake_ = std::isnan(nextWake) ? kNever : std::max(0.0, nextWake);
}

void FramePacer::SetShortestFrame(double seconds) {
  shortestFrame_ = seconds > 0.0 && std::isfinite(seconds) ? std::min(seconds, kLongestFrame) : 0.0;
}

bool FramePacer::FrameDue(double sinceFrame, bool woken) const {
  if (inBackground_) return false;
  const bool wanted = needsFrame_ || woken || sinceFrame >= nextWake_;
  return wanted && !TooSoon(sinceFrame);
}

bool FramePacer::TooSoon(double sinceFrame) const {
  // A clock that makes no sense (running backwards) does not hold a frame back.
  return sinceFrame >= 0.0 && sinceFrame < shortestFrame_;
}

int FramePacer::WaitMilliseconds(double sinceFrame, bool woken) const {
  double wait = kLongestWait;
  if (!inBackground_) {
    double until = needsFrame_ || woken ? 0.0 : nextWake_ - sinceFrame;
    if (TooSoon(sinceFrame)) until = std::max(until, shortestFrame_ - sinceFrame);
    if (!(until > 0.0)) return 0;  // due, or a clock that makes no sense
    wait = std::min(until, kLongestWait);
  }
  // Rounded up, so the wait never ends just short of the wake and spins once more.
  return std::max(1, static_cast<int>(std::ceil(wait * 1000.0)));
}

double FramePacer::FrameDelta(double sinceFrame) const {
  if (!(sinceFrame > 0.0)) return 0.0;
  double longest = kLongestFrame;
  if (!needsFrame_ && nextWake_ < kNever) longest = std::max(longest, nextWake_);
  return std::min(sinceFrame, longest);
}

RunSchedule::RunSchedule(const AppOptions& options)
    : screenshotAt_(options.screenshot.empty() ? FramePacer::kNever : options.screenshotAt),
      quitAt_(options.quitAfter ? *options.quitAfter : screenshotAt_) {}

bool RunSchedule::ScreenshotDue(double time) const {
  return time >= screenshotAt_;
}

double RunSchedule::NextWake(double time) const {
  const double next = std::min(screenshotAt_, quitAt_);
  return next == FramePacer::kNever ? FramePacer::kNever : std::max(0.0, next - time);
}
