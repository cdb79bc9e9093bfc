#include <stdexcept>

#include "engine/core/clone_scope.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

SceneObject& Engine::CopyShells(const SceneObject& source, Transform* parent, Home home,
                                std::vector<std::pair<const SceneObject*, SceneObject*>>& pairs,
                                CloneScope& scope) {
  SceneObject& copy = NewObject(source.name_, parent, home, /*dormant=*/true);
  copy.layer_ = source.layer_;
  copy.activeSelf_ = source.activeSelf_;
  copy.transform_.localPosition_ = source.transform_.localPosition_;
  copy.transform_.localRotation_ = source.transform_.localRotation_;
  copy.transform_.localScale_ = source.transform_.localScale_;
  copy.transform_.Touch();
  scope.Map(source.id(), copy.id());
  scope.Map(source.transform_.id(), copy.transform_.id());
  pairs.emplace_back(&source, &copy);
  for (const Transform* child : source.transform_.children_) {
    CopyShells(child->sceneObject(), &copy.transform_, home, pairs, scope);
  }
  return copy;
}

SceneObject& Engine::Instantiate(const SceneObject& source, Transform* parent,
                                 const Vector3* position, const Quaternion* rotation) {
  if (source.destroyed_) throw MissingReferenceError("cannot instantiate a destroyed object");
  if (parent && parent->sceneObject().destroyed()) {
    throw std::logic_error("cannot instantiate under '" + parent->sceneObject().name() +
                           "': it has been destroyed");
  }
  const Home home = parent && parent->sceneObject().isTemplate() ? Home::Template : Home::World;
  std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
  SceneObject* root = nullptr;
  {
    // Inside this scope every Ref copied is remapped. The copy stays a dormant root, so no hook
    // runs until the whole tree and all its components exist.
    CloneScope scope;
    root = &CopyShells(source, nullptr, home, pairs, scope);
    std::vector<ObjectId> identities;
    for (const auto& [from, to] : pairs) {
      for (const auto& c : from->components_) {
        if (c->destroyed_) continue;
        identities.push_back(object_table::Reserve());
        scope.Map(c->id(), identities.back());
      }
    }
    std::size_t next = 0;
    try {
      for (const auto& [from, to] : pairs) {
        for (const auto& c : from->components_) {
          if (c->destroyed_) continue;
          const ObjectId identity = identities[next];
          object_table::SetPendingIdentity(identity);
          std::unique_ptr<Component> copy = c->cloner_(*c);
          ++next;
          if (object_table::PendingIdentity()) {
            object_table::SetPendingIdentity({});
            object_table::Release(identity);
            throw std::logic_error("the copy constructor of " + c->typeName() +
                                   " does not copy its Component base");
          }
          copy->cloner_ = c->cloner_;
          copy->hookUse_ = c->hookUse_;
          to->Attach(std::move(copy));
        }
      }
    } catch (...) {
      object_table::SetPendingIdentity({});
      for (; next < identities.size(); ++next) object_table::Release(identities[next]);
      DestroyTree(*root);  // not Destroy: a copy made into a template is one too
      throw;
    }
  }
  const Vector3 worldPosition = position ? *position : source.transform_.position();
  const Quaternion worldRotation = rotation ? *rotation : source.transform_.rotation();
  if (parent) {
    root->transform_.Attach(parent);
  }
  if (!parent || position) root->transform_.SetPosition(worldPosition);
  if (!parent || rotation) root->transform_.SetRotation(worldRotation);
  root->dormant_ = building_ != nullptr;
  root->Propagate();
  return *root;
}

}  // namespace engine
