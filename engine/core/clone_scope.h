#pragma once

#include <unordered_map>

#include "engine/core/object.h"

namespace engine {

// While Instantiate copies a tree, every Ref that is copied goes through Remap: a reference to an
// object of the source tree becomes a reference to its copy, any other reference stays as it is.
class CloneScope {
 public:
  CloneScope();
  ~CloneScope();
  CloneScope(const CloneScope&) = delete;
  CloneScope& operator=(const CloneScope&) = delete;

  void Map(ObjectId source, ObjectId copy);

  static ObjectId Remap(ObjectId id) noexcept { return current_ ? current_->Lookup(id) : id; }

 private:
  ObjectId Lookup(ObjectId id) const noexcept;

  static std::uint64_t Key(ObjectId id) {
    return (std::uint64_t{id.index} << 32) | std::uint64_t{id.generation};
  }

  std::unordered_map<std::uint64_t, ObjectId> map_;
  CloneScope* outer_;
  static inline CloneScope* current_ = nullptr;
};

}  // namespace engine
