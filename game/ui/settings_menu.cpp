#include "game/ui/settings_menu.h"

#include <utility>
#include "game/settings/player_settings.h"

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/blur_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translucent_image.h"
#include "game/levels/level_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/ui/language_choice.h"
#include "game/ui/pause_menu.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"

using engine::Ref;

namespace {

void AddClick(const Ref<engine::Button>& button, std::function<void()> listener) {
  if (engine::Button* b = button.get()) b->onClick.AddListener(std::move(listener));
}

void Toggle(const Ref<UIPanel>& panel, bool show, UIPanel::Callback callback = {}) {
  if (UIPanel* p = panel.get()) {
    p->TogglePanel(show, std::move(callback));
  } else if (callback) {
    callback();
  }
}

bool IsOpenPanel(const Ref<UIPanel>& panel) {
  return panel && panel->isOpen;
}

}  // namespace

void SettingsMenu::Awake() {
  // Before the canvas's texts first lay out, so no screen shows at the wrong size.
  SetTextSize(StoredTextSize());
}

void SettingsMenu::Start() {
  for (UIPanel* panel : {settingsPanel.get(), confirmPanel.get()}) {
    if (panel) panel->TogglePanel(0.0f, false);
  }
  const Ref<SettingsMenu> self(this);
  AddClick(sound.button, [self] {
    if (self && UIManager::Instance) self->SetSound(!UIManager::Instance->Sound());
  });
  AddClick(vibration.button, [self] {
    if (self && UIManager::Instance) self->SetVibration(!UIManager::Instance->Vibration());
  });
  for (std::size_t i = 0; i < textSizes.size(); ++i) {
    AddClick(textSizes[i].button, [self, i] {
      if (self) self->SetTextSize(static_cast<TextSize>(i));
    });
  }
  AddClick(language.button, [self] {
    if (self && UIManager::Instance) self->SetLanguage(UIManager::Instance->language + 1);
  });
  AddClick(closeButton, [self] {
    if (self) self->Close();
  });
  AddClick(menuSettingsButton, [self] {
    if (self) self->Open();
  });
  AddClick(resetButton, [self] {
    if (self) Toggle(self->confirmPanel, true);
  });
  AddClick(cancelResetButton, [self] {
    if (self) Toggle(self->confirmPanel, false);
  });
  AddClick(confirmResetButton, [self] {
    if (self) self->ResetProgress();
  });
  ShowState();
}

void SettingsMenu::Open(Callback onClosed) {
  if (IsOpen()) return;
  onClosed_ = std::move(onClosed);
  ShowState();
  FrostOverTheScene(settingsBackground.get());
  FrostOverTheScene(confirmBackground.get());
  Toggle(settingsPanel, true);
}

void SettingsMenu::FrostOverTheScene(engine::TranslucentImage* background) {
  if (!background) return;
  const engine::SceneObject* view = nullptr;
  if (const CameraController* camera = CameraController::Instance.get()) {
    view = &camera->sceneObject();
  } else {
    view = engine::FindObject(kMenuViewName);
  }
  background->source = view ? view->GetComponent<engine::BlurSource>() : nullptr;
}

void SettingsMenu::Back() {
  if (IsAsking()) {
    Toggle(confirmPanel, false);
  } else {
    Close();
  }
}

void SettingsMenu::Close() {
  if (!IsOpen()) return;
  Toggle(settingsPanel, false);
  // Whoever opened the settings takes over as they start to leave.
  Callback closed = std::move(onClosed_);
  onClosed_ = {};
  if (closed) closed();
}

bool SettingsMenu::IsOpen() const {
  return IsOpenPanel(settingsPanel);
}

bool SettingsMenu::IsAsking() const {
  return IsOpenPanel(confirmPanel);
}

SettingsMenu::TextSize SettingsMenu::StoredTextSize() {
  // A value no build wrote reads as normal text.
  return static_cast<TextSize>(player_settings::TextSize());
}

void SettingsMenu::SetTextSize(TextSize size) {
  const auto index = static_cast<std::size_t>(size);
  if (index >= textScales.size()) return;
  if (player_settings::SetTextSize(static_cast<int>(size))) engine::Prefs::Save();
  if (engine::Canvas* c = canvas.get()) c->SetTextScale(textScales[index]);
  ShowState();
}

void SettingsMenu::SetSound(bool on) {
  if (UIManager* ui = UIManager::Instance.get()) ui->SetSound(on);
  engine::Prefs::Save();
  ShowState();
}

void SettingsMenu::SetVibration(bool on) {
  if (UIManager* ui = UIManager::Instance.get()) ui->SetVibration(on);
  engine::Prefs::Save();
  ShowState();
}

void SettingsMenu::SetLanguage(std::size_t index) {
  UIManager* ui = UIManager::Instance.get();
  if (!ui || !ui->languages || ui->languages->empty()) return;
  index %= ui->languages->size();
  if (player_settings::SetLanguage(LanguageMark((*ui->languages)[index].code))) {
    engine::Prefs::Save();
  }
  ui->UseLanguage(index);
}

void SettingsMenu::ResetProgress() {
  if (LevelManager* levels = LevelManager::Instance.get()) levels->ResetProgress();
  Toggle(confirmPanel, false);
  if (PauseMenu* pause = pauseMenu.get()) pause->GoHome();
}

void SettingsMenu::ShowState() {
  const UIManager* ui = UIManager::Instance.get();
  ShowSwitch(sound, !ui || ui->Sound(), switchOnColor, switchOffColor, knobTravel);
  ShowSwitch(vibration, !ui || ui->Vibration(), switchOnColor, switchOffColor, knobTravel);
  const auto chosen = static_cast<std::size_t>(StoredTextSize());
  for (std::size_t i = 0; i < textSizes.size(); ++i) {
    const Choice& choice = textSizes[i];
    if (engine::Button* button = choice.button.get()) {
      if (auto* face = button->GetComponent<engine::Image>()) {
        face->color = i == chosen ? switchOnColor : switchOffColor;
      }
    }
    if (engine::Text* label = choice.label.get()) {
      label->color = i == chosen ? chosenTextColor : otherTextColor;
    }
  }
}

void SettingsMenu::ShowSwitch(const Switch& s, bool on, engine::Color onColor,
                              engine::Color offColor, float travel) {
  if (engine::Image* track = s.track.get()) track->color = on ? onColor : offColor;
  if (engine::RectTransform* knob = s.knob.get()) {
    knob->SetAnchoredPosition({on ? travel : -travel, 0.0f});
  }
}
