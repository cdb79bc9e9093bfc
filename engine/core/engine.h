#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clone_scope.h"
#include "engine/core/layers.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template_store.h"
#include "engine/core/time.h"

namespace engine {

struct EngineConfig {
  // Where preferences are stored; empty keeps them in memory for the run.
  std::filesystem::path prefsFile;
  std::uint64_t randomSeed = 0;
  // A development run; ignored (always false) in a release build.
  bool editor = false;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

// Work the engine steps at a fixed point of the frame: input, frame routines, tweens.
enum class FramePhase { Input, Routines, Tweens };

class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void Step(float dt) = 0;
};

// A part of the engine that lives beside the core (the tween service, frame routines), made on
// first use and destroyed with the engine, after every object is gone. Its constructor takes
// the engine.
class EngineModule {
 public:
  virtual ~EngineModule() = default;

  // Frames on demand (Engine::NeedsFrame): whether the next frame changes something this module
  // runs, and the real seconds until a timed change it holds starts (kNoWake for none).
  virtual bool NeedsFrame() const { return false; }
  virtual double NextWake() const;
};

// No timed change is waiting.
inline constexpr double kNoWake = std::numeric_limits<double>::infinity();

inline double EngineModule::NextWake() const {
  return kNoWake;
}

// The running game: it owns every scene object and template and runs the frame. One engine
// exists at a time; the static facades (Time, Random, Prefs, Layers, Application, the world
// functions) reach it through current().
class VibrationDevice;
class AudioDevice;

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  // Destroys everything (OnDisable and OnDestroy run) and saves the preferences.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Throws std::logic_error when no engine exists.
  static Engine& current();
  static bool exists() { return current_ != nullptr; }

  // One frame: time, input, Start, Update, routines, tweens, LateUpdate, scene loads, freeing.
  void Tick(double dt);

  // Services are stepped in the order added within their phase. The engine does not own them.
  void AddService(FramePhase phase, FrameService& service);
  void RemoveService(FramePhase phase, FrameService& service);

  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A copy of `source` and its subtree; see Instantiate in world.h.
  SceneObject& Instantiate(const SceneObject& source, Transform* parent, const Vector3* position,
                           const Quaternion* rotation);
  void Destroy(SceneObject& object);
  void KeepAcrossLoads(SceneObject& object);
  SceneObject* FindObject(std::string_view name) const;

  // Frames on demand: whether the next Tick would change anything, so the app draws only then.
  // True while a module says so (a live tween, a routine waiting for the next frame, queued input
  // or a held pointer), a scene load or a Start waits, or something asked since the last Tick
  // began (RequestFrame); and for one frame after any frame in which something ran (one of
  // those but a request, or a timed change falling due), so code that reacts in Update to what
  // happened late in the frame before still runs.
  bool NeedsFrame() const;
  // Real seconds until the earliest timed change that does not need frames until then (a tween
  // still in its delay, a routine waiting for time), or kNoWake; a change on game time held by
  // a time scale of 0 never wakes.
  double NextWake() const;
  // Something moved in this frame and moves on in the next (a camera settling, a playing
  // particle system); ask again in every frame that it goes on.
  void RequestFrame() { frameRequested_ = true; }

  // Window-system events, forwarded by the app. A pause saves the preferences, as a quit does:
  // a phone may end a paused app without telling it.
  void NotifyPause(bool paused);
  void NotifyQuit();
  void SetScreenSize(int width, int height);

  const FrameClock& clock() const { return clock_; }
  // Game time's speed against real time, from the next frame on (see Time::SetTimeScale).
  void SetTimeScale(float scale) { clock_.timeScale = scale >= 0.0f ? scale : 0.0f; }
  RandomGenerator& random() { return random_; }
  LayerTable& layers() { return layers_; }
  PrefsStore& prefs() { return prefs_; }
  SceneManager& scenes() { return scenes_; }
  TemplateStore& templates() { return templates_; }
  bool isEditor() const { return editor_; }
  // The device the app can shake, or null. The engine does not own it; take it off before it
  // goes.
  void SetVibrationDevice(VibrationDevice* device) { vibration_ = device; }
  VibrationDevice* vibrationDevice() const { return vibration_; }
  // Where sounds are heard (engine/audio/audio_device.h), or null. Not owned either.
  void SetAudioDevice(AudioDevice* device) { audio_ = device; }
  AudioDevice* audioDevice() const { return audio_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  bool isPaused() const { return paused_; }
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  bool inFrame() const { return inFrame_; }

  // The engine's module of type T, made on first use.
  template <class T>
  T& Module();

  // Live and template objects, destroyed ones not yet freed included.
  std::size_t objectCount() const { return objects_.size(); }
  // Components of the world (not of templates), destroyed ones not yet freed included.
  std::size_t componentCount() const { return live_.size(); }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class TemplateStore;

  enum class Home { World, Template };
  SceneObject& NewObject(std::string name, Transform* parent, Home home, bool dormant = false);
  SceneObject& CopyShells(const SceneObject& source, Transform* parent, Home home,
                          std::vector<std::pair<const SceneObject*, SceneObject*>>& pairs,
                          CloneScope& scope);
  void Register(Component& component);
  void RunStarts();
  template <class Hook>
  void RunOn(const std::vector<Component*>& list, const char* name, bool startedOnly, Hook hook);
  // Drops from the Update and LateUpdate lists the components whose type leaves that hook to
  // the base, once one more such type is known.
  void DropIdleHooks();
  void StepServices(FramePhase phase, float dt);
  // NeedsFrame without requests and without the frame that follows one in which something ran.
  bool WorkWaiting() const;
  void FreeDestroyed();
  void DestroyTree(SceneObject& root);
  // Scene loading: every root of the world not kept across loads.
  void DestroyUnkeptRoots();
  void BeginBuild(const Scene& scene);
  void EndBuild();

  static inline Engine* current_ = nullptr;

  FrameClock clock_;
  RandomGenerator random_;
  LayerTable layers_;
  PrefsStore prefs_;
  SceneManager scenes_;
  TemplateStore templates_;
  bool editor_;
  VibrationDevice* vibration_ = nullptr;
  AudioDevice* audio_ = nullptr;
  int screenWidth_;
  int screenHeight_;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool tearingDown_ = false;
  bool frameRequested_ = false;
  // Something ran in the frame running or last run, so the one after it is needed too.
  bool lastFrameNeeded_ = false;
  const Scene* building_ = nullptr;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  // Components of the world in creation order; Update and LateUpdate walk it.
  std::vector<Component*> live_;
  // live_ less the components whose type is known to leave Update (LateUpdate) to the base: a
  // frame calls only the hooks that do something, in the same order.
  std::vector<Component*> updating_;
  std::vector<Component*> lateUpdating_;
  // Components not yet started.
  std::vector<Component*> startQueue_;
  // The count of switch-ons when a pass over startQueue_ began that left only components
  // switched off in it: while the count stays there, none waits to start.
  std::uint64_t startsQuietAt_ = ~std::uint64_t{0};
  std::size_t destroyedCount_ = 0;
  std::array<std::vector<FrameService*>, 3> services_;
  std::vector<std::pair<const void*, std::unique_ptr<EngineModule>>> modules_;
};

template <class T>
T& Engine::Module() {
  static const char key = 0;  // one address per module type
  for (auto& [k, module] : modules_) {
    if (k == &key) return static_cast<T&>(*module);
  }
  auto module = std::make_unique<T>(*this);
  T& made = *module;
  modules_.emplace_back(&key, std::move(module));
  return made;
}

}  // namespace engine
