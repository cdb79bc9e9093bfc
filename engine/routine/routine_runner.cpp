#include "engine/routine/routine_runner.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  suspendedInFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = Wait::Time;
  suspendedInFrame = Time::frameCount();
  resumeAt = Time::timeAsDouble() + static_cast<double>(w.seconds);
  return {};
}

Routine::promise_type::TweenAwaiter Routine::promise_type::await_transform(WaitForTween w) {
  tweenFinished = false;
  if (!w.tween.isActive()) return {*this, true};
  wait = Wait::Tween;
  suspendedInFrame = Time::frameCount();
  awaited = w.tween;
  w.tween.OnComplete([routine = id] {
    if (Engine::exists()) Engine::current().Module<RoutineRunner>().ResumeAfterTween(routine);
  });
  return {*this, false};
}

RoutineRunner::RoutineRunner(Engine& engine) : engine_(engine) {
  engine_.AddService(FramePhase::Routines, *this);
}

RoutineRunner::~RoutineRunner() {
  engine_.RemoveService(FramePhase::Routines, *this);
  for (Entry& e : entries_) e.coroutine.destroy();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
  SceneObject& object = owner.sceneObject();
  if (!object.activeInHierarchy()) {
    Log::Error("cannot start a routine on ", owner.typeName(), " of '", object.name(),
               "': the object is inactive");
    return {};
  }
  const std::uint64_t id = nextId_++;
  Routine::Handle coroutine = routine.Release();
  coroutine.promise().id = id;
  entries_.push_back({id, coroutine, Ref<Component>(owner), object.deactivationCount(), true});
  // Its first step runs now; it may start or stop routines, so find the entry again after.
  const std::size_t index = entries_.size() - 1;
  if (!Resume(entries_[index])) entries_[index].live = false;
  return RoutineHandle(id);
}

bool RoutineRunner::Resume(Entry& entry) {
  // Not const: the draft coroutine library (the browser build's) has no const resume().
  Routine::Handle coroutine = entry.coroutine;
  const Ref<Component> owner = entry.owner;
  coroutine.resume();
  if (auto failure = coroutine.promise().failure) {
    coroutine.promise().failure = nullptr;
    try {
      std::rethrow_exception(failure);
    } catch (...) {
      Component* c = owner.get();
      LogCaughtException(c ? "exception in a routine of " + c->typeName() + " on '" +
                                 c->sceneObject().name() + "'"
                           : std::string("exception in a routine"));
    }
    return false;
  }
  return !coroutine.done();
}

bool RoutineRunner::OwnerStillRuns(const Entry& entry) const {
  const Component* owner = entry.owner.get();
  if (!owner) return false;
  const SceneObject& object = owner->sceneObject();
  return object.activeInHierarchy() && object.deactivationCount() == entry.deactivations;
}

void RoutineRunner::Step(float) {
  const std::int64_t frame = engine_.clock().frameCount;
  const double now = engine_.clock().time;
  // Routines started during this step have run their first step and wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries_[i].live) continue;
    if (!OwnerStillRuns(entries_[i])) {
      entries_[i].live = false;
      continue;
    }
    auto& promise = entries_[i].coroutine.promise();
    if (!Due(promise, frame, now)) continue;
    // A tween's end that did not call back: it never finished.
    if (promise.wait == Routine::promise_type::Wait::Tween) promise.wait = {};
    const bool goesOn = Resume(entries_[i]);
    if (!goesOn) entries_[i].live = false;
  }
  // Frames are freed here, never while they might be running.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].live) {
      entries_[kept++] = entries_[i];
    } else {
      entries_[i].coroutine.destroy();
    }
  }
  entries_.resize(kept, Entry{});
}

bool RoutineRunner::Due(const Routine::promise_type& promise, std::int64_t frame, double now) {
  if (frame <= promise.suspendedInFrame) return false;
  switch (promise.wait) {
    case Routine::promise_type::Wait::Time:
      return now >= promise.resumeAt;
    case Routine::promise_type::Wait::Tween:
      return !promise.awaited.isActive();
    default:
      return true;
  }
}

void RoutineRunner::ResumeAfterTween(std::uint64_t id) {
  const Entry* found = FindLive(RoutineHandle(id));
  if (!found || found->coroutine.promise().wait != Routine::promise_type::Wait::Tween) return;
  auto& entry = const_cast<Entry&>(*found);
  if (!OwnerStillRuns(entry)) {
    entry.live = false;
    return;
  }
  Routine::promise_type& promise = entry.coroutine.promise();
  promise.wait = {};
  promise.tweenFinished = true;
  // The entry may move while the routine runs (it may start others): found again by its id.
  const bool goesOn = Resume(entry);
  if (const Entry* after = FindLive(RoutineHandle(id)); after && !goesOn) {
    const_cast<Entry*>(after)->live = false;
  }
}

const RoutineRunner::Entry* RoutineRunner::FindLive(RoutineHandle handle) const {
  if (!handle) return nullptr;
  for (const Entry& e : entries_) {
    if (e.id == handle.id_) return e.live ? &e : nullptr;
  }
  return nullptr;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (auto* e = FindLive(handle)) const_cast<Entry*>(e)->live = false;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  const Entry* e = FindLive(handle);
  return e && OwnerStillRuns(*e);
}

std::size_t RoutineRunner::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [this](const Entry& e) { return e.live && OwnerStillRuns(e); }));
}

bool RoutineRunner::NeedsFrame() const {
  // A routine waiting for a tween leaves the frames to the tween service, unless the tween has
  // ended without finishing: the next step tells the routine.
  return std::any_of(entries_.begin(), entries_.end(), [this](const Entry& e) {
    const auto& promise = e.coroutine.promise();
    const bool wants =
        promise.wait == Routine::promise_type::Wait::Frame ||
        (promise.wait == Routine::promise_type::Wait::Tween && !promise.awaited.isActive());
    return e.live && wants && OwnerStillRuns(e);
  });
}

double RoutineRunner::NextWake() const {
  double wake = kNoWake;
  for (const Entry& e : entries_) {
    const auto& promise = e.coroutine.promise();
    if (!e.live || promise.wait != Routine::promise_type::Wait::Time || !OwnerStillRuns(e)) {
      continue;
    }
    // Game seconds left, in real seconds at the time scale; a held game never wakes.
    const double scale = static_cast<double>(engine_.clock().timeScale);
    if (scale <= 0.0) continue;
    wake = std::min(wake, std::max(0.0, promise.resumeAt - engine_.clock().time) / scale);
  }
  return wake;
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
  return Engine::current().Module<RoutineRunner>().Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle handle) {
  if (Engine::exists()) Engine::current().Module<RoutineRunner>().Stop(handle);
}

bool IsRunning(RoutineHandle handle) {
  return Engine::exists() && Engine::current().Module<RoutineRunner>().IsRunning(handle);
}

}  // namespace engine
