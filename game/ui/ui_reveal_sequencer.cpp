#include "game/ui/ui_reveal_sequencer.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_service.h"
#include "game/ui/ui_panel.h"

using engine::Ref;

void UIRevealSequencer::Awake() {
  uIPanel = sceneObject().GetComponent<UIPanel>();
  UIPanel* panel = uIPanel.get();
  if (!panel) {
    engine::Log::Warning("UIRevealSequencer on '", sceneObject().name(),
                         "' has no panel beside it; it reveals nothing");
    return;
  }
  const Ref<UIRevealSequencer> self = this;
  panel->Opening.AddListener([self] {
    if (UIRevealSequencer* sequencer = self.get()) sequencer->PrepareRevealers();
  });
  panel->Closed.AddListener([self] {
    if (UIRevealSequencer* sequencer = self.get()) sequencer->HideRevealers();
  });
}

float UIRevealSequencer::TransitionDuration() const {
  float sum = 0.0f;
  for (const Ref<UIRevealHandler>& entry : uIRevealers) {
    if (const UIRevealHandler* handler = entry.get()) sum += handler->transitionTime;
  }
  return sum;
}

void UIRevealSequencer::PrepareRevealers() {
  for (const Ref<UIRevealHandler>& entry : uIRevealers) {
    if (UIRevealHandler* handler = entry.get()) handler->PrepareForReveal();
  }
  // The configured slide, whatever duration the opening in progress was asked for.
  const float slide = uIPanel ? uIPanel->TransitionTime() : 0.0f;
  const Ref<UIRevealSequencer> self = this;
  engine::Tweens().DelayedCall(slide, [self] {
    if (UIRevealSequencer* sequencer = self.get()) sequencer->StartReveal();
  });
}

void UIRevealSequencer::StartReveal() {
  float delay = 0.0f;
  for (std::size_t j = 0; j < uIRevealers.size(); ++j) {
    const UIRevealHandler* handler = uIRevealers[j].get();
    if (!handler) continue;
    // The entry is looked up again when its time comes: the list may have changed meanwhile.
    const Ref<UIRevealSequencer> self = this;
    engine::Tweens().DelayedCall(delay, [self, j] {
      UIRevealSequencer* sequencer = self.get();
      if (!sequencer || j >= sequencer->uIRevealers.size()) return;
      if (UIRevealHandler* entry = sequencer->uIRevealers[j].get()) entry->Reveal();
    });
    delay += handler->transitionTime;
  }
}

void UIRevealSequencer::HideRevealers() {
  for (const Ref<UIRevealHandler>& entry : uIRevealers) {
    if (UIRevealHandler* handler = entry.get()) handler->sceneObject().SetActive(false);
  }
}
