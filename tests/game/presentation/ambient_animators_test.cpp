// The three decoration animators together, as a scene's templates carry them: copies that work on
// their own objects, and steady frames that allocate nothing.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/sprite_renderer.h"
#include "game/presentation/gif_player.h"
#include "game/presentation/rotator.h"
#include "game/presentation/wave_movement.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::SceneObject;
using engine::Sprite;

const Sprite kA{"a", engine::FileImage{"a.png"}};
const Sprite kB{"b", engine::FileImage{"b.png"}};

class AmbientAnimatorsTest : public support::EngineTest {
 protected:
  // A winner's glow: it bobs, its rays turn about their middle, and its sparkle, drawn by a
  // child, plays.
  SceneObject& MakeGlow() {
    SceneObject& glow = engine::CreateObject("Glow");
    glow.SetActive(false);
    SceneObject& sparkle = engine::CreateObject("Sparkle", &glow.transform());
    sparkle.transform().SetLocalPosition({1, 0, 0});
    auto& renderer = sparkle.AddComponent<engine::SpriteRenderer>();
    auto& wave = glow.AddComponent<WaveMovement>();
    wave.offsetVector = {0, 1, 0};
    auto& rotator = glow.AddComponent<Rotator>();
    rotator.rotationAxis = {0, 0, 1};
    rotator.rotateAroundBoundsCenter = true;
    auto& player = glow.AddComponent<GIFPlayer>();
    player.sprites = {&kA, &kB};
    player.playbackSpeed = 60.0f;
    player.sr = renderer;
    glow.SetActive(true);
    return glow;
  }
};

TEST_F(AmbientAnimatorsTest, ACopyAnimatesItsOwnObjects) {
  SceneObject& source = MakeGlow();
  Tick(3);
  SceneObject& copy = engine::Instantiate(source);
  auto* wave = copy.GetComponent<WaveMovement>();
  auto* player = copy.GetComponent<GIFPlayer>();
  ASSERT_NE(wave, nullptr);
  ASSERT_NE(copy.GetComponent<Rotator>(), nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(wave->_transform.get(), &copy.transform());
  auto* copiedRenderer =
      copy.transform().GetChild(0).sceneObject().GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(player->sr.get(), copiedRenderer);

  auto* sourceRenderer =
      source.transform().GetChild(0).sceneObject().GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(copiedRenderer->sprite, &kA);  // the copy starts from the first sprite
  // Both keep playing, each on its own renderer: the copy's start did not stop the source.
  Tick(4);
  EXPECT_NE(copiedRenderer->sprite, nullptr);
  int sourceChanges = 0;
  int copyChanges = 0;
  for (int i = 0; i < 6; ++i) {
    const Sprite* s = sourceRenderer->sprite;
    const Sprite* c = copiedRenderer->sprite;
    Tick();
    sourceChanges += sourceRenderer->sprite != s ? 1 : 0;
    copyChanges += copiedRenderer->sprite != c ? 1 : 0;
  }
  EXPECT_GE(sourceChanges, 5);
  EXPECT_GE(copyChanges, 5);

  // The copy bobs and turns itself, not the source.
  engine::Destroy(source);
  Tick(2);
  EXPECT_NE(copy.transform().localPosition().y, 0.0f);
  EXPECT_NE(copy.transform().localRotation(), engine::Identity());
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(AmbientAnimatorsTest, ASteadyFrameAllocatesNothing) {
  MakeGlow();
  SceneObject& spinner = engine::CreateObject("Spinner");
  spinner.AddComponent<Rotator>().rotationAxis = {1, 2, 3};
  Tick(10);  // past every first step
  const std::uint64_t before = support::AllocationCount();
  Tick(30);
  EXPECT_EQ(support::AllocationCount() - before, 0u);
}

}  // namespace
