// A contact shadow keeps to its surface under a carrier that moves, turns or rises, and puts
// back what anything else changed on it, though a still carrier's shadow is not placed again.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenes/scene_shading.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Vector3;
using support::ExpectNear;

class ContactShadowTest : public support::EngineTest {
 protected:
  ContactShadowTest() {
    table.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto& shade = engine::CreateObject("shadow", &carrier.transform());
    spot = &shade.AddComponent<engine::SpriteRenderer>();
    shadow = &shade.AddComponent<ContactShadow>();
    shadow->Set({.spot = *spot, .surfaceHeight = 0.0f, .restHeight = 1.0f, .fadeHeight = 2.0f});
    carrier.transform().SetLocalPosition({1.0f, 0.5f, 2.0f});  // 1 up, on the surface
    Tick();
  }

  // The shadow lies flat, face up, a hair over the surface under the carrier.
  void ExpectUnder(Vector3 carrierAt) {
    const engine::Transform& t = shadow->transform();
    ExpectNear(t.position(), Vector3{carrierAt.x, 0.004f, carrierAt.z}, 1e-4f);
    ExpectNear(t.rotation() * Vector3{0.0f, 0.0f, -1.0f}, Vector3{0.0f, 1.0f, 0.0f}, 1e-4f);
  }

  engine::SceneObject& table = engine::CreateObject("table");
  engine::SceneObject& carrier = engine::CreateObject("carrier", &table.transform());
  engine::SpriteRenderer* spot = nullptr;
  ContactShadow* shadow = nullptr;
};

TEST_F(ContactShadowTest, FollowsACarrierThatMovesOrTurnsAndFadesAsItRises) {
  ExpectUnder({1.0f, 1.0f, 2.0f});
  EXPECT_FLOAT_EQ(spot->color.a, 1.0f);
  carrier.transform().SetLocalRotation(engine::AngleAxis(180.0f, {1, 0, 0}));  // a flip
  Tick();
  ExpectUnder({1.0f, 1.0f, 2.0f});
  table.transform().SetLocalPosition({-3.0f, 1.5f, 0.0f});  // the carrier rises 1 with it
  Tick();
  ExpectUnder({-2.0f, 2.0f, 2.0f});
  EXPECT_FLOAT_EQ(spot->color.a, 0.25f);
}

TEST_F(ContactShadowTest, AStillCarriersShadowIsNotPlacedAgain) {
  const std::uint64_t placed = shadow->transform().localMark();
  Tick(3);
  EXPECT_EQ(shadow->transform().localMark(), placed);
  carrier.transform().SetLocalPosition({2.0f, 0.5f, 2.0f});
  Tick();
  EXPECT_NE(shadow->transform().localMark(), placed);
}

TEST_F(ContactShadowTest, PutsBackWhatAnythingElseChangedUnderAStillCarrier) {
  shadow->transform().SetLocalPosition({5.0f, 5.0f, 5.0f});
  spot->color.a = 0.5f;
  Tick();
  ExpectUnder({1.0f, 1.0f, 2.0f});
  EXPECT_FLOAT_EQ(spot->color.a, 1.0f);
  ContactShadow::Settings settings = shadow->settings();
  settings.alpha = 0.5f;
  shadow->Set(settings);
  Tick();
  EXPECT_FLOAT_EQ(spot->color.a, 0.5f);
  settings.surfaceHeight = 0.25f;
  shadow->Set(settings);
  Tick();
  EXPECT_NEAR(shadow->transform().position().y, 0.254f, 1e-5f);
}

// A still carrier's shadow sleeps; whatever it depends on wakes it in time for that frame.
TEST_F(ContactShadowTest, ASleepingShadowWakesToAMoveAboveItOrANewSetting) {
  Tick(2);
  ASSERT_TRUE(shadow->asleep());
  table.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});  // two parents up: the carrier rises 1
  EXPECT_FALSE(shadow->asleep());
  Tick();
  ExpectUnder({1.0f, 2.0f, 2.0f});
  EXPECT_FLOAT_EQ(spot->color.a, 0.25f);
  Tick(2);
  ASSERT_TRUE(shadow->asleep());
  ContactShadow::Settings settings = shadow->settings();
  settings.restHeight = 2.0f;
  shadow->Set(settings);
  Tick();
  EXPECT_FLOAT_EQ(spot->color.a, 1.0f);
  Tick(2);
  ASSERT_TRUE(shadow->asleep());
  spot->color.a = 0.5f;  // not seen asleep, put back at the carrier's next move
  carrier.transform().SetLocalRotation(engine::AngleAxis(30.0f, {0, 1, 0}));
  Tick();
  EXPECT_FLOAT_EQ(spot->color.a, 1.0f);
}

}  // namespace
