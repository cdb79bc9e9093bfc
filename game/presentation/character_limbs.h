#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// Keeps each limb's mesh spanning its bone: from its joint to the next joint down, which the
// hand-reach rig moves out when the arm stretches. It must come after the rig.
class CharacterLimbs : public engine::Component {
 public:
  struct Bone {
    engine::Ref<engine::Transform> mesh;  // a child of the joint, one unit long along y
    engine::Ref<engine::Transform> next;  // the next joint, a child of the same joint
  };
  std::vector<Bone> bones;

 protected:
  void LateUpdate() override;
};
