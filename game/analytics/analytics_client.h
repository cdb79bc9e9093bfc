#pragma once

#include <functional>
#include <string_view>

// Where a player is in a level, as the analytics service counts it.
enum class ProgressionStatus { Undefined, Start, Complete, Fail };

// "start", "complete", "fail" or "undefined": the words the event log writes.
std::string_view ProgressionStatusName(ProgressionStatus status);

// The analytics service as the game sees it. The service itself is out of reach of the game's
// code, so everything goes through this interface.
class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;

  virtual void Initialize() = 0;
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
  virtual void DesignEvent(std::string_view id, float value) = 0;
};

// The social network's SDK as the game sees it.
class SocialSdk {
 public:
  virtual ~SocialSdk() = default;

  virtual bool IsInitialized() = 0;
  // Starts initialising; the SDK calls `onInitComplete` once it is done, whether or not it
  // succeeded, and `onHideGame` when its own screens cover the game (true) or uncover it (false).
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) = 0;
  // Reports that the app was opened.
  virtual void ActivateApp() = 0;
};
