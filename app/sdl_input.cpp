#include "app/sdl_input.h"

namespace {

// SDL's mouse buttons as the engine's pointer buttons; -1 for buttons the game does not read.
int PointerButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

float Ratio(int drawable, int window) {
  // A minimised window may report no size; then points and pixels are taken as equal.
  return window > 0 ? static_cast<float>(drawable) / static_cast<float>(window) : 1.0f;
}

}  // namespace

engine::Vector2 WindowPointToScreen(float x, float y, const WindowMetrics& metrics) {
  const float height = static_cast<float>(metrics.drawableHeight);
  return {x * Ratio(metrics.drawableWidth, metrics.windowWidth),
          height - y * Ratio(metrics.drawableHeight, metrics.windowHeight)};
}

engine::Vector2 TouchPointToScreen(float x, float y, const WindowMetrics& metrics) {
  return {x * static_cast<float>(metrics.drawableWidth),
          (1.0f - y) * static_cast<float>(metrics.drawableHeight)};
}

std::optional<engine::Key> KeyForKeycode(SDL_Keycode keycode) {
  using engine::Key;
  if (keycode >= SDLK_a && keycode <= SDLK_z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
  }
  if (keycode >= SDLK_0 && keycode <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (keycode - SDLK_0));
  }
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a phone's back button
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    default:
      return std::nullopt;
  }
}

SdlInput::SdlInput(engine::Engine& engine)
    : engine_(engine), input_(engine.Module<engine::InputSystem>()) {}

bool SdlInput::TakeResized() {
  const bool resized = resized_;
  resized_ = false;
  return resized;
}

void SdlInput::Pause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine_.NotifyPause(paused);
}

bool SdlInput::Handle(const SDL_Event& event, const WindowMetrics& metrics) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      const int button = PointerButton(b.button);
      if (b.which == SDL_TOUCH_MOUSEID || button < 0) return false;
      const engine::Vector2 at =
          WindowPointToScreen(static_cast<float>(b.x), static_cast<float>(b.y), metrics);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input_.PushPointerDown(at, button);
      } else {
        input_.PushPointerUp(at, button);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID) return false;
      input_.PushPointerMove(
          WindowPointToScreen(static_cast<float>(m.x), static_cast<float>(m.y), metrics));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return HandleTouch(event.tfinger, metrics);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) return false;
      const std::optional<engine::Key> key = KeyForKeycode(event.key.keysym.sym);
      if (!key) return false;
      if (event.type == SDL_KEYDOWN) {
        input_.PushKeyDown(*key);
      } else {
        input_.PushKeyUp(*key);
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      return HandleWindowEvent(event.window);
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      inBackground_ = true;
      Pause(true);
      return false;
    case SDL_APP_DIDENTERFOREGROUND:
      inBackground_ = false;
      Pause(false);
      return true;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quitRequested_ = true;
      return false;
    default:
      return false;
  }
}

bool SdlInput::HandleTouch(const SDL_TouchFingerEvent& event, const WindowMetrics& metrics) {
  if (event.touchId == SDL_MOUSE_TOUCHID) return false;
  const engine::Vector2 at = TouchPointToScreen(event.x, event.y, metrics);
  if (event.type == SDL_FINGERDOWN) {
    if (finger_) return false;
    finger_ = event.fingerId;
    input_.PushPointerDown(at, 0);
    return true;
  }
  if (!finger_ || *finger_ != event.fingerId) return false;
  if (event.type == SDL_FINGERUP) {
    finger_.reset();
    input_.PushPointerUp(at, 0);
  } else {
    input_.PushPointerMove(at);
  }
  return true;
}

bool SdlInput::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      resized_ = true;
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Pause(true);
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!inBackground_) Pause(false);  // the app's return to the front resumes it otherwise
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return false;
  }
}
