#include "game/analytics/event_log_clients.h"

#include <nlohmann/json.hpp>

void EventLogAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
  file_.Append("progression",
               {{"status", ProgressionStatusName(status)}, {"progression", progression}});
}

void EventLogAnalytics::DesignEvent(std::string_view id, float value) {
  file_.Append("design", {{"id", id}, {"value", static_cast<double>(value)}});
}

void EventLogSocialSdk::Init(std::function<void()> onInitComplete,
                             std::function<void(bool)> /*onHideGame*/) {
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

void EventLogSocialSdk::ActivateApp() {
  file_.Append("activation", nlohmann::ordered_json::object());
}
