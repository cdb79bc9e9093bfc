#pragma once

// The screens of the interface canvas, each built by its own function (see interface_canvas.h).
#include <string>

#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Button;
class SceneObject;
class TranslucentImage;
}  // namespace engine
struct InterfaceStyle;
class UIManager;
class UIPanel;

namespace interface_screens {
void MainMenu(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
void SelectGender(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
void Ingame(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
void Highlight(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
void Result(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
// The settings and the pause screen, with the gears that open the settings.
void Settings(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);

// A question asked before something that cannot be undone: the question over Cancel and the
// confirming button, on a frosted screen of its own that moves on real time.
struct Question {
  engine::Ref<UIPanel> panel;
  engine::Ref<engine::TranslucentImage> background;
  engine::Ref<engine::Button> cancel;
  engine::Ref<engine::Button> confirm;
};
Question AskFirst(const std::string& name, engine::SceneObject& root, const Wording& question,
                  const Wording& confirmText, engine::Color confirmColor,
                  const InterfaceStyle& style);
}  // namespace interface_screens
