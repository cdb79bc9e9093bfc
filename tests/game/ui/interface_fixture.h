#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/scenes/game_scenes.h"
#include "tests/game/analytics/memory_clients.h"
#include "tests/game/match/match_fixture.h"
#include "tests/game/ui/interface_canvas.h"

namespace ui_test {

// The game's scenes launched as the app does, with the interface canvas in the first scene.
class InterfaceTest : public match_test::MatchTest {
 protected:
  // Launches at `level`; `beforeFirstRun` runs once the canvas exists, before its first frame.
  void Launch(int level, const CanvasOptions& options = {},
              const std::function<void()>& beforeFirstRun = {}) {
    running.reset();
    content.reset();
    running.emplace(engine::EngineConfig{});
    std::vector<std::string> errors;
    content = ContentStore::Load(TILETABLE_CONTENT_DIR, errors);
    ASSERT_TRUE(content) << errors.front();
    engine::Prefs::SetInt(LevelManager::kLevelKey, level);
    RegisterGameScenes(*content, {.interface = false});
    running->scenes().LoadNow(kFirstScene);
    ui = &InterfaceBuilder::Build(options);
    if (beforeFirstRun) beforeFirstRun();
    Tick();
    ASSERT_EQ(engine::ActiveScene().buildIndex, kLevelScene);
    // The level manager tells of the completed load on the frame after.
    Tick();
  }

  // Whole frames covering `seconds`, plus one of slack.
  void Wait(double seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5) + 1); }

  static bool Active(const engine::SceneObject* object) {
    return object && object->activeInHierarchy();
  }
  template <class T>
  static bool Active(const engine::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return Active(ref.get());
    } else {
      return ref && Active(&ref->sceneObject());
    }
  }

  // Switched on itself, whether or not its panel is open.
  template <class T>
  static bool ActiveSelf(const engine::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return ref && ref->activeSelf();
    } else {
      return ref && ref->sceneObject().activeSelf();
    }
  }

  GameManager& Flow() { return *GameManager::Instance; }
  // Chooses a gender as a tap on its selection button does.
  void Choose(PlayerGender gender) {
    engine::Button& button =
        gender == PlayerGender::Male ? *ui->selectBoyButton : *ui->selectGirlButton;
    button.onClick.Invoke();
  }

  analytics_test::UsingMemoryClients clients;
  UIManager* ui = nullptr;
};

}  // namespace ui_test
