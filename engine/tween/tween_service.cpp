#include "engine/tween/tween_service.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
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

// The end of the run of `ease` from `i` (which has it), at most `limit`: eight at a time.
std::size_t RunEnd(const Ease* eases, std::size_t i, std::size_t limit, Ease ease) {
  static_assert(sizeof(Ease) == 1);
  const std::uint64_t all = 0x0101010101010101ull * static_cast<std::uint8_t>(ease);
  std::size_t end = i + 1;
  for (; std::endian::native == std::endian::little && end + 8 <= limit; end += 8) {
    std::uint64_t word;
    std::memcpy(&word, eases + end, sizeof word);
    // Little-endian: the lowest differing byte is the first tween of another ease.
    if (const std::uint64_t differ = word ^ all)
      return end + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
  }
  while (end < limit && eases[end] == ease) ++end;
  return end;
}

std::string CallbackFailure() {
  return "exception in a tween callback";
}

}  // namespace

// What the handles read, and the value tween's setter, which the step calls for every value
// tween. Fields without initialisers are set by Acquire before anything reads them.
struct TweenService::Record {
  std::uint32_t generation;
  std::uint32_t slot;  // in lanes_, until the tween has ended and its record is recycled
  std::int32_t loops;
  LoopType loopType;
  SmallFunction<void(float)> onValue;
};

// The rest of a tween: what only some kinds, and the ends, read. The motion's ends are set by
// the kinds that read them: at the start for a transform's from, when made for the rest.
struct TweenService::Extra {
  ObjectId target;
  ObjectId subject;  // the transform a transform tween drives
  // Ends of the motion; for rotations `from` is the pivot and `to` the axis.
  Vector3 from;
  Vector3 to;
  Vector3 startPosition;
  bool worldAxis;
  bool aroundPoint;
  Quaternion startRotation;
  SmallFunction<float()> getter;
  SmallFunction<void()> onUpdate;
  SmallFunction<void()> onComplete;
};

void TweenService::Lanes::Append(std::uint32_t record, const Start& start) {
  index.push_back(record);
  elapsed.push_back(0.0f);
  delay.push_back(start.delay);
  duration.push_back(start.duration);
  // Durations never change, so their inverse is taken once.
  inverseDuration.push_back(start.duration > 0.0f ? 1.0f / start.duration : 0.0f);
  fromValue.push_back(start.fromValue);
  toValue.push_back(start.toValue);
  flags.push_back(start.flags);
  kind.push_back(start.kind);
  ease.push_back(Ease::Linear);
  setter.push_back(nullptr);
}

void TweenService::Lanes::MoveSlot(std::size_t from, std::size_t to) {
  index[to] = index[from];
  elapsed[to] = elapsed[from];
  delay[to] = delay[from];
  duration[to] = duration[from];
  inverseDuration[to] = inverseDuration[from];
  fromValue[to] = fromValue[from];
  toValue[to] = toValue[from];
  flags[to] = flags[from];
  kind[to] = kind[from];
  ease[to] = ease[from];
  setter[to] = setter[from];
}

void TweenService::Lanes::Resize(std::size_t count) {
  index.resize(count);
  elapsed.resize(count);
  delay.resize(count);
  duration.resize(count);
  inverseDuration.resize(count);
  fromValue.resize(count);
  toValue.resize(count);
  flags.resize(count);
  kind.resize(count);
  ease.resize(count);
  setter.resize(count);
}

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
  return records_[index];
}

const TweenService::Record& TweenService::At(std::uint32_t index) const {
  return records_[index];
}

TweenService::Extra& TweenService::ExtraAt(std::uint32_t index) {
  return extras_[index];
}

const TweenService::Extra& TweenService::ExtraAt(std::uint32_t index) const {
  return extras_[index];
}

std::uint8_t& TweenService::FlagsOf(std::uint32_t index) {
  return lanes_.flags[At(index).slot];
}

Transform* TweenService::Subject(std::uint32_t index) {
  const ObjectId subject = ExtraAt(index).subject;
  return subject ? static_cast<Transform*>(Object::Resolve(subject)) : nullptr;
}

// Inline: the step asks it of every watched tween.
[[gnu::always_inline]] inline bool TweenService::Gone(std::uint32_t index, std::uint8_t flags,
                                                      Transform*& transform) {
  const Extra& x = ExtraAt(index);
  transform = x.subject ? static_cast<Transform*>(Object::Resolve(x.subject)) : nullptr;
  return (x.target && !(flags & kOwnTarget) && !Object::Resolve(x.target)) ||
         (x.subject && !transform);
}

std::uint32_t TweenService::Acquire(const Lanes::Start& start) {
  std::uint32_t index;
  if (free_.empty()) {
    // A new record comes with no target, no subject and no callbacks.
    index = static_cast<std::uint32_t>(records_.Add());
    extras_.Add();
  } else {
    // A recycled one had its callbacks dropped when it was released.
    index = free_.back();
    free_.pop_back();
    ExtraAt(index).target = {};
    ExtraAt(index).subject = {};
  }
  Record& r = At(index);
  r.generation = NextGeneration();
  r.slot = static_cast<std::uint32_t>(lanes_.size());
  r.loops = 1;
  r.loopType = LoopType::Restart;
  Extra& x = ExtraAt(index);
  x.worldAxis = false;
  x.aroundPoint = false;
  lanes_.Append(index, start);
  return index;
}

Tween TweenService::Start(std::uint32_t index) {
  return Tween(index, At(index).generation);
}

std::uint32_t TweenService::AcquireTransform(Transform& transform, std::uint8_t kind,
                                             float duration, float toValue) {
  const std::uint32_t index = Acquire({.kind = kind,
                                       .flags = kLive | kWatched | kOwnTarget,
                                       .duration = duration,
                                       .toValue = toValue});
  Extra& x = ExtraAt(index);
  x.subject = transform.id();
  x.target = transform.sceneObject().id();
  return index;
}

Tween TweenService::Move(Transform& transform, Vector3 to, float duration) {
  const std::uint32_t index = AcquireTransform(transform, kMove, duration);
  ExtraAt(index).to = to;
  return Start(index);
}

Tween TweenService::MoveX(Transform& transform, float to, float duration) {
  return Start(AcquireTransform(transform, kMoveX, duration, to));
}

Tween TweenService::MoveY(Transform& transform, float to, float duration) {
  return Start(AcquireTransform(transform, kMoveY, duration, to));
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
  const std::uint32_t index = AcquireTransform(transform, kRotate, duration, degrees);
  Extra& x = ExtraAt(index);
  x.to = axis;
  x.worldAxis = space == Space::World;
  return index;
}

Tween TweenService::Scale(Transform& transform, Vector3 to, float duration) {
  const std::uint32_t index = AcquireTransform(transform, kScale, duration);
  ExtraAt(index).to = to;
  return Start(index);
}

Tween TweenService::Value(float from, float to, float duration,
                          SmallFunction<void(float)> onValue) {
  const std::uint32_t index = Acquire(
      {.kind = kValue, .flags = kLive, .duration = duration, .toValue = to, .fromValue = from});
  Record& r = At(index);
  r.onValue = std::move(onValue);
  if (r.onValue) lanes_.setter.back() = &r.onValue;
  return Start(index);
}

Tween TweenService::Property(const SceneObject& target, SmallFunction<float()> get,
                             SmallFunction<void(float)> set, float to, float duration) {
  const std::uint32_t index =
      Acquire({.kind = kProperty, .flags = kLive | kWatched, .duration = duration, .toValue = to});
  At(index).onValue = std::move(set);
  Extra& x = ExtraAt(index);
  x.target = target.id();
  x.getter = std::move(get);
  return Start(index);
}

Tween TweenService::DelayedCall(float delay, SmallFunction<void()> call) {
  const std::uint32_t index =
      Acquire({.kind = kCall, .flags = kLive, .duration = 0.0f, .delay = delay});
  ExtraAt(index).onComplete = std::move(call);
  return Start(index);
}

std::size_t TweenService::activeCount() const {
  return static_cast<std::size_t>(std::count_if(lanes_.flags.begin(), lanes_.flags.end(),
                                                [](std::uint8_t f) { return f & kLive; }));
}

bool TweenService::NeedsFrame() const {
  // Tweens on game time held by a time scale of 0 do not move in the next frame.
  const bool gameTimeRuns = engine_.clock().timeScale > 0.0f;
  for (std::size_t s = 0; s < lanes_.size(); ++s) {
    const std::uint8_t f = lanes_.flags[s];
    if ((f & kLive) && lanes_.elapsed[s] >= lanes_.delay[s] && ((f & kUnscaled) || gameTimeRuns)) {
      return true;
    }
  }
  return false;
}

double TweenService::NextWake() const {
  const double scale = static_cast<double>(engine_.clock().timeScale);
  double wake = kNoWake;
  for (std::size_t s = 0; s < lanes_.size(); ++s) {
    const std::uint8_t f = lanes_.flags[s];
    if (!(f & kLive) || lanes_.elapsed[s] >= lanes_.delay[s]) continue;
    const double left =
        static_cast<double>(lanes_.delay[s]) - static_cast<double>(lanes_.elapsed[s]);
    if (f & kUnscaled) {
      wake = std::min(wake, left);
    } else if (scale > 0.0) {
      wake = std::min(wake, left / scale);
    }
  }
  return wake;
}

std::uint32_t TweenService::Find(Tween handle) const {
  // A record's generation changes when its tween ends, so a handle that names its record's
  // generation names a live tween.
  if (handle.generation_ == 0 || handle.index_ >= records_.size()) return kNone;
  return At(handle.index_).generation == handle.generation_ ? handle.index_ : kNone;
}

void TweenService::Step(float dt) {
  using Run = std::size_t (TweenService::*)(std::size_t, std::size_t, float, float);
  static constexpr std::array<Run, kEaseCount> kRuns =
      []<std::size_t... E>(std::index_sequence<E...>) {
        return std::array<Run, kEaseCount>{&TweenService::StepRun<static_cast<Ease>(E)>...};
      }(std::make_index_sequence<kEaseCount>{});

  const float real = engine_.clock().unscaledDeltaTime;
  // Tweens started by callbacks during this step are appended and wait for the next one.
  const std::size_t count = lanes_.size();
  for (std::size_t i = 0; i < count;) {
    // SetEase keeps every tween's ease inside the table.
    i = (this->*kRuns[static_cast<std::size_t>(lanes_.ease[i])])(i, count, dt, real);
  }
  if (ended_ == 0) return;  // nothing to recycle: spare the second pass over every tween
  ended_ = 0;
  std::size_t kept = 0;
  for (std::size_t s = 0; s < lanes_.size(); ++s) {
    const std::uint32_t index = lanes_.index[s];
    if (lanes_.flags[s] & kLive) {
      if (kept != s) lanes_.MoveSlot(s, kept);
      At(index).slot = static_cast<std::uint32_t>(kept++);
    } else {
      Release(index);
    }
  }
  lanes_.Resize(kept);
}

void TweenService::StepOne(std::size_t slot, float dt, float real) {
  const std::uint8_t f = lanes_.flags[slot];
  if (f & kLive) Advance(lanes_.index[slot], (f & kUnscaled) ? real : dt);
}

// Most tweens in a step are in mid-run: started, on their single run, and not reaching its end.
// A block of them sharing one ease is eased first, in a loop of plain arithmetic over the lanes
// with the curve compiled in, and then written in creation order, each tween whole (value,
// then update) before the next; the rest go through Advance. A callback that changes a tween
// through its handle, or kills one, may change what was eased ahead, so from then on the block
// goes the general way. Either way callbacks see exactly what stepping one by one gives.
template <Ease E>
std::size_t TweenService::StepRun(std::size_t i, std::size_t count, float dt, float real) {
  constexpr std::size_t kBlock = 256;
  const std::size_t end = RunEnd(lanes_.ease.data(), i, std::min(count, i + kBlock), E);
  const std::size_t n = end - i;

  // The same sums as Advance on game time, so the values are the same to the bit. A tween on
  // real time, when the two differ, goes the general way below.
  std::array<float, kBlock> next;
  std::array<float, kBlock> eased;
  std::array<float, kBlock> value;
  std::array<std::uint32_t, kBlock> inRun;
  {
    const float* elapsed = lanes_.elapsed.data() + i;
    const float* delay = lanes_.delay.data() + i;
    const float* duration = lanes_.duration.data() + i;
    const float* inverse = lanes_.inverseDuration.data() + i;
    const float* from = lanes_.fromValue.data() + i;
    const float* to = lanes_.toValue.data() + i;
    for (std::size_t k = 0; k < n; ++k) {
      const float e = elapsed[k] + dt;
      const float position = e - delay[k];
      const float curve = ease_curves::Curve<E>(position * inverse[k]);
      next[k] = e;
      inRun[k] = (e >= delay[k]) & (position < duration[k]);
      eased[k] = curve;
      value[k] = LerpUnclamped(from[k], to[k], curve);
    }
  }

  // The short way takes a tween in mid-run (started, on a single run) on game time, or on real
  // time when the two agree.
  const std::uint8_t mask = dt == real ? kMidRun : kMidRun | kUnscaled;
  const std::uint64_t changes = changes_;
  for (std::size_t s = i; s < end; ++s) {
    if (changes_ != changes) {
      for (; s < end; ++s) StepOne(s, dt, real);
      break;
    }
    const std::size_t k = s - i;
    const std::uint8_t f = lanes_.flags[s];
    if (!inRun[k] || (f & mask) != kMidRun) {
      StepOne(s, dt, real);
      continue;
    }
    if (!(f & kWatched)) {
      // Unwatched and in mid-run: a value tween (a delayed call has no run).
      lanes_.elapsed[s] = next[k];
      if (const auto* setter = lanes_.setter[s]) {
        Guarded([&] { (*setter)(value[k]); }, CallbackFailure);
      }
    } else {
      const std::uint32_t index = lanes_.index[s];
      Transform* transform = nullptr;
      if (Gone(index, f, transform)) {
        Finish(index, /*withCallbacks=*/false);
        continue;
      }
      lanes_.elapsed[s] = next[k];
      if (lanes_.kind[s] == kMove) {
        // The commonest transform tween, written here rather than through Apply's switch, with
        // LerpUnclamped's own sums inline.
        const Extra& x = ExtraAt(index);
        transform->SetPosition(x.from * (1.0f - eased[k]) + x.to * eased[k]);
      } else {
        Apply(index, eased[k], transform);
      }
    }
    if ((lanes_.flags[s] & (kLive | kHasUpdate)) == (kLive | kHasUpdate)) {
      Guarded([&] { ExtraAt(lanes_.index[s]).onUpdate(); }, CallbackFailure);
    }
  }
  return end;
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
  const std::uint32_t s = r.slot;
  const std::uint8_t kind = lanes_.kind[s];
  const float duration = lanes_.duration[s];
  std::uint8_t& flags = lanes_.flags[s];
  flags |= kStarted;
  SetFlag(flags, kOneRun, r.loops == 1 && duration > 0.0f);
  if (kind == kProperty) {
    Guarded([&] { lanes_.fromValue[s] = x.getter(); }, CallbackFailure);
    return;
  }
  if (!transform) return;
  switch (kind) {
    case kMove:
      x.from = transform->position();
      break;
    case kMoveX:
      lanes_.fromValue[s] = transform->position().x;
      break;
    case kMoveY:
      lanes_.fromValue[s] = transform->position().y;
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
  const std::uint8_t kind = lanes_.kind[r.slot];
  switch (kind) {
    case kValue:
    case kProperty:
      if (r.onValue) {
        const float value = LerpUnclamped(lanes_.fromValue[r.slot], lanes_.toValue[r.slot], eased);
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
  switch (kind) {
    case kMove:
      transform->SetPosition(LerpUnclamped(x.from, x.to, eased));
      break;
    case kMoveX:
    case kMoveY: {
      Vector3 p = transform->position();
      p[kind == kMoveX ? 0 : 1] =
          LerpUnclamped(lanes_.fromValue[r.slot], lanes_.toValue[r.slot], eased);
      transform->SetPosition(p);
      break;
    }
    case kRotate: {
      const Quaternion turn = AngleAxis(lanes_.toValue[r.slot] * eased, x.to);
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
  const Record& r = At(index);
  const std::uint32_t s = r.slot;
  Transform* transform = nullptr;
  if ((lanes_.flags[s] & kWatched) && Gone(index, lanes_.flags[s], transform)) {
    Finish(index, /*withCallbacks=*/false);
    return;
  }
  const float elapsed = lanes_.elapsed[s] += dt;
  if (elapsed < lanes_.delay[s]) return;
  if (!(lanes_.flags[s] & kStarted)) Begin(index, transform);

  const float position = elapsed - lanes_.delay[s];
  const float duration = lanes_.duration[s];
  bool finished;
  std::int32_t loop;
  float t;
  if (duration <= 0.0f) {
    finished = true;
    loop = r.loops > 0 ? r.loops - 1 : 0;
    t = 1.0f;
  } else if (r.loops > 0 && position >= duration * static_cast<float>(r.loops)) {
    finished = true;
    loop = r.loops - 1;
    t = 1.0f;
  } else if (r.loops == 1) {
    // The common case, kept free of the floor and the division below.
    finished = false;
    loop = 0;
    t = position * lanes_.inverseDuration[s];
  } else {
    finished = false;
    const float runs = position * lanes_.inverseDuration[s];
    const float whole = std::floor(runs);
    loop = static_cast<std::int32_t>(whole);
    t = std::clamp(runs - whole, 0.0f, 1.0f);
  }
  // A backward run of a ping-pong is the forward run played in reverse, ease included.
  const Ease ease = lanes_.ease[s];
  const bool backward = r.loopType == LoopType::PingPong && loop % 2 == 1;
  const float eased = backward ? Evaluate(ease, 1.0f - t) : Evaluate(ease, t);
  Apply(index, eased, transform);
  if (!(lanes_.flags[s] & kLive)) return;  // a callback killed it
  if (lanes_.flags[s] & kHasUpdate) Guarded([&] { ExtraAt(index).onUpdate(); }, CallbackFailure);
  if (!(lanes_.flags[s] & kLive)) return;
  if (finished) Finish(index, /*withCallbacks=*/true);
}

void TweenService::Finish(std::uint32_t index, bool withCallbacks) {
  // Dead first: the handle reads inactive inside its own completion, and a kill from there is
  // a no-op. The record is recycled only after the step, so its callbacks stay valid.
  SetFlag(FlagsOf(index), kLive, false);
  At(index).generation = NextGeneration();
  ++ended_;
  Extra& x = ExtraAt(index);
  if (withCallbacks && x.onComplete) Guarded([&] { x.onComplete(); }, CallbackFailure);
}

void TweenService::Complete(std::uint32_t index) {
  const Record& r = At(index);
  Transform* transform = Subject(index);
  if (!(FlagsOf(index) & kStarted)) Begin(index, transform);
  const bool backward = r.loopType == LoopType::PingPong && r.loops > 0 && (r.loops - 1) % 2 == 1;
  Apply(index, backward ? 0.0f : 1.0f, transform);
  if (!(FlagsOf(index) & kLive)) return;
  if (FlagsOf(index) & kHasUpdate) Guarded([&] { ExtraAt(index).onUpdate(); }, CallbackFailure);
  if (FlagsOf(index) & kLive) Finish(index, /*withCallbacks=*/true);
}

int TweenService::Kill(const SceneObject& target, bool complete) {
  ++changes_;
  const ObjectId id = target.id();
  // Tweens that completion callbacks start on the same target are not part of this kill.
  const std::size_t count = lanes_.size();
  int ended = 0;
  for (std::size_t s = 0; s < count; ++s) {
    const std::uint32_t index = lanes_.index[s];
    if (!(lanes_.flags[s] & kLive) || ExtraAt(index).target != id) continue;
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
    if (index != TweenService::kNone) {
      ++service.changes_;
      change(service, service.At(index), service.ExtraAt(index));
    }
  }
  return *this;
}

Tween Tween::SetEase(Ease ease) const {
  // A value outside the enum eases linearly, as Evaluate does; the step relies on it.
  const bool known = static_cast<int>(ease) < kEaseCount;
  return With([&](TweenService& s, auto& r, auto&) {
    s.lanes_.ease[r.slot] = known ? ease : Ease::Linear;
  });
}
Tween Tween::SetDelay(float seconds) const {
  return With([&](TweenService& s, auto& r, auto&) { s.lanes_.delay[r.slot] = seconds; });
}
Tween Tween::SetLoops(int count, LoopType type) const {
  return With([&](TweenService& s, auto& r, auto&) {
    r.loops = count < 0 ? -1 : std::max(count, 1);
    r.loopType = type;
    SetFlag(s.lanes_.flags[r.slot], kOneRun, r.loops == 1 && s.lanes_.duration[r.slot] > 0.0f);
  });
}
Tween Tween::OnUpdate(SmallFunction<void()> callback) const {
  return With([&](TweenService& s, auto& r, auto& x) {
    x.onUpdate = std::move(callback);
    SetFlag(s.lanes_.flags[r.slot], kHasUpdate, static_cast<bool>(x.onUpdate));
  });
}
Tween Tween::OnComplete(SmallFunction<void()> callback) const {
  return With([&](TweenService&, auto&, auto& x) { x.onComplete = std::move(callback); });
}
Tween Tween::SetTarget(const SceneObject& target) const {
  return With([&](TweenService& s, auto& r, auto& x) {
    x.target = target.id();
    std::uint8_t& flags = s.lanes_.flags[r.slot];
    flags |= kWatched;
    SetFlag(flags, kOwnTarget, false);
  });
}
Tween Tween::SetUnscaledTime(bool unscaled) const {
  return With([&](TweenService& s, auto& r, auto&) {
    SetFlag(s.lanes_.flags[r.slot], kUnscaled, unscaled);
  });
}

void Tween::Kill(bool complete) const {
  if (!Engine::exists()) return;
  TweenService& service = Engine::current().Module<TweenService>();
  const std::uint32_t index = service.Find(*this);
  if (index == TweenService::kNone) return;
  ++service.changes_;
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
