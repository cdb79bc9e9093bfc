#pragma once

#include "engine/core/component.h"

// Plays the particle system on its object, with its children, each time the object comes on:
// under an element that an entrance reveals, it bursts as the element comes in (an entrance
// keeps its element off until it plays).
class RevealBurst : public engine::Component {
 protected:
  void OnEnable() override;
};
