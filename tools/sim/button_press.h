#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Button;
}

// Taps on the interface as a player does: a pointer press and release at a button's centre on
// the screen, which the interface's event system turns into a click.
namespace button_press {

// Where the button's centre shows on the screen, in pixels.
engine::Vector2 ScreenPointOf(const engine::Button& button);
// Whether a tap at the button's centre would click it now: it is on and interactable, and
// nothing drawn over it takes the tap.
bool CanPress(const engine::Ref<engine::Button>& button);
// Queues the press and release for the next frame when CanPress; true when it did.
bool PressIfShown(const engine::Ref<engine::Button>& button);

}  // namespace button_press
