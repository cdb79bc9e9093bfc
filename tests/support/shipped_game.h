#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "game/levels/content_store.h"
#include "game/scenes/game_scenes.h"

namespace support {

// Starts the game on `engine` as the app does: the shipped content loaded, the game's scenes
// registered and the first scene loaded. The content must outlive the engine (the scenes point
// into it); null, with a test failure naming the problem, when it does not load. `options` are
// the app's (the system's locale).
inline std::unique_ptr<ContentStore> StartShippedGame(engine::Engine& engine,
                                                      SceneOptions options = {}) {
  std::vector<std::string> errors;
  std::unique_ptr<ContentStore> content = ContentStore::Load(TILETABLE_CONTENT_DIR, errors);
  if (!content) {
    ADD_FAILURE() << "the shipped content does not load: " << errors.front();
    return nullptr;
  }
  RegisterGameScenes(*content, std::move(options));
  engine.scenes().LoadNow(kFirstScene);
  return content;
}

}  // namespace support
