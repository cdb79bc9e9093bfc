#include "engine/core/object.h"

#include <vector>

namespace engine {

// Friend of Object, to keep its view of the slots up to date.
struct ObjectTable {
  static void Show(const std::vector<Object::Slot>& slots) {
    Object::slots_ = slots.data();
    Object::slotCount_ = slots.size();
  }
};

namespace {

using Slot = Object::Slot;

struct Table {
  // Objects that outlive the table (static ones torn down after it) resolve to nothing.
  ~Table() { ObjectTable::Show({}); }

  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
  ObjectId pending;

  ObjectId Acquire(Object* object) {
    std::uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
      ObjectTable::Show(slots);
    }
    Slot& slot = slots[index];
    slot.object = object;
    slot.used = true;
    ++live;
    return {index, slot.generation};
  }

  void Release(ObjectId id) {
    if (!id || id.index >= slots.size()) return;
    Slot& slot = slots[id.index];
    if (!slot.used || slot.generation != id.generation) return;
    slot.object = nullptr;
    slot.used = false;
    // Generation 0 means "no object", so wrap past it.
    if (++slot.generation == 0) slot.generation = 1;
    free.push_back(id.index);
    --live;
  }

  void Bind(ObjectId id, Object* object) {
    if (id.index < slots.size() && slots[id.index].generation == id.generation) {
      slots[id.index].object = object;
    }
  }
};

Table& table() {
  static Table instance;
  return instance;
}

}  // namespace

Object::Object() : id_(table().Acquire(this)) {}

Object::Object(const Object&) {
  Table& t = table();
  if (t.pending) {
    id_ = t.pending;
    t.pending = {};
    t.Bind(id_, this);
  } else {
    id_ = t.Acquire(this);
  }
}

Object::~Object() {
  table().Release(id_);
}

Object* Object::Resolve(ObjectId id) {
  if (id.index >= slotCount_) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

bool Object::alive() const {
  return Resolve(id_) == this;
}

void Object::Retire() {
  table().Release(id_);
}

namespace object_table {

ObjectId Reserve() {
  return table().Acquire(nullptr);
}

void Release(ObjectId id) {
  table().Release(id);
}

void SetPendingIdentity(ObjectId id) {
  table().pending = id;
}

ObjectId PendingIdentity() {
  return table().pending;
}

std::size_t LiveCount() {
  return table().live;
}

}  // namespace object_table
}  // namespace engine
