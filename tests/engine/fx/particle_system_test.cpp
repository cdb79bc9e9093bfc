#include "engine/fx/particle_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "tests/engine/fx/still_system.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vector3;
using Stop = engine::ParticleSystemStopBehavior;

using support::ExpectNear;

class ParticleSystemTest : public support::EngineTest {
 protected:
  // A still, one-shot system that emits nothing unless told; `configure` runs before it wakes.
  ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure = {},
                       engine::Transform* parent = nullptr) {
    return fx_test::MakeStillSystem(configure, parent);
  }
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountWhenThePlayingTimeReachesThem) {
  ParticleSystem& system = Make([](ParticleSystem& s) { s.bursts = {{0.0f, 5}, {0.5f, 7}}; });
  EXPECT_FALSE(system.isPlaying());
  system.Play();
  Tick();  // covers [0, 1/60)
  EXPECT_EQ(system.particleCount(), 5);
  Tick(25);  // 0.43 s
  EXPECT_EQ(system.particleCount(), 5);
  Tick(10);  // 0.6 s
  EXPECT_EQ(system.particleCount(), 12);
  Tick(60);
  EXPECT_EQ(system.particleCount(), 12);  // once per cycle
}

TEST_F(ParticleSystemTest, ALoopingSystemFiresItsBurstsAgainEachCycle) {
  ParticleSystem& system = Make([](ParticleSystem& s) {
    s.looping = true;
    s.duration = 0.5f;
    s.bursts = {{0.1f, 2}};
  });
  system.Simulate(1.2f);  // bursts at 0.1, 0.6 and 1.1
  EXPECT_EQ(system.particleCount(), 6);
  EXPECT_NEAR(system.time(), 0.2f, 1e-4f);
}

TEST_F(ParticleSystemTest, RateEmitsAboutRateTimesTime) {
  struct Case {
    float rate;
    float seconds;
    int expected;
  };
  for (const Case& c : {Case{50.0f, 2.0f, 100}, Case{10.0f, 0.55f, 5}, Case{0.0f, 1.0f, 0}}) {
    ParticleSystem& system = Make([&](ParticleSystem& s) { s.rateOverTime = c.rate; });
    system.Simulate(c.seconds);
    EXPECT_NEAR(system.particleCount(), c.expected, 1) << c.rate << " for " << c.seconds;
  }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetimeAndTheSystemThenStops) {
  ParticleSystem& system = Make([](ParticleSystem& s) {
    s.duration = 0.5f;
    s.startLifetime = 1.0f;
    s.bursts = {{0.0f, 4}};
  });
  system.Play();
  Tick(54);  // 0.9 s
  EXPECT_EQ(system.particleCount(), 4);
  EXPECT_TRUE(system.isPlaying());
  EXPECT_FALSE(system.isEmitting());  // the cycle ended at 0.5 s
  Tick(12);                           // 1.1 s
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.isPlaying());
}

TEST_F(ParticleSystemTest, GravityBendsThePathFromTheEmissionDirection) {
  // Facing +x, thrown at 4 units/s with twice the gravity: after 0.5 s it has gone 2 along x
  // and fallen 0.5 * 19.62 * 0.25 = 2.4525, now falling at 9.81.
  for (bool fixedSteps : {true, false}) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
      s.startSpeed = 4.0f;
      s.shapeAngle = 0.0f;
      s.gravityModifier = 2.0f;
      s.bursts = {{0.0f, 1}};
    });
    system.transform().SetPositionAndRotation({1, 2, 3},
                                              engine::AngleAxis(90.0f, engine::vec3::up));
    system.Simulate(0.5f, true, true, fixedSteps);
    ASSERT_EQ(system.particleCount(), 1);
    const engine::Particle& p = system.particles()[0];
    ExpectNear(p.position, {3.0f, -0.4525f, 3.0f});
    ExpectNear(p.velocity, {4.0f, -9.81f, 0.0f});
    EXPECT_NEAR(p.age, 0.5f, 1e-5f);
  }
}

TEST_F(ParticleSystemTest, WithoutSpeedAParticleFallsFromTheEmitter) {
  ParticleSystem& system = Make([](ParticleSystem& s) {
    s.gravityModifier = 1.0f;
    s.bursts = {{0.0f, 1}};
  });
  system.transform().SetPosition({0, 5, 0});
  system.Simulate(0.2f);
  ExpectNear(system.particles()[0].position, {0.0f, 5.0f - 0.1962f, 0.0f});
}

TEST_F(ParticleSystemTest, SimulateCutsTheTimeIntoFixedStepsAndThenPauses) {
  // A burst at 0.03 falls in the step [0.02, 0.04) and lives through it and the last 0.01: 0.03
  // old. In one step of 0.05 it is born at the start and is 0.05 old.
  struct Case {
    bool fixedSteps;
    float age;
  };
  for (const Case& c : {Case{true, 0.03f}, Case{false, 0.05f}}) {
    ParticleSystem& system = Make([](ParticleSystem& s) { s.bursts = {{0.03f, 1}}; });
    system.Simulate(0.05f, true, true, c.fixedSteps);
    ASSERT_EQ(system.particleCount(), 1);
    EXPECT_NEAR(system.particles()[0].age, c.age, 1e-5f) << c.fixedSteps;
    EXPECT_NEAR(system.time(), 0.05f, 1e-5f);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_TRUE(system.isPaused());

    Tick(10);  // paused: nothing moves
    EXPECT_NEAR(system.particles()[0].age, c.age, 1e-5f);
    system.Play();  // resumes where it was
    Tick(6);
    EXPECT_NEAR(system.particles()[0].age, c.age + 0.1f, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, SimulateWithoutRestartCarriesOnAndWithRestartBeginsAgain) {
  ParticleSystem& system = Make([](ParticleSystem& s) { s.bursts = {{0.0f, 2}, {0.3f, 3}}; });
  system.Simulate(0.2f);
  system.Simulate(0.2f, true, false);
  EXPECT_EQ(system.particleCount(), 5);
  EXPECT_NEAR(system.time(), 0.4f, 1e-5f);
  system.Simulate(0.2f, true, true);
  EXPECT_EQ(system.particleCount(), 2);
  EXPECT_NEAR(system.time(), 0.2f, 1e-5f);
}

TEST_F(ParticleSystemTest, StopEmittingLetsParticlesFinishAndStopEmittingAndClearRemovesThem) {
  struct Case {
    Stop behavior;
    int countAfterStop;
    bool playingAfterStop;
  };
  for (const Case& c :
       {Case{Stop::StopEmitting, 3, true}, Case{Stop::StopEmittingAndClear, 0, false}}) {
    // Without the stop, the loop would fire its burst again at 0.5 s.
    ParticleSystem& system = Make([](ParticleSystem& s) {
      s.looping = true;
      s.duration = 0.5f;
      s.startLifetime = 1.0f;
      s.bursts = {{0.0f, 3}};
    });
    system.Play();
    Tick(18);  // 0.3 s
    ASSERT_EQ(system.particleCount(), 3);
    system.Stop(true, c.behavior);
    EXPECT_FALSE(system.isEmitting());
    EXPECT_EQ(system.particleCount(), c.countAfterStop);
    EXPECT_EQ(system.isPlaying(), c.playingAfterStop);
    Tick(30);  // 0.8 s
    EXPECT_EQ(system.particleCount(), c.countAfterStop);
    Tick(30);  // 1.3 s: the first three have died
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());
  }
}

TEST_F(ParticleSystemTest, PlayAfterAStopStartsTheCycleAgain) {
  ParticleSystem& system = Make([](ParticleSystem& s) { s.bursts = {{0.0f, 3}}; });
  system.Play();
  Tick();
  system.Stop(true, Stop::StopEmitting);
  system.Play();
  Tick();
  EXPECT_EQ(system.particleCount(), 6);
  system.Play();  // already playing: no new cycle
  Tick();
  EXPECT_EQ(system.particleCount(), 6);
}

TEST_F(ParticleSystemTest, ClearEmptiesAndKeepsPlaying) {
  ParticleSystem& system = Make([](ParticleSystem& s) {
    s.looping = true;
    s.rateOverTime = 60.0f;
  });
  system.Play();
  Tick(30);
  ASSERT_GT(system.particleCount(), 0);
  system.Clear();
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_TRUE(system.isPlaying());
  Tick(30);
  EXPECT_NEAR(system.particleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, ChildSystemsFollowOnlyWithChildren) {
  auto burst = [](ParticleSystem& s) { s.bursts = {{0.0f, 2}}; };
  ParticleSystem& root = Make(burst);
  // A plain object between the root and the grandchild: descendants, not only children, count.
  SceneObject& middle = engine::CreateObject("Middle", &root.transform());
  ParticleSystem& child = Make(burst, &root.transform());
  ParticleSystem& grandchild = Make(burst, &middle.transform());
  const std::vector<ParticleSystem*> below{&child, &grandchild};
  auto expectBelow = [&](int count, bool playing, const char* step) {
    for (ParticleSystem* s : below) {
      EXPECT_EQ(s->particleCount(), count) << step;
      EXPECT_EQ(s->isPlaying(), playing) << step;
    }
  };

  root.Play(false);
  Tick();
  EXPECT_EQ(root.particleCount(), 2);
  expectBelow(0, false, "Play(false)");
  root.Play(true);
  Tick();
  expectBelow(2, true, "Play(true)");

  root.Clear(false);
  EXPECT_EQ(root.particleCount(), 0);
  expectBelow(2, true, "Clear(false)");
  root.Clear(true);
  expectBelow(0, true, "Clear(true)");

  root.Simulate(0.1f, false);
  expectBelow(0, true, "Simulate(false)");
  root.Simulate(0.1f, true);
  expectBelow(2, false, "Simulate(true)");  // paused there

  root.Stop(false, Stop::StopEmittingAndClear);
  EXPECT_EQ(root.particleCount(), 0);
  expectBelow(2, false, "Stop(false)");
  root.Stop(true, Stop::StopEmittingAndClear);
  expectBelow(0, false, "Stop(true)");
}

TEST_F(ParticleSystemTest, CapacityIsNeverExceeded) {
  ParticleSystem& system = Make([](ParticleSystem& s) {
    s.looping = true;
    s.maxParticles = 10;
    s.rateOverTime = 1000.0f;
    s.bursts = {{0.0f, 25}};
  });
  system.Simulate(0.02f);
  EXPECT_EQ(system.particleCount(), 10);
  system.Play();
  for (int i = 0; i < 30; ++i) {
    Tick();
    ASSERT_LE(system.particleCount(), 10);
  }
  EXPECT_EQ(system.particles().size(), 10u);
}

TEST_F(ParticleSystemTest, TheShapeBoundsWhereParticlesStartAndWhereTheyHead) {
  // Cone: within 0.5 of the axis on the emitter's plane, within 30 degrees of forward.
  // Sphere: within 0.5 of the centre, heading straight out.
  for (engine::EmitterShape shape : {engine::EmitterShape::Cone, engine::EmitterShape::Sphere}) {
    ParticleSystem& system = Make([&](ParticleSystem& s) {
      s.shape = shape;
      s.shapeAngle = 30.0f;
      s.shapeRadius = 0.5f;
      s.startSpeed = 1.0f;
      s.bursts = {{0.0f, 200}};
    });
    system.Simulate(1e-6f, true, true, false);  // born, barely moved
    ASSERT_EQ(system.particleCount(), 200);
    for (const engine::Particle& p : system.particles()) {
      EXPECT_LE(engine::Magnitude(p.position), 0.5f + 1e-4f);
      EXPECT_NEAR(engine::Magnitude(p.velocity), 1.0f, 1e-4f);
      if (shape == engine::EmitterShape::Cone) {
        EXPECT_NEAR(p.position.z, 0.0f, 1e-4f);
        EXPECT_LE(engine::Angle(p.velocity, engine::vec3::forward), 30.0f + 1e-3f);
      } else if (engine::Magnitude(p.position) > 1e-3f) {
        EXPECT_LE(engine::Angle(p.velocity, p.position), 0.1f);
      }
    }
  }
}

TEST_F(ParticleSystemTest, ColourChangesOverTheLifetime) {
  // A quarter of the way through a life of 1 s.
  struct Case {
    engine::ColorOverLifetime mode;
    engine::Color expected;
  };
  const engine::Color start{1.0f, 0.0f, 0.0f, 0.8f};
  const engine::Color end{0.0f, 1.0f, 0.0f, 0.0f};
  for (const Case& c : {Case{engine::ColorOverLifetime::Constant, start},
                        Case{engine::ColorOverLifetime::ToEndColor, {0.75f, 0.25f, 0.0f, 0.6f}},
                        Case{engine::ColorOverLifetime::FadeAlpha, {1.0f, 0.0f, 0.0f, 0.6f}}}) {
    ParticleSystem& system = Make([&](ParticleSystem& s) {
      s.startLifetime = 1.0f;
      s.startColor = start;
      s.endColor = end;
      s.colorOverLifetime = c.mode;
      s.bursts = {{0.0f, 1}};
    });
    system.Simulate(0.25f);
    const engine::Color got = system.particles()[0].color;
    EXPECT_NEAR(got.r, c.expected.r, 1e-4f);
    EXPECT_NEAR(got.g, c.expected.g, 1e-4f);
    EXPECT_NEAR(got.a, c.expected.a, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, TheSeedDecidesTheRandomDraws) {
  auto spray = [](std::uint32_t seed) {
    return [seed](ParticleSystem& s) {
      s.randomSeed = seed;
      s.startSpeed = {1.0f, 3.0f};
      s.startSize = {0.1f, 0.5f};
      s.shapeRadius = 1.0f;
      s.bursts = {{0.0f, 5}};
    };
  };
  ParticleSystem& a = Make(spray(7));
  ParticleSystem& b = Make(spray(7));
  ParticleSystem& c = Make(spray(8));
  for (ParticleSystem* s : {&a, &b, &c}) s->Simulate(0.1f);
  int differentFromC = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    ExpectNear(a.particles()[i].position, b.particles()[i].position, 0.0f);
    EXPECT_EQ(a.particles()[i].size, b.particles()[i].size);
    if (a.particles()[i].size != c.particles()[i].size) ++differentFromC;
  }
  EXPECT_EQ(differentFromC, 5);
  // A restart reseeds, so the same system replays the same spray.
  const Vector3 first = a.particles()[0].position;
  a.Simulate(0.1f);
  ExpectNear(a.particles()[0].position, first, 0.0f);
}

TEST_F(ParticleSystemTest, ASteadyFrameOfAPlayingSystemAllocatesNothing) {
  ParticleSystem& system = Make([](ParticleSystem& s) {
    s.looping = true;
    s.rateOverTime = 200.0f;
    s.startLifetime = 0.5f;
    s.startSpeed = 2.0f;
    s.gravityModifier = 1.0f;
    s.maxParticles = 500;
    s.bursts = {{0.2f, 20}};
  });
  engine::CreateObject("Child", &system.transform()).SetActive(true);
  system.Play();
  Tick(60);
  const std::uint64_t before = support::AllocationCount();
  Tick(120);
  EXPECT_EQ(support::AllocationCount() - before, 0u);
  EXPECT_GT(system.particleCount(), 50);
}

}  // namespace
