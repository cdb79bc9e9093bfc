#pragma once

// The screens of the interface canvas, each built by its own function (see interface_canvas.h).
namespace engine {
class SceneObject;
}
struct InterfaceStyle;
class UIManager;

namespace interface_screens {
void MainMenu(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
void SelectGender(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
void Ingame(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
void Highlight(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
void Result(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
// The settings and the pause screen, with the gears that open the settings.
void Settings(UIManager& ui, engine::SceneObject& root, const InterfaceStyle& style);
}  // namespace interface_screens
