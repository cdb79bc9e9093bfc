#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class TranslucentImage;
}  // namespace engine

class SettingsMenu;
class UIPanel;

// The back key and the pause screen. During a match the back key (Escape) holds the match and
// shows the pause screen (resume, settings, home); pressed again it resumes. On the settings it
// goes back. While the match is held game time stands still: the computer does not move, the
// match's tweens, timers and animations wait, and the screens over the board take every tap.
// Only what runs on real time (these screens, the buttons' presses, the fade) moves. It lives on
// the interface canvas's object beside the interface controller.
class PauseMenu : public engine::Component {
 public:
  engine::Ref<UIPanel> pausePanel;
  engine::Ref<engine::TranslucentImage> pauseBackground;
  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<engine::Button> homeButton;
  // The gear of the in-game panel: it holds the match while the settings show. Optional.
  engine::Ref<engine::Button> ingameSettingsButton;
  engine::Ref<SettingsMenu> settings;

  // Whether a match is on the screen and may be held: the in-game panel is open and no fade or
  // trip home is under way.
  bool MatchUnderWay() const;
  bool IsHeld() const { return held_; }
  // Holds the match and shows the pause screen; does nothing unless a match is under way.
  void Pause();
  // Puts the pause screen away and lets the match run on.
  void Resume();
  // Fades to black, puts every screen of the match away and goes to the main menu, game time
  // running again behind the black.
  void GoHome();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OpenSettingsFromMatch();
  void Hold();
  void Release();

  bool held_ = false;
  bool leaving_ = false;
};
