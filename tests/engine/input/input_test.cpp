#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "tests/engine/math/math_test_helpers.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Input;
using engine::InputSystem;
using engine::Key;
using engine::Vector2;
using engine::math_test::VecNear;

class InputTest : public support::EngineTest {
 protected:
  InputSystem& input = engine.Module<InputSystem>();
};

enum class Ev { Press, Release };

struct State {
  bool down;
  bool up;
  bool held;
  friend bool operator==(const State&, const State&) = default;
};

std::string Str(const State& s) {
  return std::string("down ") + (s.down ? "1" : "0") + " up " + (s.up ? "1" : "0") + " held " +
         (s.held ? "1" : "0");
}

struct SequenceCase {
  const char* name;
  std::vector<std::vector<Ev>> frames;  // events queued before each frame
  std::vector<State> expected;          // what the game reads during that frame
};

const std::vector<SequenceCase>& Sequences() {
  static const std::vector<SequenceCase> cases = {
      {"press and release in one frame",
       {{Ev::Press, Ev::Release}, {}},
       {{true, true, false}, {false, false, false}}},
      {"held across frames",
       {{Ev::Press}, {}, {}, {Ev::Release}, {}},
       {{true, false, true},
        {false, false, true},
        {false, false, true},
        {false, true, false},
        {false, false, false}}},
      {"a repeated press while held is not a new press",
       {{Ev::Press}, {Ev::Press}, {Ev::Release}},
       {{true, false, true}, {false, false, true}, {false, true, false}}},
      {"a release without a press is ignored", {{Ev::Release}}, {{false, false, false}}},
      {"release and press again in one frame keeps it held",
       {{Ev::Press}, {Ev::Release, Ev::Press}, {}},
       {{true, false, true}, {true, true, true}, {false, false, true}}},
      {"two taps in one frame",
       {{Ev::Press, Ev::Release, Ev::Press, Ev::Release}},
       {{true, true, false}}},
  };
  return cases;
}

// The same press and release rules hold for pointer buttons and keys.
TEST_F(InputTest, PointerButtonsFollowTheFrameRules) {
  for (const SequenceCase& c : Sequences()) {
    SCOPED_TRACE(c.name);
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      for (Ev e : c.frames[f]) {
        if (e == Ev::Press) {
          input.PushPointerDown({100.0f, 200.0f});
        } else {
          input.PushPointerUp({100.0f, 200.0f});
        }
      }
      Tick();
      const State seen{Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                       Input::GetMouseButton(0)};
      EXPECT_EQ(seen, c.expected[f]) << "frame " << f << ": " << Str(seen);
    }
    // Leave nothing held for the next case.
    input.PushPointerUp({0.0f, 0.0f});
    Tick();
  }
}

TEST_F(InputTest, KeysFollowTheFrameRules) {
  for (const SequenceCase& c : Sequences()) {
    SCOPED_TRACE(c.name);
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      for (Ev e : c.frames[f]) {
        if (e == Ev::Press) {
          input.PushKeyDown(Key::Space);
        } else {
          input.PushKeyUp(Key::Space);
        }
      }
      Tick();
      const State seen{Input::GetKeyDown(Key::Space), Input::GetKeyUp(Key::Space),
                       Input::GetKey(Key::Space)};
      EXPECT_EQ(seen, c.expected[f]) << "frame " << f << ": " << Str(seen);
    }
    input.PushKeyUp(Key::Space);
    Tick();
  }
}

TEST_F(InputTest, ButtonsAndKeysAreTrackedApart) {
  input.PushPointerDown({1.0f, 1.0f}, 1);
  input.PushKeyDown(Key::A);
  input.PushKeyDown(Key::Digit7);
  input.PushKeyDown(Key::Escape);
  Tick();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(2));
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
  EXPECT_TRUE(Input::GetKeyDown(Key::Digit7));
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::B));
  EXPECT_FALSE(Input::GetKey(Key::Digit6));
  EXPECT_FALSE(Input::GetKey(Key::Return));
  EXPECT_FALSE(Input::GetKey(Key::Right));
  input.PushKeyUp(Key::A);
  Tick();
  EXPECT_TRUE(Input::GetKeyUp(Key::A));
  EXPECT_TRUE(Input::GetKey(Key::Digit7));
  EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, ButtonsOutsideTheRangeAreRefusedAndReadFalse) {
  for (int button : {-1, engine::kPointerButtonCount, 99}) {
    SCOPED_TRACE(button);
    input.PushPointerDown({5.0f, 5.0f}, button);
    EXPECT_EQ(input.pendingCount(), 0u);
    Tick();
    EXPECT_FALSE(Input::GetMouseButtonDown(button));
    EXPECT_FALSE(Input::GetMouseButton(button));
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "pointer button"), 3u);
}

TEST_F(InputTest, AnEventPushedDuringAFrameCountsInTheNext) {
  std::vector<bool> seenDown;
  auto& probe = engine::CreateObject("probe").AddComponent<support::Recorder>(&events, "probe");
  probe.onUpdate = [&] {
    seenDown.push_back(Input::GetMouseButtonDown(0));
    if (seenDown.size() == 1) {
      input.PushPointerDown({10.0f, 10.0f});
      // Not yet visible: this frame's state was taken at its start.
      EXPECT_FALSE(Input::GetMouseButtonDown(0));
    }
  };
  Tick(3);
  EXPECT_EQ(seenDown, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, PositionIsTheLastPointerEventsAndStaysBetweenEvents) {
  EXPECT_TRUE(VecNear(Input::mousePosition(), {0.0f, 0.0f}));
  input.PushPointerMove({10.0f, 20.0f});
  input.PushPointerDown({30.0f, 40.0f});
  input.PushKeyDown(Key::Left);                                // keys do not move the pointer
  EXPECT_TRUE(VecNear(Input::mousePosition(), {0.0f, 0.0f}));  // queued, not yet stepped
  Tick();
  EXPECT_TRUE(VecNear(Input::mousePosition(), {30.0f, 40.0f}));
  Tick();
  EXPECT_TRUE(VecNear(Input::mousePosition(), {30.0f, 40.0f}));
  input.PushPointerMove({50.0f, 60.0f});  // a drag while held
  Tick();
  EXPECT_TRUE(VecNear(Input::mousePosition(), {50.0f, 60.0f}));
  EXPECT_TRUE(Input::GetMouseButton(0));
  input.PushPointerMove({55.0f, 65.0f});
  input.PushPointerUp({70.0f, 1900.0f});
  Tick();
  EXPECT_TRUE(VecNear(Input::mousePosition(), {70.0f, 1900.0f}));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ATakenPressTakesItsOwnReleaseAndNoOther) {
  using Kind = InputSystem::PointerEvent::Kind;
  // Two taps and a move in one frame; the interface takes the first press.
  engine::Click(input, {10.0f, 10.0f});
  input.PushPointerMove({20.0f, 20.0f});
  engine::Click(input, {30.0f, 30.0f});
  Tick();
  const auto seen = input.pointerEvents();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2].kind, Kind::Move);
  EXPECT_TRUE(VecNear(seen[3].at, {30.0f, 30.0f}));
  input.TakePointerEvent(0);
  input.TakePointerEvent(2);   // a move: nothing to take
  input.TakePointerEvent(99);  // out of range
  std::vector<bool> taken;
  for (const InputSystem::PointerEvent& e : input.pointerEvents()) taken.push_back(e.taken);
  EXPECT_EQ(taken, (std::vector<bool>{true, true, false, false, false}));
  // The second tap is still the game's.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  input.TakePointerEvent(3);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // The next frame starts afresh.
  Tick();
  EXPECT_TRUE(input.pointerEvents().empty());
}

TEST_F(InputTest, ClickIsATapInTheNextFrame) {
  engine::Click(input, {540.0f, 300.0f});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  Tick();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(VecNear(Input::mousePosition(), {540.0f, 300.0f}));
}

TEST_F(InputTest, ASteadyStreamOfEventsAllocatesNothing) {
  // More events a frame than the queue starts with, so that reuse is tested and not only the
  // first reservation.
  auto frame = [&](int i) {
    const float x = static_cast<float>(i);
    for (int n = 0; n < 40; ++n) {
      input.PushPointerMove({x, x});
      engine::Click(input, {x, 2.0f * x});
    }
    input.PushKeyDown(Key::Up);
    input.PushKeyUp(Key::Up);
    Tick();
    return Input::GetMouseButtonDown(0) && Input::GetKeyDown(Key::Up);
  };
  for (int i = 0; i < 3; ++i) frame(i);
  const std::uint64_t before = support::AllocationCount();
  int seen = 0;
  for (int i = 0; i < 100; ++i) seen += frame(i) ? 1 : 0;
  EXPECT_EQ(support::AllocationCount() - before, 0u);
  EXPECT_EQ(seen, 100);
}

}  // namespace
