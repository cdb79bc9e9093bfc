#include "app/sdl_vibration.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "tests/support/engine_fixture.h"

namespace {

class SdlVibrationTest : public support::EngineTest {};

// A machine with no motor and no controller (a desktop, a CI box): asked to vibrate, the game
// gets nothing and hears nothing, and the device closes cleanly.
TEST_F(SdlVibrationTest, WithNothingToShakeAVibrationIsQuietlyNothing) {
  {
    SdlVibration vibration;
    engine.SetVibrationDevice(&vibration);
    engine::Application::Vibrate(0.5f, 40);
    vibration.Rumble(2.0f, -5);  // out of range: clamped, never an error
    engine.SetVibrationDevice(nullptr);
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
