#include "game/ui/ui_animation_seqeunce.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_service.h"
#include "game/ui/ui_animation_action.h"

using engine::Log;

namespace {

// Sequences that list one another (or themselves) would play and reset one another without end
// inside a single call; past this depth the nesting is taken for such a loop and cut.
constexpr int kMaxNesting = 32;
int nesting = 0;

class NestingGuard {
 public:
  NestingGuard() { ++nesting; }
  ~NestingGuard() { --nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  static bool tooDeep() { return nesting >= kMaxNesting; }
};

}  // namespace

void UIAnimationSeqeunce::SetBranchTime(float seconds) {
  branchTime_ = std::isnan(seconds) ? 0.0f : std::max(seconds, 0.0f);
}

IUIAnimation* UIAnimationSeqeunce::AnimationOn(const engine::SceneObject& object) {
  if (auto* action = object.GetComponent<UIAnimationAction>()) return action;
  return object.GetComponent<UIAnimationSeqeunce>();
}

IUIAnimation* UIAnimationSeqeunce::EntryAnimation(std::size_t i) const {
  const engine::Component* entry = animationSequence[i].get();
  IUIAnimation* animation = entry ? AnimationOn(entry->sceneObject()) : nullptr;
  if (!animation && entry) {
    Log::Warning("UIAnimationSeqeunce on '", sceneObject().name(), "': entry ", i, " ('",
                 entry->sceneObject().name(), "') has no animation action or sequence; skipped");
  } else if (!animation) {
    Log::Warning("UIAnimationSeqeunce on '", sceneObject().name(), "': entry ", i,
                 " is empty; skipped");
  }
  return animation;
}

void UIAnimationSeqeunce::PlayAction(std::function<void()> callback) {
  if (NestingGuard::tooDeep()) {
    Log::Error("UIAnimationSeqeunce on '", sceneObject().name(),
               "' is nested too deeply (does it list itself?); not played");
    if (callback) callback();
    return;
  }
  const NestingGuard guard;
  if (actionType == UIActionType::Branch && callback) {
    engine::Tweens().DelayedCall(branchTime_, std::move(callback));
    callback = {};
  }
  engine::StartRoutine(*this, PlayActionCoroutine(std::move(callback)));
}

engine::Routine UIAnimationSeqeunce::PlayActionCoroutine(std::function<void()> callback) {
  // Shared with the entries' callbacks, which may run after this run has been stopped.
  const auto animOver = std::make_shared<bool>(false);
  for (std::size_t i = 0; i < animationSequence.size(); ++i) {
    *animOver = false;
    IUIAnimation* animation = EntryAnimation(i);
    if (!animation) continue;
    animation->PlayAction([animOver] { *animOver = true; });
    while (!*animOver) co_await engine::NextFrame{};
  }
  if (callback) callback();
}

void UIAnimationSeqeunce::ResetObjects() {
  if (NestingGuard::tooDeep()) {
    Log::Error("UIAnimationSeqeunce on '", sceneObject().name(),
               "' is nested too deeply (does it list itself?); not reset");
    return;
  }
  const NestingGuard guard;
  for (const engine::Ref<engine::Component>& entry : animationSequence) {
    const engine::Component* component = entry.get();
    if (!component) continue;
    engine::SceneObject& object = component->sceneObject();
    if (object.GetComponent<UIAnimationAction>()) {
      object.SetActive(false);
    } else if (auto* sequence = object.GetComponent<UIAnimationSeqeunce>()) {
      sequence->ResetObjects();
    }
  }
}
