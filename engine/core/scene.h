#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

struct Scene {
  int buildIndex = -1;
  std::string name;
};

// Builds a scene's objects. It runs with the scene under construction as the active one; the
// objects it makes get their Awake and OnEnable only after it returns, in the order made.
using SceneBuilder = std::function<void()>;

// The handle of a requested load. It stays valid and cheap to copy after the load.
class SceneLoad {
 public:
  SceneLoad() = default;
  // True once the load has been carried out, the new scene's Awake and OnEnable calls included.
  bool isDone() const;

 private:
  friend class SceneManager;
  explicit SceneLoad(std::uint64_t serial) : serial_(serial) {}
  std::uint64_t serial_ = 0;
};

// Scenes by build index, and the loads waiting for the scene step of the frame.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);

  // Throws std::invalid_argument for an index or a name that is already registered.
  void Register(int buildIndex, std::string name, SceneBuilder build);

  // Replaces the loaded scene with scene `buildIndex` at the scene step of a later frame.
  // Throws std::out_of_range for an unregistered index.
  SceneLoad LoadAsync(int buildIndex);
  // Replaces the loaded scene with the named one at the next scene step, which is this frame's
  // when it has not run yet. Throws std::out_of_range for an unregistered name.
  void Load(std::string_view name);
  // Carries out a load at once. Only outside a frame: it is how the app opens its first scene.
  void LoadNow(int buildIndex);

  // The scene the newest load built; before any load, an unnamed scene with index -1.
  const Scene& active() const { return *active_; }
  const Scene* Find(int buildIndex) const;
  const Scene* Find(std::string_view name) const;

  bool IsDone(std::uint64_t serial) const;
  // A load is waiting for a scene step.
  bool hasPendingLoads() const { return !pending_.empty(); }

  // The scene step of the frame: carries out the loads that are due.
  void CarryOutDueLoads(std::int64_t frame);

 private:
  struct Entry {
    Scene scene;
    SceneBuilder build;
  };
  struct Request {
    std::uint64_t serial;
    const Entry* entry;
    std::int64_t dueFrame;
  };

  const Entry& EntryFor(int buildIndex) const;
  void CarryOut(const Entry& entry);

  Engine& engine_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Request> pending_;
  Scene unnamed_;
  const Scene* active_ = &unnamed_;
  std::uint64_t nextSerial_ = 1;
};

// The running engine's scenes.
void RegisterScene(int buildIndex, std::string name, SceneBuilder build);
SceneLoad LoadSceneAsync(int buildIndex);
void LoadScene(std::string_view name);
const Scene& ActiveScene();

}  // namespace engine
