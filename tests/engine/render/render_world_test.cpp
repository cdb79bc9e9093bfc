#include "engine/render/render_world.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Camera;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::RenderWorld;
using engine::SpriteRenderer;

class RenderWorldTest : public support::EngineTest {
 protected:
  RenderWorld& world() { return RenderWorld::Of(engine); }

  template <class T>
  static std::vector<T*> Listed(std::span<T* const> list) {
    return {list.begin(), list.end()};
  }
};

TEST_F(RenderWorldTest, EachKindIsListedWhileItIsOnInTheOrderItCameOn) {
  engine::SceneObject& a = engine::CreateObject("a");
  engine::SceneObject& b = engine::CreateObject("b");
  auto& meshB = b.AddComponent<MeshRenderer>();
  auto& meshA = a.AddComponent<MeshRenderer>();
  auto& camera = a.AddComponent<Camera>();
  auto& sprite = a.AddComponent<SpriteRenderer>();
  auto& system = a.AddComponent<ParticleSystem>();
  EXPECT_EQ(Listed(world().meshRenderers()), (std::vector<MeshRenderer*>{&meshB, &meshA}));
  EXPECT_EQ(Listed(world().cameras()), std::vector<Camera*>{&camera});
  EXPECT_EQ(Listed(world().spriteRenderers()), std::vector<SpriteRenderer*>{&sprite});
  EXPECT_EQ(Listed(world().particleSystems()), std::vector<ParticleSystem*>{&system});

  // Off and on again goes to the back; the others keep their order.
  meshB.SetEnabled(false);
  EXPECT_EQ(Listed(world().meshRenderers()), std::vector<MeshRenderer*>{&meshA});
  meshB.SetEnabled(true);
  EXPECT_EQ(Listed(world().meshRenderers()), (std::vector<MeshRenderer*>{&meshA, &meshB}));

  a.SetActive(false);
  EXPECT_EQ(Listed(world().meshRenderers()), std::vector<MeshRenderer*>{&meshB});
  EXPECT_TRUE(world().cameras().empty());
  EXPECT_TRUE(world().spriteRenderers().empty());
  EXPECT_TRUE(world().particleSystems().empty());
}

TEST_F(RenderWorldTest, ADestroyedObjectLeavesAtOnceAndATemplateNeverJoins) {
  engine::SceneObject& model = engine::CreateTemplate("Model");
  engine::CreateObject("part", &model.transform()).AddComponent<MeshRenderer>();
  EXPECT_TRUE(world().meshRenderers().empty());

  engine::SceneObject& copy = engine::Instantiate(model);
  ASSERT_EQ(world().meshRenderers().size(), 1u);
  engine::Destroy(copy);
  EXPECT_TRUE(world().meshRenderers().empty());  // before the frame frees it
  Tick();
  EXPECT_TRUE(world().meshRenderers().empty());
}

}  // namespace
