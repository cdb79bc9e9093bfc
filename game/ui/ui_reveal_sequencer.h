#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/ui_reveal_handler.h"

class UIPanel;

// Sits beside a panel and reveals the panel's elements one after another each time it opens:
// when the panel starts to open the elements are hidden in their start states; once the panel's
// slide has ended, each is revealed when the ones before it have finished. When the panel has
// closed the elements are switched off.
//
// The reveals are delayed calls, not tied to the panel: a panel closed during its reveal still
// has its pending reveals run.
class UIRevealSequencer : public engine::Component {
 public:
  // The elements, in reveal order. Entries may be empty: they are skipped and take no time.
  std::vector<engine::Ref<UIRevealHandler>> uIRevealers;

  // Seconds from the first reveal to the end of the last: the sum of the entries' durations.
  float TransitionDuration() const;

 protected:
  void Awake() override;

 private:
  void PrepareRevealers();
  void StartReveal();
  void HideRevealers();

  engine::Ref<UIPanel> uIPanel;
};
