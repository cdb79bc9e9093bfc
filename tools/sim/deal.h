#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "game/board/player_gender.h"
#include "game/levels/content_store.h"

// The deal of level `level` as the game makes it for a user of `gender`, as one JSON object.
// Runs the game's own scenes headless on the running engine.
nlohmann::json DealOfLevel(const ContentStore& content, std::int32_t level, PlayerGender gender);
