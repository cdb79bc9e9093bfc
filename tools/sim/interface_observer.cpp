#include "tools/sim/interface_observer.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "tools/sim/trace_time.h"

namespace {

bool Shown(const engine::SceneObject* object) {
  return object && object->activeInHierarchy();
}

}  // namespace

void InterfaceObserver::Note(nlohmann::json event) {
  event["time"] = TraceTime(startTime_);
  events_.push_back(std::move(event));
}

void InterfaceObserver::TakeEvents(const std::function<void(const nlohmann::json&)>& take) {
  for (const nlohmann::json& event : events_) take(event);
  events_.clear();  // the capacity stays: the next frame's events need no new memory
}

void InterfaceObserver::Look() {
  UIManager* ui = UIManager::Instance.get();
  if (!ui) return;
  const std::pair<const char*, UIPanel*> screens[] = {
      {"main menu", ui->mainMenuPanel.get()},
      {"gender selection", ui->selectGenderPanel.get()},
      {"in-game", ui->ingamePanel.get()},
      {"highlight", ui->highlightTilePanel.get()},
      {"result", ui->levelWinPanel.get()}};
  open_.resize(std::size(screens), false);
  for (std::size_t i = 0; i < std::size(screens); ++i) {
    const auto& [name, panel] = screens[i];
    const bool open = panel && panel->isOpen && panel->sceneObject().activeInHierarchy();
    if (open == open_[i]) continue;
    open_[i] = open;
    Note({{"event", open ? "panel open" : "panel close"}, {"panel", name}});
    if (open && panel == ui->levelWinPanel.get()) {
      const engine::Text* reward = ui->rewardCoinsText.get();
      const engine::Button* next = ui->nextLevelButton.get();
      Note({{"event", "result"},
            {"winner", next && next->sceneObject().activeSelf() ? "user" : "computer"},
            {"reward", reward ? reward->text() : ""}});
    }
  }

  const engine::Image* black = ui->blackFadeImage.get();
  if (const bool fade = black && Shown(&black->sceneObject()); fade != fade_) {
    fade_ = fade;
    Note({{"event", fade ? "fade start" : "fade end"}});
  }

  const engine::Text* text = ui->tutorialText.get();
  if (const bool tutorial = text && Shown(&text->sceneObject()); tutorial != tutorial_) {
    tutorial_ = tutorial;
    if (tutorial) {
      Note({{"event", "tutorial shown"}, {"text", text->text()}});
    } else {
      Note({{"event", "tutorial hidden"}});
    }
  }
  if (const bool final = Shown(ui->finalTutorialText.get()); final != finalTutorial_) {
    finalTutorial_ = final;
    Note({{"event", final ? "final tutorial shown" : "final tutorial hidden"}});
  }

  if (engine::Button* claim = ui->claimItemButton.get(); claim && claim != claimButton_.get()) {
    claimButton_ = claim;
    claim->onClick.AddListener([claims = claims_] { ++*claims; });
  }
  for (; notedClaims_ < *claims_; ++notedClaims_) Note({{"event", "claim tap"}});
}
