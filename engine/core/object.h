#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The identity of something a Ref can point at. A generation of 0 never names a live object.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  friend bool operator==(ObjectId, ObjectId) = default;
  explicit operator bool() const { return generation != 0; }
};

// Base of scene objects, transforms and components. Each one owns a slot in a process-wide table;
// the slot's generation moves on when the object is destroyed, which is what makes every Ref to it
// read empty at once while its memory lives on until the end of the frame.
class Object {
 public:
  virtual ~Object();

  // A copy is a new object with its own identity (the one Instantiate reserved for it, if any).
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }

  ObjectId id() const { return id_; }
  // False from the moment the object is destroyed.
  bool alive() const;

  // The live object with this identity, or null.
  static Object* Resolve(ObjectId id);

  // One entry of the table.
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    bool used = false;
  };

 protected:
  Object();
  // Ends the identity: every Ref to this object reads empty from now on.
  void Retire();

 private:
  friend class Engine;
  friend struct ObjectTable;
  // The table's slots, where Resolve reads them without going through the table's first-use
  // check (every Ref read comes there); the table keeps these up to date as it grows.
  static inline const Slot* slots_ = nullptr;
  static inline std::size_t slotCount_ = 0;
  ObjectId id_;
};

// Identities handed out ahead of construction, so that Instantiate can map references to copies
// that do not exist yet. Internal to the engine.
namespace object_table {
ObjectId Reserve();
// Gives back a reserved identity that was never bound to an object.
void Release(ObjectId id);
// The next Object constructed by copy takes this identity instead of a fresh one; an empty id
// clears a pending one.
void SetPendingIdentity(ObjectId id);
// The identity still waiting for a copy to take it; empty once taken.
ObjectId PendingIdentity();
// Slots in use; tests check that nothing leaks across a teardown.
std::size_t LiveCount();
}  // namespace object_table

}  // namespace engine
