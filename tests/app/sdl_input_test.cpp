#include "app/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/sdl_events.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::InputSystem;
using engine::Key;
using engine::Vector2;
using PointerKind = InputSystem::PointerEvent::Kind;

const WindowMetrics kPlain{360, 640, 360, 640};
// A 2x high-DPI screen: the window is measured in points, drawing in twice the pixels.
const WindowMetrics kHighDpi{360, 640, 720, 1280};

using sdl_events::MouseButton;

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class SdlInputTest : public support::EngineTest {
 protected:
  // The pointer events the engine's next frame reads.
  std::vector<InputSystem::PointerEvent> NextFramePointer() {
    Tick();
    const auto read = input.pointerEvents();
    return {read.begin(), read.end()};
  }

  InputSystem& input = engine.Module<InputSystem>();
  SdlInput sdl{engine};
};

struct MappingCase {
  const char* name;
  WindowMetrics metrics;
  int x, y;  // window points from the top left
  Vector2 expected;
};

class SdlPointerMappingTest : public SdlInputTest,
                              public ::testing::WithParamInterface<MappingCase> {};

TEST_P(SdlPointerMappingTest, MousePointsBecomeDrawablePixelsFromTheBottomLeft) {
  const MappingCase& c = GetParam();
  EXPECT_TRUE(sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.x, c.y), c.metrics));
  EXPECT_TRUE(sdl.Handle(MouseMotion(c.x, c.y), c.metrics));
  const auto got = NextFramePointer();
  ASSERT_EQ(got.size(), 2u);
  for (const auto& e : got) {
    EXPECT_FLOAT_EQ(e.at.x, c.expected.x);
    EXPECT_FLOAT_EQ(e.at.y, c.expected.y);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SdlPointerMappingTest,
    ::testing::Values(MappingCase{"PlainTopLeft", kPlain, 0, 0, {0, 640}},
                      MappingCase{"PlainBottomRight", kPlain, 360, 640, {360, 0}},
                      MappingCase{"PlainInside", kPlain, 100, 40, {100, 600}},
                      MappingCase{"HighDpiTopLeft", kHighDpi, 0, 0, {0, 1280}},
                      MappingCase{"HighDpiInside", kHighDpi, 100, 40, {200, 1200}},
                      MappingCase{"HighDpiBottomRight", kHighDpi, 360, 640, {720, 0}},
                      // Landscape, and a drawable that is not a whole multiple of the window.
                      MappingCase{"Wide", {800, 450, 1200, 675}, 400, 150, {600, 450}},
                      // A minimised window may report no size: points count as pixels.
                      MappingCase{"NoWindowSize", {0, 0, 100, 200}, 10, 20, {10, 180}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SdlInputTest, MouseButtonsBecomePointerButtonsAndOthersAreIgnored) {
  EXPECT_TRUE(sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), kPlain));
  EXPECT_TRUE(sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), kPlain));
  EXPECT_TRUE(sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1), kPlain));
  EXPECT_FALSE(sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), kPlain));
  EXPECT_TRUE(sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1), kPlain));
  const auto got = NextFramePointer();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].button, 0);
  EXPECT_EQ(got[1].button, 1);
  EXPECT_EQ(got[2].button, 2);
  EXPECT_EQ(got[3].kind, PointerKind::Up);
  EXPECT_EQ(got[3].button, 0);
  EXPECT_TRUE(input.buttonHeld(1));
  EXPECT_FALSE(input.buttonHeld(0));
  EXPECT_TRUE(log.lines().empty());  // nothing refused by the engine
}

TEST_F(SdlInputTest, ATouchIsThePointerInNormalisedCoordinates) {
  EXPECT_TRUE(sdl.Handle(Finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f), kHighDpi));
  EXPECT_TRUE(sdl.Handle(Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), kHighDpi));
  EXPECT_TRUE(sdl.Handle(Finger(SDL_FINGERUP, 3, 1.0f, 0.0f), kHighDpi));
  const auto got = NextFramePointer();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, PointerKind::Down);
  EXPECT_EQ(got[0].button, 0);
  EXPECT_FLOAT_EQ(got[0].at.x, 180.0f);
  EXPECT_FLOAT_EQ(got[0].at.y, 320.0f);
  EXPECT_EQ(got[1].kind, PointerKind::Move);
  EXPECT_FLOAT_EQ(got[1].at.x, 360.0f);
  EXPECT_FLOAT_EQ(got[1].at.y, 640.0f);
  EXPECT_EQ(got[2].kind, PointerKind::Up);
  EXPECT_FLOAT_EQ(got[2].at.x, 720.0f);
  EXPECT_FLOAT_EQ(got[2].at.y, 1280.0f);
  EXPECT_TRUE(input.buttonDown(0));
  EXPECT_TRUE(input.buttonUp(0));
}

TEST_F(SdlInputTest, OnlyTheFirstFingerIsThePointerUntilItLifts) {
  EXPECT_TRUE(sdl.Handle(Finger(SDL_FINGERDOWN, 10, 0.1f, 0.1f), kPlain));
  EXPECT_FALSE(sdl.Handle(Finger(SDL_FINGERDOWN, 11, 0.9f, 0.9f), kPlain));
  EXPECT_FALSE(sdl.Handle(Finger(SDL_FINGERMOTION, 11, 0.8f, 0.8f), kPlain));
  EXPECT_FALSE(sdl.Handle(Finger(SDL_FINGERUP, 11, 0.8f, 0.8f), kPlain));
  EXPECT_TRUE(input.pendingCount() == 1u);
  Tick();
  EXPECT_TRUE(input.buttonHeld(0));  // the second finger's lift did not release it
  EXPECT_TRUE(sdl.Handle(Finger(SDL_FINGERUP, 10, 0.1f, 0.1f), kPlain));
  // Now another finger is the pointer.
  EXPECT_TRUE(sdl.Handle(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f), kPlain));
  const auto got = NextFramePointer();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, PointerKind::Up);
  EXPECT_EQ(got[1].kind, PointerKind::Down);
  EXPECT_FLOAT_EQ(got[1].at.x, 180.0f);
}

TEST_F(SdlInputTest, ATapCountsOnceThoughSdlAlsoReportsItAsTheOtherDevice) {
  // A touch screen: SDL adds mouse events made from the touch.
  sdl.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), kPlain);
  EXPECT_FALSE(sdl.Handle(MouseMotion(180, 320, SDL_TOUCH_MOUSEID), kPlain));
  EXPECT_FALSE(sdl.Handle(
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 180, 320, SDL_TOUCH_MOUSEID), kPlain));
  sdl.Handle(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), kPlain);
  EXPECT_FALSE(sdl.Handle(
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 180, 320, SDL_TOUCH_MOUSEID), kPlain));
  // A mouse: SDL may add touches made from the mouse.
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), kPlain);
  EXPECT_FALSE(sdl.Handle(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), kPlain));
  EXPECT_FALSE(sdl.Handle(Finger(SDL_FINGERUP, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), kPlain));
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10), kPlain);
  const auto got = NextFramePointer();
  ASSERT_EQ(got.size(), 4u);
  const std::vector<PointerKind> kinds = {got[0].kind, got[1].kind, got[2].kind, got[3].kind};
  EXPECT_EQ(kinds, (std::vector<PointerKind>{PointerKind::Down, PointerKind::Up, PointerKind::Down,
                                             PointerKind::Up}));
}

struct KeyCase {
  SDL_Keycode code;
  Key key;
};

TEST(SdlKeyTest, KeyCodesMapOntoTheKeysTheGameReads) {
  const std::vector<KeyCase> cases = {{SDLK_a, Key::A},
                                      {SDLK_m, Key::M},
                                      {SDLK_r, Key::R},
                                      {SDLK_z, Key::Z},
                                      {SDLK_0, Key::Digit0},
                                      {SDLK_5, Key::Digit5},
                                      {SDLK_9, Key::Digit9},
                                      {SDLK_ESCAPE, Key::Escape},
                                      {SDLK_AC_BACK, Key::Escape},
                                      {SDLK_SPACE, Key::Space},
                                      {SDLK_RETURN, Key::Return},
                                      {SDLK_KP_ENTER, Key::Return},
                                      {SDLK_BACKSPACE, Key::Backspace},
                                      {SDLK_TAB, Key::Tab},
                                      {SDLK_UP, Key::Up},
                                      {SDLK_DOWN, Key::Down},
                                      {SDLK_LEFT, Key::Left},
                                      {SDLK_RIGHT, Key::Right},
                                      {SDLK_LSHIFT, Key::Shift},
                                      {SDLK_RSHIFT, Key::Shift}};
  for (const KeyCase& c : cases) {
    const auto key = KeyForKeycode(c.code);
    ASSERT_TRUE(key) << c.code;
    EXPECT_EQ(*key, c.key) << c.code;
  }
  const std::vector<SDL_Keycode> others = {SDLK_F1,      SDLK_LCTRL, SDLK_KP_0, SDLK_DELETE,
                                           SDLK_UNKNOWN, '{',        'A'};
  for (SDL_Keycode other : others) {
    EXPECT_FALSE(KeyForKeycode(other)) << other;
  }
}

TEST(SdlKeyTest, EveryKeyTheGameReadsCanBePressed) {
  std::vector<bool> reached(engine::kKeyCount, false);
  for (SDL_Keycode code = 0; code < 0x80; ++code) {
    if (auto key = KeyForKeycode(code)) reached[static_cast<std::size_t>(*key)] = true;
  }
  for (SDL_Keycode code : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_LSHIFT}) {
    if (auto key = KeyForKeycode(code)) reached[static_cast<std::size_t>(*key)] = true;
  }
  for (std::size_t i = 0; i < engine::kKeyCount; ++i) EXPECT_TRUE(reached[i]) << "key " << i;
}

TEST_F(SdlInputTest, KeyRepeatsAreDroppedAndUnknownKeysIgnored) {
  EXPECT_TRUE(sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_r), kPlain));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_r, true), kPlain));
  EXPECT_FALSE(sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_F5), kPlain));
  EXPECT_EQ(input.pendingCount(), 1u);
  Tick();
  EXPECT_TRUE(input.keyDown(Key::R));
  EXPECT_TRUE(sdl.Handle(KeyEvent(SDL_KEYUP, SDLK_r), kPlain));
  Tick();
  EXPECT_TRUE(input.keyUp(Key::R));
  EXPECT_FALSE(input.keyHeld(Key::R));
}

class SdlLifecycleTest : public SdlInputTest {
 protected:
  void SetUp() override {
    engine::CreateObject("game").AddComponent<support::Recorder>(&events, "game");
    events.clear();
  }
};

TEST_F(SdlLifecycleTest, LosingFocusOrTheFrontPausesOnceAndComingBackResumesOnce) {
  sdl.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), kPlain);
  EXPECT_TRUE(engine.isPaused());
  EXPECT_FALSE(sdl.inBackground());  // a window behind another still draws
  sdl.Handle(AppEvent(SDL_APP_WILLENTERBACKGROUND), kPlain);
  EXPECT_TRUE(sdl.inBackground());
  sdl.Handle(AppEvent(SDL_APP_DIDENTERBACKGROUND), kPlain);
  // Focus coming back first does not resume an app still in the background.
  sdl.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), kPlain);
  EXPECT_TRUE(engine.isPaused());
  EXPECT_TRUE(sdl.Handle(AppEvent(SDL_APP_DIDENTERFOREGROUND), kPlain));
  EXPECT_FALSE(sdl.inBackground());
  EXPECT_FALSE(engine.isPaused());
  sdl.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), kPlain);
  EXPECT_EQ(events, (std::vector<std::string>{"game.Pause", "game.Resume"}));
}

TEST_F(SdlLifecycleTest, TheBackgroundAloneAlsoPausesAndComingBackResumes) {
  sdl.Handle(AppEvent(SDL_APP_WILLENTERBACKGROUND), kPlain);
  EXPECT_TRUE(sdl.inBackground());
  sdl.Handle(AppEvent(SDL_APP_DIDENTERFOREGROUND), kPlain);
  EXPECT_FALSE(sdl.inBackground());
  sdl.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), kPlain);
  sdl.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), kPlain);
  EXPECT_EQ(events,
            (std::vector<std::string>{"game.Pause", "game.Resume", "game.Pause", "game.Resume"}));
}

TEST_F(SdlLifecycleTest, ClosingTheWindowOrTheSystemEndingTheAppIsAQuitRequest) {
  for (Uint32 type : {Uint32{SDL_QUIT}, Uint32{SDL_APP_TERMINATING}}) {
    SdlInput fresh(engine);
    EXPECT_FALSE(fresh.quitRequested());
    fresh.Handle(AppEvent(type), kPlain);
    EXPECT_TRUE(fresh.quitRequested()) << type;
  }
  EXPECT_TRUE(events.empty());  // the loop tells the engine, once, when it ends
}

TEST_F(SdlLifecycleTest, AResizeIsReportedOnceAndAsksForAFrame) {
  EXPECT_FALSE(sdl.TakeResized());
  EXPECT_TRUE(sdl.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), kPlain));
  EXPECT_TRUE(sdl.TakeResized());
  EXPECT_FALSE(sdl.TakeResized());
  EXPECT_TRUE(sdl.Handle(WindowEvent(SDL_WINDOWEVENT_EXPOSED), kPlain));
  EXPECT_FALSE(sdl.TakeResized());
}

}  // namespace
