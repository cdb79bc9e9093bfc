#include "app/startup_report.h"

#include <algorithm>
#include <optional>

#include "app/startup_clock.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "game/match/game_manager.h"
#include "game/ui/ui_manager.h"

void StartupReport::Mark(std::string phase) {
  phases_.push_back(
      {std::move(phase), app::SecondsSinceProgramStart(), app::PeakResidentKibibytes()});
}

void StartupReport::MarkFirstFrame() {
  Mark("first frame");
  firstFrameSeconds_ = phases_.back().endSeconds;
}

void StartupReport::Print(std::FILE* out, long framesDrawn, double gameSeconds) const {
  const double end = phases_.empty() ? app::SecondsSinceProgramStart() : phases_.back().endSeconds;
  const double wall = app::ProgramStartWallSeconds();
  std::fprintf(out, "startup.first_frame_ms %.1f\n", firstFrameSeconds_ * 1000.0);
  std::fprintf(out, "startup.first_frame_wall %.6f\n", wall + firstFrameSeconds_);
  std::fprintf(out, "startup.interactive_ms %.1f\n", end * 1000.0);
  std::fprintf(out, "startup.interactive_wall %.6f\n", wall + end);
  std::fprintf(out, "startup.peak_rss_kib %ld\n", app::PeakResidentKibibytes());
  std::fprintf(out, "startup.frames %ld\n", framesDrawn);
  std::fprintf(out, "startup.game_seconds %.3f\n", gameSeconds);
  double from = 0.0;
  for (const Phase& phase : phases_) {
    std::fprintf(out, "startup.phase_ms %-12s %7.1f\n", phase.name.c_str(),
                 (phase.endSeconds - from) * 1000.0);
    std::fprintf(out, "startup.phase_peak_kib %-12s %7ld\n", phase.name.c_str(),
                 phase.peakKibibytes);
    from = phase.endSeconds;
  }
  std::fflush(out);
}

namespace {

// Where a tap on what shows of the button lands: the middle of its rectangle cut to the screen,
// in screen pixels; none when none of it is on the screen.
std::optional<engine::Vector2> ShownMiddle(const engine::Button& button) {
  const auto* rect = button.sceneObject().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas) return std::nullopt;
  const engine::Rect units = rect->worldRect();
  const engine::Engine& running = engine::Engine::current();
  const engine::Vector2 from = canvas->CanvasToScreen(units.min);
  const engine::Vector2 to = canvas->CanvasToScreen(units.max);
  const engine::Vector2 low{std::max(from.x, 0.0f), std::max(from.y, 0.0f)};
  const engine::Vector2 high{std::min(to.x, static_cast<float>(running.screenWidth())),
                             std::min(to.y, static_cast<float>(running.screenHeight()))};
  if (!(low.x < high.x && low.y < high.y)) return std::nullopt;
  return (low + high) * 0.5f;
}

bool TakesTaps(const engine::Ref<engine::Button>& ref) {
  const engine::Button* button = ref.get();
  if (!button || !button->interactable() || !button->sceneObject().activeInHierarchy()) {
    return false;
  }
  const std::optional<engine::Vector2> at = ShownMiddle(*button);
  const engine::Image* hit = at ? engine::InterfaceEvents().Raycast(*at) : nullptr;
  for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    if (t == &button->transform()) return true;
  }
  return false;
}

}  // namespace

bool GenderChoiceTakesTaps() {
  const UIManager* ui = UIManager::Instance.get();
  return ui && GameManager::Instance &&
         (TakesTaps(ui->selectBoyButton) || TakesTaps(ui->selectGirlButton));
}
