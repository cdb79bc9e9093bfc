#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

// A panel of the canvas that slides in and out. This is the part of it that the reveal sequencer
// listens to: when it starts to open, when it has closed, and how long its slide takes.
class UIPanel : public engine::Component {
 public:
  // Raised when the panel starts to open, before it moves.
  engine::Event<> Opening;
  engine::Event<> Closing;
  engine::Event<> Closed;

  // The configured duration of a slide, also while an opening asked for another one runs.
  float TransitionTime() const { return transitionTime; }

 private:
  float transitionTime = 0.3f;
};
