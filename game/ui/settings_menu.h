#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/settings/player_settings.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
class TranslucentImage;
}  // namespace engine

class PauseMenu;
class UIPanel;

// The player's settings: sound and vibration on or off, the text size, and a reset of the
// progress behind a question. It lives on the interface canvas's object beside the interface
// controller. Every choice is a preference written to disk at once and shown at once.
class SettingsMenu : public engine::Component {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* kTextSizeKey = player_settings::kTextSizeKey;
  enum class TextSize : std::int32_t { Normal = 0, Large = 1, Larger = 2 };

  // A setting that is on or off: the whole row takes the tap; its track shows the state and its
  // knob sits at the right end when on.
  struct Switch {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> track;
    engine::Ref<engine::RectTransform> knob;
  };
  // The language: the whole row takes the tap, which says everything in the next language; its
  // pill names the language spoken, in itself.
  struct LanguageRow {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> name;
  };
  // One text size to choose: the chosen one is filled.
  struct Choice {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
  };

  engine::Ref<engine::Canvas> canvas;  // whose texts the text size scales
  engine::Ref<UIPanel> settingsPanel;
  engine::Ref<engine::TranslucentImage> settingsBackground;
  Switch sound;
  Switch vibration;
  LanguageRow language;
  std::array<Choice, 3> textSizes;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> resetButton;
  // The question before the reset, over the settings.
  engine::Ref<UIPanel> confirmPanel;
  engine::Ref<engine::TranslucentImage> confirmBackground;
  engine::Ref<engine::Button> confirmResetButton;
  engine::Ref<engine::Button> cancelResetButton;
  // The gear of the main menu. Optional.
  engine::Ref<engine::Button> menuSettingsButton;
  // Leaves for the main menu after a reset. Optional: without it the reset stays on the settings.
  engine::Ref<PauseMenu> pauseMenu;

  // Each text size as a factor of the sizes the texts ask for.
  std::array<float, 3> textScales{1.0f, 1.15f, 1.3f};
  engine::Color switchOnColor = engine::colors::white;
  engine::Color switchOffColor = engine::colors::white;
  engine::Color chosenTextColor = engine::colors::white;
  engine::Color otherTextColor = engine::colors::black;
  // How far the knob sits from the track's middle, in canvas units.
  float knobTravel = 50.0f;

  // Opens the settings; `onClosed` runs when they close again.
  void Open(Callback onClosed = {});
  // What the back key does: the question is put away first, then the settings close.
  void Back();
  bool IsOpen() const;
  bool IsAsking() const;

  // Points a screen's frosted background at what lies behind it: the match's camera in a level,
  // the room's view on the main menu.
  static void FrostOverTheScene(engine::TranslucentImage* background);

  static TextSize StoredTextSize();
  void SetTextSize(TextSize size);
  void SetSound(bool on);
  void SetVibration(bool on);
  // Speaks the game's language `index` (of the interface controller's; the first after the last),
  // stored as the player's choice: every screen says its texts in it at once.
  void SetLanguage(std::size_t index);
  // The confirmed reset: the progress goes back to the start, the settings stay, and the game
  // returns to the main menu.
  void ResetProgress();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Close();
  void ShowState();
  static void ShowSwitch(const Switch& s, bool on, engine::Color onColor, engine::Color offColor,
                         float travel);

  Callback onClosed_;
};
