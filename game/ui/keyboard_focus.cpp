#include "game/ui/keyboard_focus.h"

#include "engine/input/input.h"
#include "engine/ui/button_focus.h"

void KeyboardFocus::Update() {
  using engine::Input;
  using engine::Key;
  engine::ButtonFocus& focus = engine::InterfaceFocus();
  if (Input::GetKeyDown(Key::Tab)) {
    if (Input::GetKey(Key::Shift)) {
      focus.Previous();
    } else {
      focus.Next();
    }
  }
  if (Input::GetKeyDown(Key::Return)) focus.Press();
}
