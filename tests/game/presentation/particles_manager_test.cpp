#include "game/presentation/particles_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "game/levels/effects_content.h"
#include "game/presentation/confetti.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"
#include "tests/support/must.h"

namespace {

// The game's own effects, as content sets them.
const EffectsStyle& Effects() {
  static const EffectsStyle effects = [] {
    std::vector<std::string> errors;
    auto read = ReadEffectsContent(TILETABLE_CONTENT_DIR, {}, errors);
    EXPECT_TRUE(read) << (errors.empty() ? "" : errors.front());
    return read.value_or(EffectsStyle{});
  }();
  return effects;
}

using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vector3;

using support::ExpectNear;

class ParticlesManagerTest : public support::EngineTest {
 protected:
  // An effect template: a still system that bursts at once and lives a second, turned and scaled so
  // that a spawn has something to restore.
  SceneObject& MakeEffect(const std::string& name) {
    SceneObject& root = engine::CreateTemplate(name);
    root.transform().SetPositionAndRotation({9, 9, 9}, engine::AngleAxis(30.0f, engine::vec3::up));
    root.transform().SetLocalScale({2, 2, 2});
    auto& system = root.AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    system.looping = false;
    system.duration = 1.0f;
    system.startLifetime = 1.0f;
    system.rateOverTime = 0.0f;
    system.startSpeed = 0.0f;
    system.shapeRadius = 0.0f;
    system.useAutoRandomSeed = false;
    system.bursts = {{0.0f, 3}};
    return root;
  }

  static ParticlesManager::ParticlePool Pool(std::string name, SceneObject& prefab, int size) {
    ParticlesManager::ParticlePool pool;
    pool.name = std::move(name);
    pool.particlePrefab = prefab;
    pool.poolSize = size;
    return pool;
  }

  // The resource the manager is made from on first use.
  void MakeResource(std::vector<ParticlesManager::ParticlePool> pools) {
    SceneObject& root = engine::CreateTemplate("ParticlesManager");
    root.AddComponent<ParticlesManager>().pools = std::move(pools);
  }

  // Slot i of a single pool is the manager's i-th child, as set up.
  static ParticleSystem& Slot(ParticlesManager& manager, std::size_t i) {
    return support::Must(
        manager.transform().GetChild(i).sceneObject().GetComponent<ParticleSystem>());
  }
};

TEST_F(ParticlesManagerTest, SpawnsGoRoundThePoolSlotBySlot) {
  MakeResource({Pool("Blast", MakeEffect("Fx"), 3)});
  ParticlesManager& manager = *ParticlesManager::Instance();
  ASSERT_EQ(manager.transform().childCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(Slot(manager, i).isPlaying());
    EXPECT_EQ(Slot(manager, i).particleCount(), 0);
  }

  const std::vector<Vector3> where{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  const std::vector<std::size_t> slots{0, 1, 2, 0, 1};
  for (std::size_t n = 0; n < where.size(); ++n) {
    ParticleSystem* played = manager.SpawnParticle("Blast", where[n]);
    ASSERT_EQ(played, &Slot(manager, slots[n])) << "spawn " << n;
    EXPECT_TRUE(played->isPlaying());
    ExpectNear(played->transform().position(), where[n]);
    ExpectNear(played->transform().localScale(), {2, 2, 2});
    EXPECT_LT(
        engine::Angle(played->transform().rotation(), engine::AngleAxis(30.0f, engine::vec3::up)),
        1e-2f);
    EXPECT_EQ(played->transform().parent(), &manager.transform());
  }
  Tick();
  EXPECT_EQ(Slot(manager, 0).particleCount(), 3);  // played twice, but not restarted mid-play
  ExpectNear(Slot(manager, 0).particles()[0].position, {4, 0, 0});
}

TEST_F(ParticlesManagerTest, EachPoolCyclesOnItsOwnAndTheFirstOfANameServes) {
  MakeResource({Pool("A", MakeEffect("FxA"), 2), Pool("B", MakeEffect("FxB"), 2),
                Pool("A", MakeEffect("FxA2"), 2)});
  ParticlesManager& manager = *ParticlesManager::Instance();
  ParticleSystem* a0 = manager.SpawnParticle("A", {});
  ParticleSystem* b0 = manager.SpawnParticle("B", {});
  ParticleSystem* a1 = manager.SpawnParticle("A", {});
  ParticleSystem* b1 = manager.SpawnParticle("B", {});
  EXPECT_EQ(a0, &Slot(manager, 0));
  EXPECT_EQ(a1, &Slot(manager, 1));
  EXPECT_EQ(b0, &Slot(manager, 2));
  EXPECT_EQ(b1, &Slot(manager, 3));
  EXPECT_EQ(manager.SpawnParticle("A", {}), a0);
  EXPECT_EQ(a0->sceneObject().name(), "FxA");
}

TEST_F(ParticlesManagerTest, AnUnknownNameSpawnsNothingAndLogsAnError) {
  MakeResource({Pool("Blast", MakeEffect("Fx"), 2)});
  ParticlesManager& manager = *ParticlesManager::Instance();
  EXPECT_EQ(manager.SpawnParticle("blast", {}), nullptr);  // names match case and all
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Particle Sytem with blast not found."), 1u);
  EXPECT_EQ(manager.SpawnParticle("Blast", {}), &Slot(manager, 0));  // the pool did not move on
}

TEST_F(ParticlesManagerTest, ADestroyedSystemIsReplacedInItsSlotAsItComes) {
  MakeResource({Pool("Blast", MakeEffect("Fx"), 2)});
  ParticlesManager& manager = *ParticlesManager::Instance();
  ParticleSystem& first = Slot(manager, 0);
  ParticleSystem& second = Slot(manager, 1);
  engine::Destroy(first.sceneObject());
  Tick();

  ParticleSystem* replacement = manager.SpawnParticle("Blast", {0, 1, 0});
  ASSERT_NE(replacement, nullptr);
  EXPECT_NE(replacement, &second);
  EXPECT_EQ(replacement->transform().parent(), nullptr);
  EXPECT_EQ(manager.transform().childCount(), 1u);
  EXPECT_TRUE(replacement->isPlaying());
  ExpectNear(replacement->transform().position(), {0, 1, 0});
  EXPECT_EQ(manager.SpawnParticle("Blast", {}), &second);
  EXPECT_EQ(manager.SpawnParticle("Blast", {}), replacement);  // kept in the slot
}

TEST_F(ParticlesManagerTest, TheInstanceIsMadeOnFirstUseAndKeptAcrossLoads) {
  RegisterParticlesTemplate(Effects());
  engine::RegisterScene(0, "Menu", [] {});
  engine::RegisterScene(1, "Level", [] { engine::CreateObject("LevelThing"); });
  engine.scenes().LoadNow(0);

  ParticlesManager* manager = ParticlesManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->sceneObject().isTemplate());
  EXPECT_EQ(ParticlesManager::Instance(), manager);
  ASSERT_EQ(manager->pools.size(), 1u);
  EXPECT_EQ(manager->pools[0].name, "ConfettiBlast");
  const std::size_t slots = manager->transform().childCount();
  EXPECT_GE(slots, 2u);
  EXPECT_LE(slots, 3u);

  engine.scenes().LoadAsync(1);
  Tick(2);
  ASSERT_NE(engine::FindObject("LevelThing"), nullptr);
  EXPECT_EQ(ParticlesManager::Instance(), manager);
  EXPECT_EQ(manager->transform().childCount(), slots);
  EXPECT_NE(manager->SpawnParticle("ConfettiBlast", {0, 5, -4}), nullptr);
}

TEST_F(ParticlesManagerTest, ADestroyedInstanceIsMadeAgainWithFreshPools) {
  MakeResource({Pool("Blast", MakeEffect("Fx"), 2)});
  ParticlesManager* first = ParticlesManager::Instance();
  first->SpawnParticle("Blast", {});
  engine::Destroy(first->sceneObject());
  Tick();
  ParticlesManager* second = ParticlesManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->sceneObject().alive());
  EXPECT_EQ(second->SpawnParticle("Blast", {}), &Slot(*second, 0));
}

TEST_F(ParticlesManagerTest, ASecondManagerDestroysItsOwnObject) {
  MakeResource({Pool("Blast", MakeEffect("Fx"), 3)});
  ParticlesManager* first = ParticlesManager::Instance();
  first->SpawnParticle("Blast", {});

  SceneObject& other = engine::CreateObject("AnotherManager");
  other.AddComponent<ParticlesManager>().pools = {Pool("Blast", MakeEffect("Fx2"), 1)};
  EXPECT_TRUE(other.destroyed());
  EXPECT_EQ(ParticlesManager::Instance(), first);
  EXPECT_EQ(first->SpawnParticle("Blast", {}), &Slot(*first, 1));  // its cycle went on
}

TEST_F(ParticlesManagerTest, TheConfettiBurstsFallsAndEnds) {
  RegisterParticlesTemplate(Effects());
  ParticleSystem* confetti =
      ParticlesManager::Instance()->SpawnParticle("ConfettiBlast", {0, 5, -4});
  ASSERT_NE(confetti, nullptr);
  EXPECT_FALSE(confetti->looping);
  ASSERT_EQ(confetti->transform().childCount(), 1u);
  ParticleSystem& sparkles =
      support::Must(confetti->transform().GetChild(0).sceneObject().GetComponent<ParticleSystem>());
  EXPECT_TRUE(sparkles.isPlaying());

  Tick();
  ASSERT_GT(confetti->particleCount(), 20);
  EXPECT_GT(sparkles.particleCount(), 0);
  int upward = 0;
  for (const engine::Particle& p : confetti->particles()) {
    EXPECT_LT(engine::Distance(p.position, {0, 5, -4}), 1.0f);
    if (p.velocity.y > 0.0f) ++upward;
  }
  EXPECT_EQ(upward, confetti->particleCount());
  const engine::Color firstColour = confetti->particles()[0].color;
  const float firstTurn = confetti->particles()[0].rotation;

  Tick(60);
  bool falling = false;
  bool colourful = false;
  for (const engine::Particle& p : confetti->particles()) {
    falling = falling || p.velocity.y < 0.0f;
    colourful = colourful || p.color.r != firstColour.r || p.color.g != firstColour.g;
  }
  EXPECT_TRUE(falling);
  EXPECT_TRUE(colourful);
  EXPECT_NE(confetti->particles()[0].rotation, firstTurn);

  Tick(60 * 3);
  EXPECT_FALSE(confetti->isPlaying());
  EXPECT_FALSE(sparkles.isPlaying());
  EXPECT_EQ(confetti->particleCount() + sparkles.particleCount(), 0);
}

// Out of a match the paper takes the fallback palette: every piece one of its colours.
TEST_F(ParticlesManagerTest, TheConfettiIsInThePalettesColours) {
  RegisterParticlesTemplate(Effects());
  ParticleSystem* confetti = ParticlesManager::Instance()->SpawnParticle("ConfettiBlast", {});
  ASSERT_NE(confetti, nullptr);
  Tick();
  const std::vector<engine::Color>& palette = Effects().fallback;
  ASSERT_FALSE(palette.empty());
  ASSERT_GT(confetti->particleCount(), 0);
  for (const engine::Particle& p : confetti->particles()) {
    EXPECT_NE(std::find(palette.begin(), palette.end(), p.color), palette.end());
  }
}

}  // namespace
