#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

void Animator::Awake() {
  if (current_.empty() && !clips.empty()) current_ = clips.front().name;
}

const AnimationClip* Animator::Find(std::string_view name) const {
  for (const AnimationClip& clip : clips) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

bool Animator::HasClip(std::string_view name) const {
  return Find(name) != nullptr;
}

void Animator::SetTrigger(std::string_view name) {
  if (!Find(name)) {
    Log::Warning("animator of '", sceneObject().name(), "' has no clip for trigger '", name, "'");
    return;
  }
  history_.emplace_back(name);
  current_ = std::string(name);
  time_ = 0.0f;
  Application::RequestFrame();
}

void Animator::Update() {
  const AnimationClip* clip = Find(current_);
  if (!clip) {
    // Clips are usually filled in after AddComponent, when Awake has already run with none (or
    // swapped for a set without the current one): start on the idle loop.
    if (clips.empty()) return;
    clip = &clips.front();
    current_ = clip->name;
    time_ = 0.0f;
  }
  time_ += Time::deltaTime();
  const bool idle = clip == &clips.front();
  if (time_ < clip->length) {
    // A reaction keeps the app drawing to its end; the idle loop alone does not (a resting
    // world may hold any pose of it).
    if (!idle) Application::RequestFrame();
    return;
  }
  // The idle clip loops; any other clip hands back to it when it ends.
  time_ = idle && clip->length > 0.0f ? std::fmod(time_, clip->length) : 0.0f;
  if (!idle) current_ = clips.front().name;
}

}  // namespace engine
