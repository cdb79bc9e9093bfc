#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : random_(config.randomSeed),
      prefs_(config.prefsFile.empty() ? PrefsStore() : PrefsStore(config.prefsFile)),
      scenes_(*this),
      templates_(*this),
#ifdef TILETABLE_EDITOR
      editor_(config.editor),
#else
      editor_(false),
#endif
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
  if (current_) throw std::logic_error("an engine is already running");
  current_ = this;
}

Engine::~Engine() {
  tearingDown_ = true;
  // The world first, so that its OnDestroy hooks can still read templates.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      SceneObject& o = *objects_[i];
      if (!o.destroyed_ && !o.transform_.parent() && o.template_ == (pass == 1)) Destroy(o);
    }
  }
  FreeDestroyed();
  while (!modules_.empty()) modules_.pop_back();  // newest first: later ones may use earlier
  prefs_.Save();
  current_ = nullptr;
}

Engine& Engine::current() {
  if (!current_) throw std::logic_error("no engine is running");
  return *current_;
}

void Engine::Tick(double dt) {
  if (inFrame_) throw std::logic_error("Engine::Tick called inside a frame");
  if (!(dt >= 0.0)) dt = 0.0;  // also catches NaN
  inFrame_ = true;
  // Something runs in this frame: work that waited, or a timed change falling due in it. A mere
  // request is not counted: the frame it asked for is already the one whose Updates react.
  lastFrameNeeded_ = WorkWaiting() || NextWake() <= dt;
  frameRequested_ = false;
  clock_.Advance(dt);
  const float step = clock_.deltaTime;
  StepServices(FramePhase::Input, step);
  RunStarts();
  RunOn(updating_, "Update", true, [](Component& c) { c.Update(); });
  StepServices(FramePhase::Routines, step);
  StepServices(FramePhase::Tweens, step);
  RunOn(lateUpdating_, "LateUpdate", true, [](Component& c) { c.LateUpdate(); });
  if (Component::idleLearnt_) DropIdleHooks();
  scenes_.CarryOutDueLoads(clock_.frameCount);
  FreeDestroyed();
  inFrame_ = false;
}

void Engine::AddService(FramePhase phase, FrameService& service) {
  services_[static_cast<std::size_t>(phase)].push_back(&service);
}

void Engine::RemoveService(FramePhase phase, FrameService& service) {
  auto& list = services_[static_cast<std::size_t>(phase)];
  list.erase(std::remove(list.begin(), list.end(), &service), list.end());
}

void Engine::StepServices(FramePhase phase, float dt) {
  auto& list = services_[static_cast<std::size_t>(phase)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    Guarded([&] { list[i]->Step(dt); }, [] { return std::string("exception in a frame service"); });
  }
}

void Engine::RunStarts() {
  if (startsQuietAt_ == Component::switchedOn_) return;
  const std::uint64_t switchedOn = Component::switchedOn_;
  // Components made during this pass wait for the next frame, as their Update does.
  const std::size_t count = startQueue_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = startQueue_[i];
    if (c->destroyed_) continue;
    if (!c->on_) {
      startQueue_[kept++] = c;
      continue;
    }
    c->started_ = true;
    c->CallHook("Start", [c] { c->Start(); });
  }
  startQueue_.erase(startQueue_.begin() + static_cast<std::ptrdiff_t>(kept),
                    startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
  startsQuietAt_ = switchedOn;
}

template <class Hook>
void Engine::RunOn(const std::vector<Component*>& list, const char* name, bool startedOnly,
                   Hook hook) {
  // Components registered during the pass wait for the next one.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->destroyed_ || !c->on_ || c->asleep_ || (startedOnly && !c->started_)) continue;
    c->CallHook(name, [&] { hook(*c); });
  }
}

void Engine::Register(Component& component) {
  live_.push_back(&component);
  const HookUse* use = component.hookUse_;
  if (!use || !use->idleUpdate) updating_.push_back(&component);
  if (!use || !use->idleLateUpdate) lateUpdating_.push_back(&component);
  startQueue_.push_back(&component);
}

SceneObject& Engine::NewObject(std::string name, Transform* parent, Home home, bool dormant) {
  if (parent && parent->sceneObject().destroyed()) {
    throw std::logic_error("cannot make '" + name + "' under '" + parent->sceneObject().name() +
                           "': it has been destroyed");
  }
  objects_.push_back(std::make_unique<SceneObject>(SceneObject::Key{}, *this, std::move(name)));
  SceneObject& o = *objects_.back();
  o.template_ = home == Home::Template;
  if (!o.template_) o.scene_ = building_ ? building_ : &scenes_.active();
  o.dormant_ = dormant || building_ != nullptr;
  o.transform_.Attach(parent);
  o.Propagate();
  return o;
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, Home::World);
}

void Engine::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  if (object.isTemplate() && !tearingDown_) {
    Log::Error("template '", object.name(), "' cannot be destroyed: templates last for the run");
    return;
  }
  object.transform_.Detach();
  DestroyTree(object);
}

void Engine::DestroyTree(SceneObject& root) {
  // Mark the whole subtree first, so the hooks below see it gone from the world and cannot
  // revive any of it.
  auto mark = [this](auto& self, SceneObject& o) -> void {
    if (o.activeInHierarchy_) ++o.deactivations_;
    o.activeInHierarchy_ = false;
    o.destroyed_ = true;
    for (auto& c : o.components_) c->destroyed_ = true;
    ++destroyedCount_;
    for (Transform* child : o.transform_.children_) self(self, child->sceneObject());
  };
  auto hooks = [](auto& self, SceneObject& o) -> void {
    for (std::size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->RunDestroyHooks();
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i) {
      self(self, o.transform_.children_[i]->sceneObject());
    }
  };
  auto retire = [](auto& self, SceneObject& o) -> void {
    o.Retire();
    o.transform_.Retire();
    for (auto& c : o.components_) c->Retire();
    for (Transform* child : o.transform_.children_) self(self, child->sceneObject());
  };
  mark(mark, root);
  hooks(hooks, root);
  retire(retire, root);
}

void Engine::DropIdleHooks() {
  Component::idleLearnt_ = false;
  std::erase_if(updating_,
                [](const Component* c) { return c->hookUse_ && c->hookUse_->idleUpdate; });
  std::erase_if(lateUpdating_,
                [](const Component* c) { return c->hookUse_ && c->hookUse_->idleLateUpdate; });
}

void Engine::FreeDestroyed() {
  if (destroyedCount_ == 0) return;
  auto gone = [](const Component* c) { return c->destroyed_; };
  std::erase_if(live_, gone);
  std::erase_if(updating_, gone);
  std::erase_if(lateUpdating_, gone);
  std::erase_if(startQueue_, gone);
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
  destroyedCount_ = 0;
}

SceneObject* Engine::FindObject(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && o->name_ == name) return o.get();
  }
  return nullptr;
}

void Engine::KeepAcrossLoads(SceneObject& object) {
  SceneObject& root = object.RootObject();
  if (root.template_) {
    Log::Error("template '", root.name(), "' cannot be kept across loads: it is outside scenes");
    return;
  }
  root.kept_ = true;
}

void Engine::DestroyUnkeptRoots() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (!o.destroyed_ && !o.transform_.parent() && !o.template_ && !o.kept_) Destroy(o);
  }
}

void Engine::BeginBuild(const Scene& scene) {
  building_ = &scene;
}

void Engine::EndBuild() {
  const Scene* built = building_;
  building_ = nullptr;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (o.destroyed_ || o.transform_.parent() || !o.dormant_ || o.scene_ != built) continue;
    o.dormant_ = false;
    o.Propagate();
  }
}

bool Engine::WorkWaiting() const {
  if (scenes_.hasPendingLoads()) return true;
  if (startsQuietAt_ != Component::switchedOn_) {
    for (const Component* c : startQueue_) {
      if (c->on_ && !c->destroyed_) return true;
    }
  }
  for (const auto& [key, module] : modules_) {
    if (module->NeedsFrame()) return true;
  }
  return false;
}

bool Engine::NeedsFrame() const {
  return frameRequested_ || lastFrameNeeded_ || WorkWaiting();
}

double Engine::NextWake() const {
  double wake = kNoWake;
  for (const auto& [key, module] : modules_) wake = std::min(wake, module->NextWake());
  return wake;
}

void Engine::NotifyPause(bool paused) {
  paused_ = paused;
  RunOn(live_, "OnApplicationPause", false,
        [paused](Component& c) { c.OnApplicationPause(paused); });
  if (paused) prefs_.Save();
}

void Engine::NotifyQuit() {
  quitRequested_ = true;
  RunOn(live_, "OnApplicationQuit", false, [](Component& c) { c.OnApplicationQuit(); });
  prefs_.Save();
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

}  // namespace engine
