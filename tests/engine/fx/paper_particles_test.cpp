// What makes particles fall like paper: a palette, air drag, a sideways sway and turning over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "tests/engine/fx/still_system.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;
using support::ExpectNear;

class PaperParticlesTest : public support::EngineTest {
 protected:
  // Long-lived, so paper can settle to its falling speed.
  ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure) {
    return fx_test::MakeStillSystem(
        [&](ParticleSystem& s) {
          s.startLifetime = 20.0f;
          configure(s);
        },
        nullptr, "Paper");
  }
};

TEST_F(PaperParticlesTest, EachParticleTakesAColourOfThePaletteAndTheyAllShow) {
  const std::vector<engine::Color> palette = {
      {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
  ParticleSystem& system = Make([&](ParticleSystem& s) {
    s.startColors = palette;
    // Ignored with a palette: a blend between these would be none of the palette's colours.
    s.randomStartColor = true;
    s.startColor = {0.5f, 0.5f, 0.5f, 1.0f};
    s.startColorMax = {0.6f, 0.6f, 0.6f, 1.0f};
    s.bursts = {{0.0f, 60}};
  });
  system.Simulate(0.1f);
  std::set<int> seen;
  for (const engine::Particle& p : system.particles()) {
    const auto it = std::find(palette.begin(), palette.end(), p.color);
    ASSERT_NE(it, palette.end()) << p.color.r << " " << p.color.g << " " << p.color.b;
    seen.insert(static_cast<int>(it - palette.begin()));
  }
  EXPECT_EQ(seen.size(), palette.size());
}

TEST_F(PaperParticlesTest, DragSlowsAThrowAndSettlesTheFallAtASteadySpeed) {
  // Thrown up at 10 with gravity and a drag of 2 a second: it settles falling at g / 2, whether
  // stepped in frames or all at once.
  for (bool fixedSteps : {true, false}) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
      s.startSpeed = 10.0f;
      s.shapeAngle = 0.0f;
      s.gravityModifier = 1.0f;
      s.drag = 2.0f;
      s.bursts = {{0.0f, 1}};
    });
    system.transform().SetRotation(engine::AngleAxis(-90.0f, engine::vec3::right));
    system.Simulate(0.5f, true, true, fixedSteps);
    const float keep = std::exp(-1.0f);
    const float terminal = -9.81f / 2.0f;
    const float v = terminal + (10.0f - terminal) * keep;
    const float y = terminal * 0.5f + (10.0f - terminal) * (1.0f - keep) / 2.0f;
    ASSERT_EQ(system.particleCount(), 1);
    ExpectNear(system.particles()[0].velocity, {0.0f, v, 0.0f}, 1e-3f);
    ExpectNear(system.particles()[0].position, {0.0f, y, 0.0f}, 1e-3f);
    system.Simulate(10.0f, true, false);
    EXPECT_NEAR(system.particles()[0].velocity.y, terminal, 1e-3f);
  }
}

TEST_F(PaperParticlesTest, FlutterSwaysSidewaysWithinItsAmplitudeAndNeverUpOrDown) {
  ParticleSystem& system = Make([](ParticleSystem& s) {
    s.flutterAmplitude = 0.5f;
    s.flutterFrequency = 1.5f;
    s.bursts = {{0.0f, 20}};
  });
  system.Simulate(1.0f / 60.0f);
  float widest = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    system.Simulate(1.0f / 60.0f, true, false);
    for (const engine::Particle& p : system.particles()) {
      EXPECT_EQ(p.position.y, 0.0f);
      // The sway swings A sin(phase) along a line turning at half its pace: a loop within 4/3 A
      // of its middle, so never more than 8/3 A from where it began.
      const float away = std::hypot(p.position.x, p.position.z);
      EXPECT_LE(away, 8.0f / 3.0f * 0.5f + 1e-3f);
      widest = std::max(widest, away);
    }
  }
  EXPECT_GT(widest, 0.5f) << "nothing swayed";
}

TEST_F(PaperParticlesTest, TumbleTurnsTheQuadOverSoItShowsEdgeOnThenItsBack) {
  engine::Particle p;
  p.size = 2.0f;
  const Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  struct Case {
    float tumble;
    Vector3 upward, normal;
  };
  for (const Case& c : {Case{0.0f, {0, 2, 0}, {0, 0, 1}}, Case{90.0f, {0, 0, 2}, {0, -1, 0}},
                        Case{180.0f, {0, -2, 0}, {0, 0, -1}}}) {
    SCOPED_TRACE(c.tumble);
    p.tumble = c.tumble;
    const engine::ParticleAxes axes = engine::QuadAxes(p, right, up, forward);
    ExpectNear(axes.across, {2, 0, 0}, 1e-5f);
    ExpectNear(axes.upward, c.upward, 1e-5f);
    ExpectNear(axes.normal, c.normal, 1e-5f);
  }
  // Turned a quarter clockwise as seen, the quad's across points down the screen.
  p.tumble = 0.0f;
  p.rotation = 90.0f;
  ExpectNear(engine::QuadAxes(p, right, up, forward).across, {0, -2, 0}, 1e-5f);
}

TEST_F(PaperParticlesTest, EachParticleTumblesAtItsOwnSpeedWithinTheRange) {
  ParticleSystem& system = Make([](ParticleSystem& s) {
    s.tumbleSpeed = {200.0f, 400.0f};
    s.bursts = {{0.0f, 30}};
  });
  system.Simulate(1.0f / 60.0f);
  std::vector<float> before;
  for (const engine::Particle& p : system.particles()) before.push_back(p.tumble);
  system.Simulate(0.5f, true, false);
  std::set<float> speeds;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const float turned = system.particles()[i].tumble - before[i];
    EXPECT_GE(turned, 100.0f - 1e-3f);
    EXPECT_LE(turned, 200.0f + 1e-3f);
    speeds.insert(turned);
  }
  EXPECT_GT(speeds.size(), 20u) << "every particle tumbled alike";
}

}  // namespace
