#include "game/ui/pause_menu.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/translucent_image.h"
#include "game/match/game_manager.h"
#include "game/ui/settings_menu.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"

using engine::Ref;

namespace {

void AddClick(const Ref<engine::Button>& button, std::function<void()> listener) {
  if (engine::Button* b = button.get()) b->onClick.AddListener(std::move(listener));
}

bool IsOpenPanel(const Ref<UIPanel>& panel) {
  return panel && panel->isOpen;
}

}  // namespace

void PauseMenu::Start() {
  if (UIPanel* panel = pausePanel.get()) panel->TogglePanel(0.0f, false);
  const Ref<PauseMenu> self(this);
  AddClick(resumeButton, [self] {
    if (self) self->Resume();
  });
  AddClick(settingsButton, [self] {
    // Over the pause screen, which shows again when they close.
    if (self && self->settings) self->settings->Open();
  });
  AddClick(homeButton, [self] {
    if (self) self->GoHome();
  });
  AddClick(ingameSettingsButton, [self] {
    if (self) self->OpenSettingsFromMatch();
  });
}

void PauseMenu::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape) || leaving_) return;
  if (SettingsMenu* s = settings.get(); s && s->IsOpen()) {
    s->Back();
  } else if (IsOpenPanel(pausePanel)) {
    Resume();
  } else {
    Pause();
  }
}

void PauseMenu::OnDestroy() {
  // A restart that takes the interface away must not leave the next game standing still.
  if (held_) Release();
}

bool PauseMenu::MatchUnderWay() const {
  const UIManager* ui = UIManager::Instance.get();
  if (!ui || leaving_ || !GameManager::Instance || !IsOpenPanel(ui->ingamePanel)) return false;
  const engine::Image* black = ui->blackFadeImage.get();
  return !black || !black->sceneObject().activeInHierarchy();
}

void PauseMenu::Pause() {
  if (held_ || !MatchUnderWay()) return;
  Hold();
  SettingsMenu::FrostOverTheScene(pauseBackground.get());
  if (UIPanel* panel = pausePanel.get()) panel->TogglePanel(true);
}

void PauseMenu::Resume() {
  if (UIPanel* panel = pausePanel.get()) panel->TogglePanel(false);
  if (held_) Release();
}

void PauseMenu::OpenSettingsFromMatch() {
  SettingsMenu* s = settings.get();
  if (!s || s->IsOpen()) return;
  const bool hold = !held_ && MatchUnderWay();
  if (hold) Hold();
  const Ref<PauseMenu> self(this);
  s->Open([self, hold] {
    if (self && hold && self->held_) self->Release();
  });
}

void PauseMenu::GoHome() {
  UIManager* ui = UIManager::Instance.get();
  // A home button that takes no taps is on its way already.
  const engine::Button* home = homeButton.get();
  if (!ui || leaving_ || (home && !home->interactable())) return;
  leaving_ = true;
  const Ref<PauseMenu> self(this);
  ui->GoHome(homeButton, [self] {
    if (!self) return;
    self->leaving_ = false;
    for (UIPanel* panel :
         {self->pausePanel.get(), self->settings ? self->settings->settingsPanel.get() : nullptr}) {
      if (panel) panel->TogglePanel(0.0f, false);
    }
    if (self->held_) self->Release();
  });
}

void PauseMenu::Hold() {
  held_ = true;
  engine::Time::SetTimeScale(0.0f);
}

void PauseMenu::Release() {
  held_ = false;
  engine::Time::SetTimeScale(1.0f);
}
