#include "game/presentation/gif_player.h"

#include <cstddef>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

void GIFPlayer::OnEnable() {
  // Disabling alone leaves a routine running; without this a second enable would play two loops
  // at once, twice as fast.
  engine::StopRoutine(playing_.handle);
  playing_.handle = engine::StartRoutine(*this, PlayGIF());
}

engine::Routine GIFPlayer::PlayGIF() {
  bool warned = false;
  float timer = 0.0f;
  currSpriteIdx = 0;
  if (!CanPlay()) co_return;
  UpdateSprite(0);
  while (true) {
    if (!CanPlay()) co_return;
    if (playbackSpeed > 0.0f) {
      const float interval = 1.0f / playbackSpeed;
      if (timer >= interval) {
        timer -= interval;
        const auto count = static_cast<std::int32_t>(sprites.size());
        // Kept non-negative, so an index set from outside cannot point before the list.
        currSpriteIdx = ((currSpriteIdx + 1) % count + count) % count;
        UpdateSprite(currSpriteIdx);
      }
    } else if (!warned && playbackSpeed != 0.0f) {
      // Negative or not a number: a backwards clock would flip a sprite every frame.
      warned = true;
      engine::Log::Warning("GIFPlayer on '", sceneObject().name(), "': playbackSpeed ",
                           playbackSpeed, " is not a rate; it holds its sprite");
    }
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

void GIFPlayer::UpdateSprite(std::int32_t idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= sprites.size() || !sr) return;
  sr->sprite = sprites[static_cast<std::size_t>(idx)];
}

bool GIFPlayer::CanPlay() const {
  const char* missing = sprites.empty() ? "no sprites" : (!sr ? "no sprite renderer" : nullptr);
  if (!missing) return true;
  engine::Log::Warning("GIFPlayer on '", sceneObject().name(), "' has ", missing,
                       "; it stops playing");
  return false;
}
