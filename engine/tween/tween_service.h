#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/small_function.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/record_pool.h"
#include "engine/tween/tween.h"

namespace engine {

// Every animation and timer of the game. Tweens are stepped once a frame, after the frame
// routines, in the order they were created. Records are pooled: once the pool has grown to the
// game's peak, starting a tween allocates nothing (callbacks above 48 bytes of captures aside).
class TweenService final : public EngineModule, public FrameService {
 public:
  explicit TweenService(Engine& engine);
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // The world position, from where it is when the tween starts.
  Tween Move(Transform& transform, Vector3 to, float duration);
  Tween MoveX(Transform& transform, float to, float duration);
  Tween MoveY(Transform& transform, float to, float duration);
  // Turns by `degrees` added to the rotation at the start (1260 is three and a half turns),
  // about an axis of the object's own (Self) or of the world, through its own position.
  Tween Rotate(Transform& transform, Vector3 axis, float degrees, float duration,
               Space space = Space::Self);
  // The same, through a world point: the position swings round it.
  Tween RotateAround(Transform& transform, Vector3 point, Vector3 axis, float degrees,
                     float duration, Space space = Space::World);
  Tween Scale(Transform& transform, Vector3 to, float duration);
  // A float from `from` to `to`; `onValue` receives every new value, the exact `to` last.
  Tween Value(float from, float to, float duration, SmallFunction<void(float)> onValue);
  // A float property of `target` (an image's alpha, a rectangle's anchored x), read with `get`
  // when the tween starts and written with `set` every step.
  Tween Property(const SceneObject& target, SmallFunction<float()> get,
                 SmallFunction<void(float)> set, float to, float duration);
  // Calls `call` once `delay` seconds have passed. It has no target: scene loads and kills
  // leave it alone, so what it touches must be held through Refs.
  Tween DelayedCall(float delay, SmallFunction<void()> call);

  // Ends every tween registered on `target`, in creation order; with `complete`, each jumps to
  // its end value and runs its callbacks first. Returns how many ended.
  int Kill(const SceneObject& target, bool complete = false);

  std::size_t activeCount() const;
  void Step(float dt) override;

  // A tween past its delay moves in the next frame; one still in its delay only wakes the app
  // when the delay runs out.
  bool NeedsFrame() const override;
  double NextWake() const override;

 private:
  friend class Tween;
  struct Record;
  struct Extra;

  // What the step reads of every tween, one array a field, in creation order: a tween's slot is
  // its place here, and the recycling pass after a step closes the gaps. Contiguous fields let
  // the step ease a run of tweens in one tight loop before it writes any of them.
  struct Lanes {
    std::vector<std::uint32_t> index;  // the record
    std::vector<float> elapsed;
    std::vector<float> delay;
    std::vector<float> duration;
    std::vector<float> inverseDuration;  // taken once, when the tween is made
    std::vector<float> fromValue;
    std::vector<float> toValue;
    std::vector<std::uint8_t> flags;
    std::vector<std::uint8_t> kind;
    std::vector<Ease> ease;
    // A value tween's setter, kept in its record, where the step calls it without visiting the
    // record; null for none.
    std::vector<const SmallFunction<void(float)>*> setter;

    // A new tween's fields, each written once.
    struct Start {
      std::uint8_t kind;
      std::uint8_t flags;
      float duration;
      float toValue = 0.0f;
      float fromValue = 0.0f;  // for the kinds that take it when they start, until then
      float delay = 0.0f;
    };

    std::size_t size() const { return index.size(); }
    void Append(std::uint32_t record, const Start& start);
    void MoveSlot(std::size_t from, std::size_t to);
    void Resize(std::size_t count);
  };

  static constexpr std::uint32_t kNone = 0xffffffffu;
  // The record a handle names, or kNone once its tween has ended.
  std::uint32_t Find(Tween handle) const;
  Tween Start(std::uint32_t index);
  std::uint32_t Acquire(const Lanes::Start& start);
  std::uint32_t AcquireTransform(Transform& transform, std::uint8_t kind, float duration,
                                 float toValue = 0.0f);
  std::uint32_t AcquireRotation(Transform& transform, Vector3 axis, float degrees, float duration,
                                Space space);
  // Steps the active tweens from slot `i` on for as long as they share the ease E, at most a
  // block at a time, with E's curve compiled into the loop; returns where it stopped.
  template <Ease E>
  std::size_t StepRun(std::size_t i, std::size_t count, float dt, float real);
  // One tween the general way.
  void StepOne(std::size_t slot, float dt, float real);
  void Advance(std::uint32_t index, float dt);
  void Begin(std::uint32_t index, Transform* transform);
  void Apply(std::uint32_t index, float eased, Transform* transform);
  void Finish(std::uint32_t index, bool withCallbacks);
  void Complete(std::uint32_t index);
  void Release(std::uint32_t index);
  Record& At(std::uint32_t index);
  const Record& At(std::uint32_t index) const;
  Extra& ExtraAt(std::uint32_t index);
  const Extra& ExtraAt(std::uint32_t index) const;
  std::uint8_t& FlagsOf(std::uint32_t index);
  Transform* Subject(std::uint32_t index);
  // For a watched tween: whether its target or its transform is gone; `transform` gets the
  // transform it drives (null for none).
  bool Gone(std::uint32_t index, std::uint8_t flags, Transform*& transform);

  Engine& engine_;
  // Index for index: what the handles and the value step read, and the rest.
  RecordPool<Record> records_;
  RecordPool<Extra> extras_;
  std::vector<std::uint32_t> free_;
  Lanes lanes_;
  // Counts every change a handle or a kill makes, so a step that eased a block ahead knows when
  // a callback has changed a tween it has not written yet.
  std::uint64_t changes_ = 0;
  // Tweens ended since the last recycling pass; ended ones keep their records until it runs.
  std::size_t ended_ = 0;
};

// The running engine's tween service.
TweenService& Tweens();

}  // namespace engine
