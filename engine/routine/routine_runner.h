#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace engine {

// Resumes the frame routines of the engine in their routine step, in the order they started.
class RoutineRunner final : public EngineModule, public FrameService {
 public:
  explicit RoutineRunner(Engine& engine);
  ~RoutineRunner() override;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t runningCount() const;

  void Step(float dt) override;
  // The tween that routine `id` waits for has finished: it resumes now, if it still runs.
  void ResumeAfterTween(std::uint64_t id);

  // A routine waiting for the next frame needs it; one waiting for time wakes the app when its
  // time comes.
  bool NeedsFrame() const override;
  double NextWake() const override;

 private:
  struct Entry {
    std::uint64_t id;
    Routine::Handle coroutine;
    Ref<Component> owner;
    std::uint32_t deactivations;
    bool live;
  };

  // Runs one step; false once the routine has ended (returned or failed).
  bool Resume(Entry& entry);
  bool OwnerStillRuns(const Entry& entry) const;
  static bool Due(const Routine::promise_type& promise, std::int64_t frame, double now);
  const Entry* FindLive(RoutineHandle handle) const;

  Engine& engine_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
