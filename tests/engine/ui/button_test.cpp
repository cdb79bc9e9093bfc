/*
 * Drives buttons with queued pointer events and checks clicks, state tints, the press scale and
 * what happens when a button is locked, switched off or has a listener that throws. Press, Move
 * and Release only queue an event; the next Tick hands it to the interface, which changes the
 * button and raises onClick. Calls on the button itself, such as SetInteractable and SetActive,
 * show their effect at once, so tests check those without a Tick.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/input/input.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::Color;
using engine::Image;
using engine::Vector2;
using engine::Vector3;

// Button A at 0..200 with an icon inside it, button B at 400..600, and open screen elsewhere.
class ButtonTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    ui_test::RectTransform& canvas = MakeCanvas();
    a = &MakeButton(canvas, "A", {{0, 0}, {200, 200}});
    // The icon's rectangle is relative to A, whose corner is at 0,0, so the same numbers hold on
    // the canvas.
    icon = &Box(RectOf(*a), "icon", {{20, 20}, {80, 80}});
    b = &MakeButton(canvas, "B", {{400, 0}, {600, 200}});
    a->onClick.AddListener([this] { ++clicksA; });
    b->onClick.AddListener([this] { ++clicksB; });
  }
  Image& ImageOf(Button& button) { return support::Must(button.GetComponent<Image>()); }
  static void ExpectScale(const Vector3& s, float expected) {
    EXPECT_NEAR(s.x, expected, 1e-5f);
    EXPECT_NEAR(s.y, expected, 1e-5f);
  }

  // This point is on A but beside the icon, which ends at 80; kOnIcon is inside both, so there the
  // icon is the image on top.
  static constexpr Vector2 kOnA{150, 150};
  static constexpr Vector2 kOnIcon{50, 50};
  static constexpr Vector2 kOnB{500, 100};
  static constexpr Vector2 kOff{900, 900};
  Button* a = nullptr;
  Button* b = nullptr;
  Image* icon = nullptr;
  int clicksA = 0;
  int clicksB = 0;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseOnTheSameInteractableButton) {
  enum class Do {
    PressA,
    PressIcon,
    PressOff,
    ReleaseA,
    ReleaseB,
    ReleaseOff,
    MoveOff,
    MoveA,
    Lock,
    Unlock
  };
  struct Case {
    const char* name;
    // One inner list per frame, and clicksA needs an entry for each, since both are read with the
    // same index. An empty list is a frame with no input.
    std::vector<std::vector<Do>> frames;
    std::vector<int> clicksA;  // after each frame; B is never clicked
  };
  const std::vector<Case> cases = {
      {"a tap within a frame", {{Do::PressA, Do::ReleaseA}}, {1}},
      {"held, then released on it", {{Do::PressA}, {}, {Do::ReleaseA}}, {0, 0, 1}},
      {"released elsewhere", {{Do::PressA}, {Do::ReleaseOff}}, {0, 0}},
      {"pressed elsewhere", {{Do::PressOff}, {Do::ReleaseA}}, {0, 0}},
      {"dragged off and back",
       {{Do::PressA}, {Do::MoveOff}, {Do::MoveA}, {Do::ReleaseA}},
       {0, 0, 0, 1}},
      {"pressed on the icon inside it", {{Do::PressIcon}, {Do::ReleaseA}}, {0, 1}},
      {"released on the other button", {{Do::PressA}, {Do::ReleaseB}}, {0, 0}},
      {"not interactable at the press",
       {{Do::Lock, Do::PressA}, {Do::Unlock, Do::ReleaseA}},
       {0, 0}},
      {"not interactable at the release", {{Do::PressA}, {Do::Lock, Do::ReleaseA}}, {0, 0}},
      {"interactable again by the release",
       {{Do::PressA}, {Do::Lock}, {Do::Unlock, Do::ReleaseA}},
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicksA = clicksB = 0;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      // Lock and Unlock act here, while pointer events wait for the Tick below. What counts is
      // therefore whether A is interactable when the frame starts, wherever Lock stands in the
      // list.
      for (Do d : c.frames[f]) {
        switch (d) {
          case Do::PressA:
            Press(kOnA);
            break;
          case Do::PressIcon:
            Press(kOnIcon);
            break;
          case Do::PressOff:
            Press(kOff);
            break;
          case Do::ReleaseA:
            Release(kOnA);
            break;
          case Do::ReleaseB:
            Release(kOnB);
            break;
          case Do::ReleaseOff:
            Release(kOff);
            break;
          case Do::MoveOff:
            Move(kOff);
            break;
          case Do::MoveA:
            Move(kOnA);
            break;
          case Do::Lock:
            a->SetInteractable(false);
            break;
          case Do::Unlock:
            a->SetInteractable(true);
            break;
        }
      }
      Tick();
      EXPECT_EQ(clicksA, c.clicksA[f]) << "frame " << f;
    }
    EXPECT_EQ(clicksB, 0);
    // Each case ends with a release, which has to clear the pressed button even when it gave no
    // click.
    EXPECT_EQ(engine::InterfaceEvents().pressedButton(), nullptr);
    // One case ends with A locked, and all cases share the same button.
    a->SetInteractable(true);
    Tick(10);  // the press tweens end
  }
}

TEST_F(ButtonTest, EachStateTintsTheImageOverItsOwnColour) {
  Image& image = ImageOf(*a);
  const Color own{1.0f, 0.5f, 0.25f, 0.8f};
  image.color = own;
  a->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
  EXPECT_EQ(a->state(), Button::State::Normal);
  EXPECT_EQ(image.tint, a->normalColor);

  // Two presses in a row give the pressed tint, not its square, and never touch the colour.
  for (int press = 0; press < 2; ++press) {
    Press(kOnA);
    Tick();  // the look changes in the frame of the press
    EXPECT_EQ(a->state(), Button::State::Pressed);
    EXPECT_EQ(image.tint, a->pressedColor);
    // The tint multiplies the colour channel by channel: 1 * 0.5, 0.5 * 0.5, 0.25 * 0.5, and alpha
    // 0.8 * 1.
    EXPECT_EQ(image.drawnColor(), (Color{0.5f, 0.25f, 0.125f, 0.8f}));
    Release(kOnA);
    Tick();
    EXPECT_EQ(image.tint, a->normalColor);
    EXPECT_EQ(image.color, own);
  }

  // Dragged off it while held, it looks released.
  Press(kOnA);
  Move(kOff);
  Tick();
  EXPECT_EQ(a->state(), Button::State::Normal);
  // Ends the gesture, so the checks on locking start with nothing held.
  Release(kOff);
  Tick();

  // Disabled at once, without waiting for a frame, and a press does not change it.
  a->SetInteractable(false);
  EXPECT_EQ(a->state(), Button::State::Disabled);
  EXPECT_EQ(image.tint, a->disabledColor);
  Press(kOnA);
  Tick();
  EXPECT_EQ(image.tint, a->disabledColor);
  Release(kOnA);
  Tick();
  a->SetInteractable(true);
  EXPECT_EQ(image.tint, a->normalColor);
  EXPECT_EQ(image.color, own);
}

TEST_F(ButtonTest, AFadeDuringAPressIsKept) {
  Image& image = ImageOf(*a);
  Press(kOnA);
  Tick();
  engine::FadeAlpha(image, 0.0f, 0.1f);
  // The fade takes 0.1 s, six frames, so it is over before the release.
  Tick(10);
  Release(kOnA);
  Tick();
  // The fade writes the colour and the press writes the tint, so the release resets the tint
  // without bringing the old alpha back.
  EXPECT_EQ(image.color.a, 0.0f);
  EXPECT_EQ(image.tint, a->normalColor);
}

TEST_F(ButtonTest, TheTargetGraphicTakesTheTint) {
  a->targetGraphic = *icon;
  Press(kOnA);
  Tick();
  EXPECT_EQ(icon->tint, a->pressedColor);
  EXPECT_EQ(ImageOf(*a).tint, a->normalColor);
}

TEST_F(ButtonTest, APressShrinksItAndTheReleaseBringsItBack) {
  // Starting from 2 instead of 1 shows that the press scales relative to the button's own size: 2
  // * 0.95 = 1.9.
  a->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  Press(kOnA);
  Tick();
  // Already smaller in the frame of the press.
  EXPECT_LT(a->transform().localScale().x, 2.0f);
  Tick(5);  // 0.08 s is five frames; one more of slack
  ExpectScale(a->transform().localScale(), 1.9f);
  Release(kOnA);
  Tick();
  EXPECT_GT(a->transform().localScale().x, 1.9f);
  // A press on the way back shrinks from the scale the first press began at.
  Press(kOnA);
  Tick(6);
  // Shrinking from the half-returned scale, somewhere between 1.9 and 2, would end below 1.9, and
  // repeated taps would make the button smaller and smaller.
  ExpectScale(a->transform().localScale(), 1.9f);
  Release(kOnA);
  Tick(6);
  ExpectScale(a->transform().localScale(), 2.0f);
}

TEST_F(ButtonTest, ThePressTweenIsRegisteredOnTheButtonsObject) {
  Press(kOnA);
  Tick();
  // Kill with true finishes the tween, so the scale jumps to its end value after a single frame.
  // The count of 1 shows the press runs just one tween under this object.
  EXPECT_EQ(engine::Tweens().Kill(a->sceneObject(), true), 1);
  ExpectScale(a->transform().localScale(), 0.95f);
}

TEST_F(ButtonTest, SwitchedOffMidPressItComesBackAtRestAndUnpressed) {
  Press(kOnA);
  Tick(2);
  a->sceneObject().SetActive(false);
  // No Tick since the switch-off, so switching off itself has to restore the scale; the tween gets
  // no more frames to do it.
  ExpectScale(a->transform().localScale(), 1.0f);
  a->sceneObject().SetActive(true);
  EXPECT_EQ(a->state(), Button::State::Normal);
  Release(kOnA);
  Tick();
  // The press was forgotten when the button went off, so a release over it later is not a click.
  EXPECT_EQ(clicksA, 0);
  // A click that closes its own panel leaves the button at rest for the next time it opens.
  a->onClick.AddListener([this] { a->sceneObject().SetActive(false); });
  Press(kOnA);
  // Lets the button shrink fully first, so the return to 1 after a single frame cannot come from
  // the release tween.
  Tick(6);
  Release(kOnA);
  Tick();
  EXPECT_EQ(clicksA, 1);
  ExpectScale(a->transform().localScale(), 1.0f);
}

TEST_F(ButtonTest, AThrowingListenerIsLoggedAndThePressStillTaken) {
  // Drops the counting listener from SetUp, leaving only the one that throws.
  a->onClick.RemoveAllListeners();
  a->onClick.AddListener([] { throw std::runtime_error("boom"); });
  engine::Click(Input(), kOnA);
  // Queued before the same Tick, so B's click is handled after A's listener has thrown.
  engine::Click(Input(), kOnB);
  Tick();
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "click listener of Button on 'A': boom"), 1u);
  // The events after it in the frame were still handled.
  EXPECT_EQ(clicksB, 1);
  // Both presses landed on buttons, so the game must see neither of them, even though one click
  // failed.
  EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
  EXPECT_FALSE(engine::Input::GetMouseButtonUp(0));
}

}  // namespace
