#pragma once

#include <limits>

struct AppOptions;

// The main loop's timing, kept apart from every clock so it can be tested: the loop measures
// the real seconds since its last frame and asks.
//
//   FramePacer pacer;
//   loop:
//     wait for events pacer.WaitMilliseconds(since) ms (0: poll only), handle them;
//     if (pacer.FrameDue(since, anEventAskedForAFrame)) {
//       engine.Tick(pacer.FrameDelta(since)); draw;
//       pacer.FrameDone(engine.NeedsFrame(), min(engine.NextWake(), schedule.NextWake(time)));
//     }
//
// Game time follows real time while frames are drawn, a frame's step capped at kLongestFrame
// so a stall does not throw the game forward. Across a rest (no frame needed) it moves on by
// the real time slept, up to the wake it slept towards, so a timed change (a delayed call) comes
// on time; a rest with no wake adds at most kLongestFrame, as nothing was waiting for time.
class FramePacer {
 public:
  static constexpr double kLongestFrame = 0.1;
  // Even a resting app looks at its events this often (a quit, a signal).
  static constexpr double kLongestWait = 1.0;
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  // After each frame: whether the next one is needed, and the game seconds until the next
  // timed change (kNever for none).
  void FrameDone(bool needsFrame, double nextWake);
  // While in the background the app draws nothing and only looks at its events now and then.
  void SetInBackground(bool inBackground) { inBackground_ = inBackground; }
  // Frames come no closer than this (a display's refresh, where the swap does not wait for it;
  // 0, the default, leaves the pace to the swap).
  void SetShortestFrame(double seconds);

  // Whether to run a frame `sinceFrame` real seconds after the last one; `woken` when an event
  // asked for one (input, a resize, the window coming back).
  bool FrameDue(double sinceFrame, bool woken) const;
  // How long to wait for events, for SDL_WaitEventTimeout: 0 when a frame is due now; else
  // until the next wake or the end of the shortest frame, rounded up to a whole millisecond and
  // at most kLongestWait. `woken`: an event already asked for a frame that is not due yet.
  int WaitMilliseconds(double sinceFrame, bool woken = false) const;
  // The game seconds the next frame covers.
  double FrameDelta(double sinceFrame) const;

 private:
  bool TooSoon(double sinceFrame) const;

  bool needsFrame_ = true;  // the first frame
  double nextWake_ = kNever;
  bool inBackground_ = false;
  double shortestFrame_ = 0.0;
};

// The run's own timers from the command line, in game seconds: the screenshot and the end.
class RunSchedule {
 public:
  explicit RunSchedule(const AppOptions& options);

  // After drawing a frame at game time `time`: take the screenshot now (once).
  bool ScreenshotDue(double time) const;
  void ScreenshotTaken() { screenshotAt_ = FramePacer::kNever; }
  // After the screenshot, if any: end the run now.
  bool QuitDue(double time) const { return time >= quitAt_; }
  // Game seconds from `time` until the next of them, for FramePacer::FrameDone.
  double NextWake(double time) const;

 private:
  double screenshotAt_;
  double quitAt_;
};
