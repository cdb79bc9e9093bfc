#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// A stack of inactive copies of one template, made before the first frame, handed out and taken
// back so the level does not create and destroy objects while it plays.
class ObjectPooler : public engine::Component {
 public:
  // The last pooler created.
  static inline engine::Ref<ObjectPooler> Instance;

  // Set on the scene object: the template to copy and how many copies to make up front.
  engine::Ref<engine::SceneObject> pooledObject;
  int poolSize = 50;

  // The most recently returned object, activated, where it was left; when the stack is empty a
  // new copy, as active as the template, that the pooler does not track.
  engine::SceneObject& GetPooledObject();
  // Deactivates obj and pushes it; any object is taken, so the stack may outgrow poolSize.
  void ReturnObjectToPool(engine::SceneObject& obj);
  // Objects waiting in the stack.
  std::size_t pooledCount() const { return objectPool.size(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Last in, first out.
  std::vector<engine::Ref<engine::SceneObject>> objectPool;
};
