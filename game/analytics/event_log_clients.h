#pragma once

#include <filesystem>

#include "game/analytics/analytics_client.h"
#include "game/analytics/event_log_file.h"

// The game's analytics client: every progression and design event becomes one JSON line of the
// event log, e.g. {"time":12.5,"kind":"progression","status":"start","progression":"level_001"}.
class EventLogAnalytics final : public AnalyticsClient {
 public:
  explicit EventLogAnalytics(std::filesystem::path path) : file_(std::move(path)) {}

  // Nothing to set up: the file is opened for each event.
  void Initialize() override {}
  void ProgressionEvent(ProgressionStatus status, std::string_view progression) override;
  void DesignEvent(std::string_view id, float value) override;

 private:
  EventLogFile file_;
};

// The game's social SDK: there is no network to reach, so it is ready as soon as it is asked to
// initialise, and each app activation becomes a {"kind":"activation"} line of the event log.
class EventLogSocialSdk final : public SocialSdk {
 public:
  explicit EventLogSocialSdk(std::filesystem::path path) : file_(std::move(path)) {}

  bool IsInitialized() override { return initialized_; }
  // Completes at once, before returning.
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
  void ActivateApp() override;

 private:
  EventLogFile file_;
  bool initialized_ = false;
};
