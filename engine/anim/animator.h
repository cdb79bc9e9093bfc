#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
};

// Named triggers and clips. A trigger plays the clip of the same name once from its start, then
// the animator returns to its first clip (the idle loop). The game animates its models in code
// from `currentClip()` and `clipTime()`. A triggered clip asks for frames until it ends
// (Application::RequestFrame); the idle loop does not.
class Animator : public Component {
 public:
  std::vector<AnimationClip> clips;

  // An unknown trigger (no clip of that name) is logged and changes nothing.
  void SetTrigger(std::string_view name);
  bool HasClip(std::string_view name) const;

  const std::string& currentClip() const { return current_; }
  float clipTime() const { return time_; }
  // The triggers set so far, oldest first; tools and tests read it.
  const std::vector<std::string>& triggerHistory() const { return history_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  const AnimationClip* Find(std::string_view name) const;

  std::string current_;
  float time_ = 0.0f;
  std::vector<std::string> history_;
};

}  // namespace engine
