#include "engine/tween/tween_service.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "engine/tween/ease_curves.h"

namespace engine {
namespace {

enum Kind : std::uint8_t { kMove, kMoveX, kMoveY, kRotate, kScale, kValue, kProperty, kCall };

enum Flag : std::uint8_t {
  kLive = 1,
  kStarted = 2,
  kHasUpdate = 4,
  kUnscaled = 8,
  // Registered on an object or driving a transform: each step first checks it still exists.
  kWatched = 16,
  // A single run of some length (loops 1, duration over 0), kept as a flag so the step tests
  // it with the others in one mask: with kStarted, the step may take its short way.
  kOneRun = 32,
  kMidRun = kLive | kStarted | kOneRun,
  // A transform tween still registered on the transform's own object. The two are retired
  // together, so the transform's check stands for both.
  kOwnTarget = 64,
};

void SetFlag(std::uint8_t& flags, Flag flag, bool on) {
  flags = static_cast<std::uint8_t>(on ? flags | flag : flags & ~flag);
}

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

// What the step reads for every tween, 32 bytes, then a value tween's setter: 96 bytes a tween,
// walked in creation order.
struct TweenService::Record {
  float elapsed = 0.0f;
  float delay = 0.0f;
  float duration = 0.0f;
  float inverseDuration = 0.0f;  // set when it starts
  float fromValue = 0.0f;
  float toValue = 0.0f;
  std::int32_t loops = 1;
  std::uint8_t kind = kCall;
  Ease ease = Ease::Linear;
  LoopType loopType = LoopType::Restart;
  std::uint8_t flags = 0;
  SmallFunction<void(float)> onValue;
};

// The rest of a tween: what only some kinds, the handles and the ends read.
struct TweenService::Extra {
  ObjectId target;
  ObjectId subject;  // the transform a transform tween drives
  // Ends of the motion; for rotations `from` is the pivot and `to` the axis.
  Vector3 from{0.0f};
  Vector3 to{0.0f};
  Vector3 startPosition{0.0f};
  std::uint32_t generation = 0;
  bool worldAxis = false;
  bool aroundPoint = false;
  Quaternion startRotation = Identity();
  SmallFunction<float()> getter;
  SmallFunction<void()> onUpdate;
  SmallFunction<void()> onComplete;
};

TweenService::TweenService(Engine& engine) : engine_(engine) {
  static_assert(sizeof(Record) <= 96, "the step reads every record: keep it small");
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

const TweenService::Record& TweenService::At(std::uint32_t index) const {
  return chunks_[index / kChunk][index % kChunk];
}

TweenService::Extra& TweenService::ExtraAt(std::uint32_t index) {
  return extras_[index / kChunk][index % kChunk];
}

const TweenService::Extra& TweenService::ExtraAt(std::uint32_t index) const {
  return extras_[index / kChunk][index % kChunk];
}

Transform* TweenService::Subject(std::uint32_t index) {
  const ObjectId subject = ExtraAt(index).subject;
  return subject ? static_cast<Transform*>(Object::Resolve(subject)) : nullptr;
}

// Inline: the step asks it of every watched tween.
inline bool TweenService::Gone(std::uint32_t index, std::uint8_t flags, Transform*& transform) {
  const Extra& x = ExtraAt(index);
  transform = x.subject ? static_cast<Transform*>(Object::Resolve(x.subject)) : nullptr;
  return (x.target && !(flags & kOwnTarget) && !Object::Resolve(x.target)) ||
         (x.subject && !transform);
}

std::uint32_t TweenService::Acquire() {
  if (free_.empty()) {
    // Records live in fixed chunks, so a callback running from one keeps a valid record even
    // when it starts tweens that grow the pool.
    chunks_.push_back(std::make_unique<Record[]>(kChunk));
    extras_.push_back(std::make_unique<Extra[]>(kChunk));
    for (std::uint32_t i = kChunk; i > 0; --i) free_.push_back(capacity_ + i - 1);
    capacity_ += kChunk;
  }
  const std::uint32_t index = free_.back();
  free_.pop_back();
  Record& r = At(index);
  r.flags = kLive;
  r.ease = Ease::Linear;
  r.loopType = LoopType::Restart;
  r.loops = 1;
  r.delay = 0.0f;
  r.elapsed = 0.0f;
  Extra& x = ExtraAt(index);
  x.generation = NextGeneration();
  x.worldAxis = false;
  x.aroundPoint = false;
  x.target = {};
  x.subject = {};
  active_.push_back(index);
  return index;
}

Tween TweenService::Start(std::uint32_t index) {
  return Tween(index, ExtraAt(index).generation);
}

std::uint32_t TweenService::AcquireTransform(Transform& transform, float duration,
                                             std::uint8_t kind) {
  const std::uint32_t index = Acquire();
  Record& r = At(index);
  r.kind = kind;
  r.duration = duration;
  r.flags |= kWatched | kOwnTarget;
  Extra& x = ExtraAt(index);
  x.subject = transform.id();
  x.target = transform.sceneObject().id();
  return index;
}

Tween TweenService::Move(Transform& transform, Vector3 to, float duration) {
  const std::uint32_t index = AcquireTransform(transform, duration, kMove);
  ExtraAt(index).to = to;
  return Start(index);
}

Tween TweenService::MoveX(Transform& transform, float to, float duration) {
  const std::uint32_t index = AcquireTransform(transform, duration, kMoveX);
  At(index).toValue = to;
  return Start(index);
}

Tween TweenService::MoveY(Transform& transform, float to, float duration) {
  const std::uint32_t index = AcquireTransform(transform, duration, kMoveY);
  At(index).toValue = to;
  return Start(index);
}

Tween TweenService::Rotate(Transform& transform, Vector3 axis, float degrees, float duration,
                           Space space) {
  return Start(AcquireRotation(transform, axis, degrees, duration, space));
}

Tween TweenService::RotateAround(Transform& transform, Vector3 point, Vector3 axis, float degrees,
                                 float duration, Space space) {
  const std::uint32_t index = AcquireRotation(transform, axis, degrees, duration, space);
  Extra& x = ExtraAt(index);
  x.from = point;
  x.aroundPoint = true;
  return Start(index);
}

std::uint32_t TweenService::AcquireRotation(Transform& transform, Vector3 axis, float degrees,
                                            float duration, Space space) {
  const std::uint32_t index = AcquireTransform(transform, duration, kRotate);
  At(index).toValue = degrees;
  Extra& x = ExtraAt(index);
  x.to = axis;
  x.worldAxis = space == Space::World;
  return index;
}

Tween TweenService::Scale(Transform& transform, Vector3 to, float duration) {
  const std::uint32_t index = AcquireTransform(transform, duration, kScale);
  ExtraAt(index).to = to;
  return Start(index);
}

Tween TweenService::Value(float from, float to, float duration,
                          SmallFunction<void(float)> onValue) {
  const std::uint32_t index = Acquire();
  Record& r = At(index);
  r.kind = kValue;
  r.duration = duration;
  r.fromValue = from;
  r.toValue = to;
  r.onValue = std::move(onValue);
  return Start(index);
}

Tween TweenService::Property(const SceneObject& target, SmallFunction<float()> get,
                             SmallFunction<void(float)> set, float to, float duration) {
  const std::uint32_t index = Acquire();
  Record& r = At(index);
  r.kind = kProperty;
  r.duration = duration;
  r.toValue = to;
  r.onValue = std::move(set);
  r.flags |= kWatched;
  Extra& x = ExtraAt(index);
  x.target = target.id();
  x.getter = std::move(get);
  return Start(index);
}

Tween TweenService::DelayedCall(float delay, SmallFunction<void()> call) {
  const std::uint32_t index = Acquire();
  Record& r = At(index);
  r.kind = kCall;
  r.duration = 0.0f;
  r.delay = delay;
  ExtraAt(index).onComplete = std::move(call);
  return Start(index);
}

std::size_t TweenService::activeCount() const {
  std::size_t n = 0;
  for (std::uint32_t index : active_) {
    if (At(index).flags & kLive) ++n;
  }
  return n;
}

bool TweenService::NeedsFrame() const {
  // Tweens on game time held by a time scale of 0 do not move in the next frame.
  const bool gameTimeRuns = engine_.clock().timeScale > 0.0f;
  for (std::uint32_t index : active_) {
    const Record& r = At(index);
    if ((r.flags & kLive) && r.elapsed >= r.delay && ((r.flags & kUnscaled) || gameTimeRuns)) {
      return true;
    }
  }
  return false;
}

double TweenService::NextWake() const {
  const double scale = static_cast<double>(engine_.clock().timeScale);
  double wake = kNoWake;
  for (std::uint32_t index : active_) {
    const Record& r = At(index);
    if (!(r.flags & kLive) || r.elapsed >= r.delay) continue;
    const double left = static_cast<double>(r.delay) - static_cast<double>(r.elapsed);
    if (r.flags & kUnscaled) {
      wake = std::min(wake, left);
    } else if (scale > 0.0) {
      wake = std::min(wake, left / scale);
    }
  }
  return wake;
}

std::uint32_t TweenService::Find(Tween handle) const {
  if (handle.generation_ == 0 || handle.index_ >= capacity_) return kNone;
  const std::uint32_t i = handle.index_;
  const bool named = (At(i).flags & kLive) && ExtraAt(i).generation == handle.generation_;
  return named ? i : kNone;
}

void TweenService::Step(float dt) {
  using Run = std::size_t (TweenService::*)(std::size_t, std::size_t, float, float);
  static constexpr std::array<Run, kEaseCount> kRuns =
      []<std::size_t... E>(std::index_sequence<E...>) {
        return std::array<Run, kEaseCount>{&TweenService::StepRun<static_cast<Ease>(E)>...};
      }(std::make_index_sequence<kEaseCount>{});

  const float real = engine_.clock().unscaledDeltaTime;
  // Tweens started by callbacks during this step are appended and wait for the next one.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count;) {
    const std::uint32_t index = active_[i];
    // SetEase keeps every record's ease inside the table.
    i = (this->*kRuns[static_cast<std::size_t>(At(index).ease)])(i, count, dt, real);
  }
  if (ended_ == 0) return;  // nothing to recycle: spare the second pass over every record
  ended_ = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    const std::uint32_t index = active_[i];
    if (At(index).flags & kLive) {
      active_[kept++] = index;
    } else {
      Release(index);
    }
  }
  active_.resize(kept);
}

// Most tweens in a step are in mid-run: started, on their single run, and not reaching its end.
// They take the short way here, with the curve compiled in rather than chosen per tween; the
// rest go through Advance. Either way each tween is stepped whole before the next, so callbacks
// see exactly what stepping them one by one gives.
template <Ease E>
std::size_t TweenService::StepRun(std::size_t i, std::size_t count, float dt, float real) {
  const std::array<float, 2> steps{dt, real};  // by the unscaled flag
  for (; i < count; ++i) {
    const std::uint32_t index = active_[i];
    Record& r = At(index);
    if (r.ease != E) return i;
    const float step = steps[(r.flags & kUnscaled) ? 1 : 0];
    // The same sums as Advance, so the value is the same to the bit.
    const float elapsed = r.elapsed + step;
    const float position = elapsed - r.delay;
    const bool midRun =
        (r.flags & kMidRun) == kMidRun && elapsed >= r.delay && position < r.duration;
    if (!midRun) {
      if (r.flags & kLive) Advance(index, step);
      continue;
    }
    const float eased = ease_curves::Curve<E>(position * r.inverseDuration);
    if (r.flags & kWatched) {
      Transform* transform = nullptr;
      if (Gone(index, r.flags, transform)) {
        Finish(index, /*withCallbacks=*/false);
        continue;
      }
      r.elapsed = elapsed;
      if (r.kind == kMove) {
        // The commonest transform tween, written here rather than through Apply's switch.
        const Extra& x = ExtraAt(index);
        transform->SetPosition(LerpUnclamped(x.from, x.to, eased));
      } else {
        Apply(index, eased, transform);
      }
    } else {
      // Unwatched and in mid-run: a value tween (a delayed call has no run).
      r.elapsed = elapsed;
      if (r.onValue) {
        const float value = LerpUnclamped(r.fromValue, r.toValue, eased);
        Guarded([&] { r.onValue(value); }, CallbackFailure);
      }
    }
    if ((r.flags & (kLive | kHasUpdate)) == (kLive | kHasUpdate)) {
      Guarded([&] { ExtraAt(index).onUpdate(); }, CallbackFailure);
    }
  }
  return i;
}

void TweenService::Release(std::uint32_t index) {
  // Captured state goes now, not when the record is reused.
  At(index).onValue.Reset();
  Extra& x = ExtraAt(index);
  x.getter.Reset();
  x.onUpdate.Reset();
  x.onComplete.Reset();
  free_.push_back(index);
}

void TweenService::Begin(std::uint32_t index, Transform* transform) {
  Record& r = At(index);
  Extra& x = ExtraAt(index);
  r.flags |= kStarted;
  SetFlag(r.flags, kOneRun, r.loops == 1 && r.duration > 0.0f);
  r.inverseDuration = r.duration > 0.0f ? 1.0f / r.duration : 0.0f;
  if (r.kind == kProperty) {
    Guarded([&] { r.fromValue = x.getter(); }, CallbackFailure);
    return;
  }
  if (!transform) return;
  switch (r.kind) {
    case kMove:
      x.from = transform->position();
      break;
    case kMoveX:
      r.fromValue = transform->position().x;
      break;
    case kMoveY:
      r.fromValue = transform->position().y;
      break;
    case kRotate:
      x.startRotation = transform->rotation();
      x.startPosition = transform->position();
      // A local axis is fixed as the world axis it was at the start, so the turn stays on one
      // great circle whatever it does to the object's axes.
      if (!x.worldAxis) x.to = x.startRotation * x.to;
      break;
    case kScale:
      x.from = transform->localScale();
      break;
    default:
      break;
  }
}

void TweenService::Apply(std::uint32_t index, float eased, Transform* transform) {
  Record& r = At(index);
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
  if (!transform) return;
  const Extra& x = ExtraAt(index);
  switch (r.kind) {
    case kMove:
      transform->SetPosition(LerpUnclamped(x.from, x.to, eased));
      break;
    case kMoveX:
    case kMoveY: {
      Vector3 p = transform->position();
      p[r.kind == kMoveX ? 0 : 1] = LerpUnclamped(r.fromValue, r.toValue, eased);
      transform->SetPosition(p);
      break;
    }
    case kRotate: {
      const Quaternion turn = AngleAxis(r.toValue * eased, x.to);
      transform->SetRotation(turn * x.startRotation);
      if (x.aroundPoint) transform->SetPosition(x.from + turn * (x.startPosition - x.from));
      break;
    }
    case kScale:
      transform->SetLocalScale(LerpUnclamped(x.from, x.to, eased));
      break;
    default:
      break;
  }
}

void TweenService::Advance(std::uint32_t index, float dt) {
  Record& r = At(index);
  Transform* transform = nullptr;
  if ((r.flags & kWatched) && Gone(index, r.flags, transform)) {
    Finish(index, /*withCallbacks=*/false);
    return;
  }
  r.elapsed += dt;
  if (r.elapsed < r.delay) return;
  if (!(r.flags & kStarted)) Begin(index, transform);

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
  Apply(index, eased, transform);
  if (!(r.flags & kLive)) return;  // a callback killed it
  if (r.flags & kHasUpdate) Guarded([&] { ExtraAt(index).onUpdate(); }, CallbackFailure);
  if (!(r.flags & kLive)) return;
  if (finished) Finish(index, /*withCallbacks=*/true);
}

void TweenService::Finish(std::uint32_t index, bool withCallbacks) {
  // Dead first: the handle reads inactive inside its own completion, and a kill from there is
  // a no-op. The record is recycled only after the step, so its callbacks stay valid.
  SetFlag(At(index).flags, kLive, false);
  Extra& x = ExtraAt(index);
  x.generation = NextGeneration();
  ++ended_;
  if (withCallbacks && x.onComplete) Guarded([&] { x.onComplete(); }, CallbackFailure);
}

void TweenService::Complete(std::uint32_t index) {
  Record& r = At(index);
  Transform* transform = Subject(index);
  if (!(r.flags & kStarted)) Begin(index, transform);
  const bool backward = r.loopType == LoopType::PingPong && r.loops > 0 && (r.loops - 1) % 2 == 1;
  Apply(index, backward ? 0.0f : 1.0f, transform);
  if (!(r.flags & kLive)) return;
  if (r.flags & kHasUpdate) Guarded([&] { ExtraAt(index).onUpdate(); }, CallbackFailure);
  if (r.flags & kLive) Finish(index, /*withCallbacks=*/true);
}

int TweenService::Kill(const SceneObject& target, bool complete) {
  const ObjectId id = target.id();
  // Tweens that completion callbacks start on the same target are not part of this kill.
  const std::size_t count = active_.size();
  int ended = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = active_[i];
    if (!(At(index).flags & kLive) || ExtraAt(index).target != id) continue;
    ++ended;
    if (complete) {
      Complete(index);
    } else {
      Finish(index, /*withCallbacks=*/false);
    }
  }
  return ended;
}

// The handle looks its record up in the running engine's service on every call, so a handle
// that outlived its tween, or its engine, does nothing.
template <class Change>
Tween Tween::With(Change&& change) const {
  if (Engine::exists()) {
    TweenService& service = Engine::current().Module<TweenService>();
    const std::uint32_t index = service.Find(*this);
    if (index != TweenService::kNone) change(service.At(index), service.ExtraAt(index));
  }
  return *this;
}

Tween Tween::SetEase(Ease ease) const {
  // A value outside the enum eases linearly, as Evaluate does; the step relies on it.
  const bool known = static_cast<int>(ease) < kEaseCount;
  return With([&](auto& r, auto&) { r.ease = known ? ease : Ease::Linear; });
}
Tween Tween::SetDelay(float seconds) const {
  return With([&](auto& r, auto&) { r.delay = seconds; });
}
Tween Tween::SetLoops(int count, LoopType type) const {
  return With([&](auto& r, auto&) {
    r.loops = count < 0 ? -1 : std::max(count, 1);
    r.loopType = type;
    SetFlag(r.flags, kOneRun, r.loops == 1 && r.duration > 0.0f);
  });
}
Tween Tween::OnUpdate(SmallFunction<void()> callback) const {
  return With([&](auto& r, auto& x) {
    x.onUpdate = std::move(callback);
    SetFlag(r.flags, kHasUpdate, static_cast<bool>(x.onUpdate));
  });
}
Tween Tween::OnComplete(SmallFunction<void()> callback) const {
  return With([&](auto&, auto& x) { x.onComplete = std::move(callback); });
}
Tween Tween::SetTarget(const SceneObject& target) const {
  return With([&](auto& r, auto& x) {
    x.target = target.id();
    r.flags |= kWatched;
    SetFlag(r.flags, kOwnTarget, false);
  });
}
Tween Tween::SetUnscaledTime(bool unscaled) const {
  return With([&](auto& r, auto&) {
    SetFlag(r.flags, kUnscaled, unscaled);
  });
}

void Tween::Kill(bool complete) const {
  if (!Engine::exists()) return;
  TweenService& service = Engine::current().Module<TweenService>();
  const std::uint32_t index = service.Find(*this);
  if (index == TweenService::kNone) return;
  if (complete) {
    service.Complete(index);
  } else {
    service.Finish(index, false);
  }
}

bool Tween::isActive() const {
  if (!Engine::exists()) return false;
  return Engine::current().Module<TweenService>().Find(*this) != TweenService::kNone;
}

}  // namespace engine
