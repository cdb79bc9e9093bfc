#include "engine/tween/tween_service.h"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"

namespace engine {
namespace {

enum Kind : std::uint8_t { kMove, kMoveX, kMoveY, kRotate, kScale, kValue, kProperty, kCall };

// Generations are unique across every service of the run, so a handle kept from an earlier
// engine can never reach a record of a later one.
std::uint32_t g_nextGeneration = 1;

std::uint32_t NextGeneration() {
  const std::uint32_t g = g_nextGeneration++;
  if (g_nextGeneration == 0) g_nextGeneration = 1;
  return g;
}

std::string CallbackFailure() {
  return "exception in a tween callback";
}

}  // namespace

// Laid out for the step: what every step reads fills the first cache line, a value tween's
// setter the second, and the rest follows.
struct alignas(64) TweenService::Record {
  std::uint8_t kind = kCall;
  Ease ease = Ease::Linear;
  LoopType loopType = LoopType::Restart;
  bool live = false;
  bool started = false;
  bool hasUpdate = false;
  bool worldAxis = false;
  bool aroundPoint = false;
  bool unscaled = false;
  std::int32_t loops = 1;
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;
  float inverseDuration = 0.0f;  // set when it starts
  float fromValue = 0.0f;
  float toValue = 0.0f;
  ObjectId target;
  ObjectId subject;  // the transform a transform tween drives
  std::uint32_t generation = 0;
  std::uint32_t index = 0;
  SmallFunction<void(float)> onValue;
  // Ends of the motion; for rotations `from` is the pivot and `to` the axis.
  Vector3 from{0.0f};
  Vector3 to{0.0f};
  Vector3 startPosition{0.0f};
  Quaternion startRotation = Identity();
  SmallFunction<float()> getter;
  SmallFunction<void()> onUpdate;
  SmallFunction<void()> onComplete;
};

TweenService::TweenService(Engine& engine) : engine_(engine) {
  engine_.AddService(FramePhase::Tweens, *this);
}

TweenService::~TweenService() {
  engine_.RemoveService(FramePhase::Tweens, *this);
}

TweenService& Tweens() {
  return Engine::current().Module<TweenService>();
}

TweenService::Record& TweenService::At(std::uint32_t index) {
  return chunks_[index / kChunk][index % kChunk];
}

TweenService::Record& TweenService::Acquire() {
  if (free_.empty()) {
    // Records live in fixed chunks, so a callback running from one keeps a valid record even
    // when it starts tweens that grow the pool.
    chunks_.push_back(std::make_unique<Record[]>(kChunk));
    for (std::uint32_t i = kChunk; i > 0; --i) free_.push_back(capacity_ + i - 1);
    capacity_ += kChunk;
  }
  const std::uint32_t index = free_.back();
  free_.pop_back();
  Record& r = At(index);
  r.index = index;
  r.generation = NextGeneration();
  r.live = true;
  r.started = false;
  r.ease = Ease::Linear;
  r.loopType = LoopType::Restart;
  r.loops = 1;
  r.delay = 0.0f;
  r.elapsed = 0.0f;
  r.worldAxis = false;
  r.aroundPoint = false;
  r.unscaled = false;
  r.hasUpdate = false;
  r.target = {};
  r.subject = {};
  active_.push_back(index);
  return r;
}

Tween TweenService::Start(Record& r) {
  return Tween(r.index, r.generation);
}

TweenService::Record& TweenService::AcquireTransform(Transform& transform, float duration,
                                                     std::uint8_t kind) {
  Record& r = Acquire();
  r.kind = kind;
  r.duration = duration;
  r.subject = transform.id();
  r.target = transform.sceneObject().id();
  return r;
}

Tween TweenService::Move(Transform& transform, Vector3 to, float duration) {
  Record& r = AcquireTransform(transform, duration, kMove);
  r.to = to;
  return Start(r);
}

Tween TweenService::MoveX(Transform& transform, float to, float duration) {
  Record& r = AcquireTransform(transform, duration, kMoveX);
  r.toValue = to;
  return Start(r);
}

Tween TweenService::MoveY(Transform& transform, float to, float duration) {
  Record& r = AcquireTransform(transform, duration, kMoveY);
  r.toValue = to;
  return Start(r);
}

Tween TweenService::Rotate(Transform& transform, Vector3 axis, float degrees, float duration,
                           Space space) {
  return Start(AcquireRotation(transform, axis, degrees, duration, space));
}

Tween TweenService::RotateAround(Transform& transform, Vector3 point, Vector3 axis, float degrees,
                                 float duration, Space space) {
  Record& r = AcquireRotation(transform, axis, degrees, duration, space);
  r.from = point;
  r.aroundPoint = true;
  return Start(r);
}

TweenService::Record& TweenService::AcquireRotation(Transform& transform, Vector3 axis,
                                                    float degrees, float duration, Space space) {
  Record& r = AcquireTransform(transform, duration, kRotate);
  r.to = axis;
  r.toValue = degrees;
  r.worldAxis = space == Space::World;
  return r;
}

Tween TweenService::Scale(Transform& transform, Vector3 to, float duration) {
  Record& r = AcquireTransform(transform, duration, kScale);
  r.to = to;
  return Start(r);
}

Tween TweenService::Value(float from, float to, float duration,
                          SmallFunction<void(float)> onValue) {
  Record& r = Acquire();
  r.kind = kValue;
  r.duration = duration;
  r.fromValue = from;
  r.toValue = to;
  r.onValue = std::move(onValue);
  return Start(r);
}

Tween TweenService::Property(const SceneObject& target, SmallFunction<float()> get,
                             SmallFunction<void(float)> set, float to, float duration) {
  Record& r = Acquire();
  r.kind = kProperty;
  r.duration = duration;
  r.target = target.id();
  r.toValue = to;
  r.getter = std::move(get);
  r.onValue = std::move(set);
  return Start(r);
}

Tween TweenService::DelayedCall(float delay, SmallFunction<void()> call) {
  Record& r = Acquire();
  r.kind = kCall;
  r.duration = 0.0f;
  r.delay = delay;
  r.onComplete = std::move(call);
  return Start(r);
}

std::size_t TweenService::activeCount() const {
  std::size_t n = 0;
  for (std::uint32_t index : active_) {
    if (chunks_[index / kChunk][index % kChunk].live) ++n;
  }
  return n;
}

bool TweenService::NeedsFrame() const {
  // Tweens on game time held by a time scale of 0 do not move in the next frame.
  const bool gameTimeRuns = engine_.clock().timeScale > 0.0f;
  for (std::uint32_t index : active_) {
    const Record& r = chunks_[index / kChunk][index % kChunk];
    if (r.live && r.elapsed >= r.delay && (r.unscaled || gameTimeRuns)) return true;
  }
  return false;
}

double TweenService::NextWake() const {
  const double scale = static_cast<double>(engine_.clock().timeScale);
  double wake = kNoWake;
  for (std::uint32_t index : active_) {
    const Record& r = chunks_[index / kChunk][index % kChunk];
    if (!r.live || r.elapsed >= r.delay) continue;
    const double left = static_cast<double>(r.delay) - static_cast<double>(r.elapsed);
    if (r.unscaled) {
      wake = std::min(wake, left);
    } else if (scale > 0.0) {
      wake = std::min(wake, left / scale);
    }
  }
  return wake;
}

TweenService::Record* TweenService::Find(Tween handle) {
  if (handle.generation_ == 0 || handle.index_ >= capacity_) return nullptr;
  Record& r = At(handle.index_);
  return r.live && r.generation == handle.generation_ ? &r : nullptr;
}

void TweenService::Step(float dt) {
  const float real = engine_.clock().unscaledDeltaTime;
  // Tweens started by callbacks during this step are appended and wait for the next one.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = At(active_[i]);
    if (r.live) Advance(r, r.unscaled ? real : dt);
  }
  if (ended_ == 0) return;  // nothing to recycle: spare the second pass over every record
  ended_ = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Record& r = At(active_[i]);
    if (r.live) {
      active_[kept++] = active_[i];
    } else {
      Release(r);
    }
  }
  active_.resize(kept);
}

void TweenService::Release(Record& r) {
  // Captured state goes now, not when the record is reused.
  r.onValue.Reset();
  r.getter.Reset();
  r.onUpdate.Reset();
  r.onComplete.Reset();
  free_.push_back(r.index);
}

void TweenService::Begin(Record& r) {
  r.started = true;
  r.inverseDuration = r.duration > 0.0f ? 1.0f / r.duration : 0.0f;
  if (r.kind == kProperty) {
    Guarded([&] { r.fromValue = r.getter(); }, CallbackFailure);
    return;
  }
  auto* transform = static_cast<Transform*>(Object::Resolve(r.subject));
  if (!transform) return;
  switch (r.kind) {
    case kMove:
      r.from = transform->position();
      break;
    case kMoveX:
      r.fromValue = transform->position().x;
      break;
    case kMoveY:
      r.fromValue = transform->position().y;
      break;
    case kRotate:
      r.startRotation = transform->rotation();
      r.startPosition = transform->position();
      // A local axis is fixed as the world axis it was at the start, so the turn stays on one
      // great circle whatever it does to the object's axes.
      if (!r.worldAxis) r.to = r.startRotation * r.to;
      break;
    case kScale:
      r.from = transform->localScale();
      break;
    default:
      break;
  }
}

void TweenService::Apply(Record& r, float eased) {
  switch (r.kind) {
    case kValue:
    case kProperty:
      if (r.onValue) {
        const float value = LerpUnclamped(r.fromValue, r.toValue, eased);
        Guarded([&] { r.onValue(value); }, CallbackFailure);
      }
      return;
    case kCall:
      return;
    default:
      break;
  }
  auto* transform = static_cast<Transform*>(Object::Resolve(r.subject));
  if (!transform) return;
  switch (r.kind) {
    case kMove:
      transform->SetPosition(LerpUnclamped(r.from, r.to, eased));
      break;
    case kMoveX:
    case kMoveY: {
      Vector3 p = transform->position();
      p[r.kind == kMoveX ? 0 : 1] = LerpUnclamped(r.fromValue, r.toValue, eased);
      transform->SetPosition(p);
      break;
    }
    case kRotate: {
      const Quaternion turn = AngleAxis(r.toValue * eased, r.to);
      transform->SetRotation(turn * r.startRotation);
      if (r.aroundPoint) transform->SetPosition(r.from + turn * (r.startPosition - r.from));
      break;
    }
    case kScale:
      transform->SetLocalScale(LerpUnclamped(r.from, r.to, eased));
      break;
    default:
      break;
  }
}

void TweenService::Advance(Record& r, float dt) {
  const bool gone =
      (r.target && !Object::Resolve(r.target)) || (r.subject && !Object::Resolve(r.subject));
  if (gone) {
    Finish(r, /*withCallbacks=*/false);
    return;
  }
  r.elapsed += dt;
  if (r.elapsed < r.delay) return;
  if (!r.started) Begin(r);

  const float position = r.elapsed - r.delay;
  bool finished;
  std::int32_t loop;
  float t;
  if (r.duration <= 0.0f) {
    finished = true;
    loop = r.loops > 0 ? r.loops - 1 : 0;
    t = 1.0f;
  } else if (r.loops > 0 && position >= r.duration * static_cast<float>(r.loops)) {
    finished = true;
    loop = r.loops - 1;
    t = 1.0f;
  } else if (r.loops == 1) {
    // The common case, kept free of the floor and the division below.
    finished = false;
    loop = 0;
    t = position * r.inverseDuration;
  } else {
    finished = false;
    const float runs = position * r.inverseDuration;
    const float whole = std::floor(runs);
    loop = static_cast<std::int32_t>(whole);
    t = std::clamp(runs - whole, 0.0f, 1.0f);
  }
  // A backward run of a ping-pong is the forward run played in reverse, ease included.
  const bool backward = r.loopType == LoopType::PingPong && loop % 2 == 1;
  const float eased = backward ? Evaluate(r.ease, 1.0f - t) : Evaluate(r.ease, t);
  if (r.kind == kValue && r.onValue) {
    // The bulk of the game's tweens, kept out of Apply's switch.
    const float value = LerpUnclamped(r.fromValue, r.toValue, eased);
    Guarded([&] { r.onValue(value); }, CallbackFailure);
  } else {
    Apply(r, eased);
  }
  if (!r.live) return;  // a callback killed it
  if (r.hasUpdate) Guarded([&] { r.onUpdate(); }, CallbackFailure);
  if (!r.live) return;
  if (finished) Finish(r, /*withCallbacks=*/true);
}

void TweenService::Finish(Record& r, bool withCallbacks) {
  // Dead first: the handle reads inactive inside its own completion, and a kill from there is
  // a no-op. The record is recycled only after the step, so its callbacks stay valid.
  r.live = false;
  r.generation = NextGeneration();
  ++ended_;
  if (withCallbacks && r.onComplete) Guarded([&] { r.onComplete(); }, CallbackFailure);
}

void TweenService::Complete(Record& r) {
  if (!r.started) Begin(r);
  const bool backward = r.loopType == LoopType::PingPong && r.loops > 0 && (r.loops - 1) % 2 == 1;
  Apply(r, backward ? 0.0f : 1.0f);
  if (!r.live) return;
  if (r.hasUpdate) Guarded([&] { r.onUpdate(); }, CallbackFailure);
  if (r.live) Finish(r, /*withCallbacks=*/true);
}

int TweenService::Kill(const SceneObject& target, bool complete) {
  const ObjectId id = target.id();
  // Tweens that completion callbacks start on the same target are not part of this kill.
  const std::size_t count = active_.size();
  int ended = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = At(active_[i]);
    if (!r.live || r.target != id) continue;
    ++ended;
    if (complete) {
      Complete(r);
    } else {
      Finish(r, /*withCallbacks=*/false);
    }
  }
  return ended;
}

// The handle looks its record up in the running engine's service on every call, so a handle
// that outlived its tween, or its engine, does nothing.
template <class Change>
Tween Tween::With(Change&& change) const {
  if (Engine::exists()) {
    if (auto* r = Engine::current().Module<TweenService>().Find(*this)) change(*r);
  }
  return *this;
}

Tween Tween::SetEase(Ease ease) const {
  return With([&](auto& r) { r.ease = ease; });
}
Tween Tween::SetDelay(float seconds) const {
  return With([&](auto& r) { r.delay = seconds; });
}
Tween Tween::SetLoops(int count, LoopType type) const {
  return With([&](auto& r) {
    r.loops = count < 0 ? -1 : std::max(count, 1);
    r.loopType = type;
  });
}
Tween Tween::OnUpdate(SmallFunction<void()> callback) const {
  return With([&](auto& r) {
    r.onUpdate = std::move(callback);
    r.hasUpdate = static_cast<bool>(r.onUpdate);
  });
}
Tween Tween::OnComplete(SmallFunction<void()> callback) const {
  return With([&](auto& r) { r.onComplete = std::move(callback); });
}
Tween Tween::SetTarget(const SceneObject& target) const {
  return With([&](auto& r) { r.target = target.id(); });
}
Tween Tween::SetUnscaledTime(bool unscaled) const {
  return With([&](auto& r) { r.unscaled = unscaled; });
}

void Tween::Kill(bool complete) const {
  if (!Engine::exists()) return;
  TweenService& service = Engine::current().Module<TweenService>();
  if (auto* r = service.Find(*this)) {
    if (complete) {
      service.Complete(*r);
    } else {
      service.Finish(*r, false);
    }
  }
}

bool Tween::isActive() const {
  if (!Engine::exists()) return false;
  return Engine::current().Module<TweenService>().Find(*this) != nullptr;
}

}  // namespace engine
