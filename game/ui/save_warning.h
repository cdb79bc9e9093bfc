#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// Tells the player, on every screen, while progress is not reaching the disk (a data folder
// that cannot be written, a full disk): the game plays on, and the player knows what is at
// stake. The banner shows exactly while the preferences hold a save problem.
class SaveWarning : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> banner;

 protected:
  void Update() override;
};
