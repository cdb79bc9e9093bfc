#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/analytics/analytics_client.h"
#include "game/analytics/analytics_services.h"
#include "game/analytics/ga_event_manager.h"

namespace analytics_test {

struct Progression {
  ProgressionStatus status;
  std::string progression;
  friend bool operator==(const Progression&, const Progression&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Progression& p) {
    return out << ProgressionStatusName(p.status) << " " << p.progression;
  }
};

struct Design {
  std::string id;
  float value;
  friend bool operator==(const Design&, const Design&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Design& d) {
    return out << d.id << " = " << d.value;
  }
};

// Records every call.
class MemoryAnalytics final : public AnalyticsClient {
 public:
  void Initialize() override { ++initializeCalls; }
  void ProgressionEvent(ProgressionStatus status, std::string_view progression) override {
    progressions.push_back({status, std::string(progression)});
    if (onProgression) onProgression(progressions.back());
  }
  void DesignEvent(std::string_view id, float value) override {
    designs.push_back({std::string(id), value});
  }

  bool nothingSent() const { return progressions.empty() && designs.empty(); }

  int initializeCalls = 0;
  std::vector<Progression> progressions;
  // Runs as each progression is reported: what the game has done by then.
  std::function<void(const Progression&)> onProgression;
  std::vector<Design> designs;
};

// Records every call. Initialisation succeeds at once unless told otherwise: it can fail, or
// wait for Complete() as a real SDK waits for the network.
class MemorySocialSdk final : public SocialSdk {
 public:
  enum class Outcome { Succeed, Fail, Wait };

  bool IsInitialized() override { return initialized; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override {
    ++initCalls;
    onComplete = std::move(onInitComplete);
    onHideGame = std::move(onHide);
    if (outcome != Outcome::Wait) Complete(outcome == Outcome::Succeed);
  }
  void ActivateApp() override { ++activations; }

  void Complete(bool success) {
    initialized = success;
    if (onComplete) onComplete();
  }

  Outcome outcome = Outcome::Succeed;
  bool initialized = false;
  int initCalls = 0;
  int activations = 0;
  std::function<void()> onComplete;
  std::function<void(bool)> onHideGame;
};

// Points the game at in-memory clients for one test, from "not initialised", and back at the
// no-op ones afterwards.
class UsingMemoryClients {
 public:
  UsingMemoryClients() {
    AnalyticsServices::Use(analytics, social);
    GAEventManager::ResetForTests();
  }
  ~UsingMemoryClients() {
    AnalyticsServices::Reset();
    GAEventManager::ResetForTests();
  }
  UsingMemoryClients(const UsingMemoryClients&) = delete;
  UsingMemoryClients& operator=(const UsingMemoryClients&) = delete;

  MemoryAnalytics analytics;
  MemorySocialSdk social;
};

}  // namespace analytics_test
