#include "engine/core/clone_scope.h"

namespace engine {

CloneScope::CloneScope() : outer_(current_) {
  current_ = this;
}

CloneScope::~CloneScope() {
  current_ = outer_;
}

void CloneScope::Map(ObjectId source, ObjectId copy) {
  map_[Key(source)] = copy;
}

ObjectId CloneScope::Lookup(ObjectId id) const noexcept {
  if (!id) return id;
  auto it = map_.find(Key(id));
  return it == map_.end() ? id : it->second;
}

}  // namespace engine
