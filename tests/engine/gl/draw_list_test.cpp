/*
 * Builds the draw list of small hand-placed scenes and checks what comes out of it, with no
 * drawing involved. A test adds meshes, sprites or particle systems to the world, calls the
 * fixture's Build, then reads two lists that belong together: batches, which say what state a draw
 * needs, and instances, which hold the matrices. A batch's first and count pick out its run of
 * instances. The camera stays at the origin looking along +z unless a test turns it, so an
 * instance's z is also its depth and serves to tell which object it came from.
 */
#include "engine/gl/draw_list.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/gl/shape_meshes.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect_near.h"

namespace {

using engine::MeshRenderer;
using engine::MeshShape;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vector3;
using engine::gl::Batch;
using engine::gl::DrawList;
using engine::gl::MeshIndex;
using engine::gl::Program;

// Each sprite has a texture of its own, numbered in the order the test made them.
class NumberedTextures : public engine::SpriteTextures {
 public:
  explicit NumberedTextures(std::vector<const Sprite*> sprites) : sprites_(std::move(sprites)) {}
  engine::SpriteTexture Find(const Sprite& sprite) override {
    // Sprites are matched by address, so a copy of a listed sprite would not be found.
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
      if (sprites_[i] == &sprite) {
        // Numbers start at 1: `first` gets texture 1 and `second` texture 2, which is what the
        // tests look for in a batch's key. The uv rectangle is the same for both, and its uneven
        // values make it recognisable in an instance.
        return {static_cast<std::uint32_t>(i + 1), {0.25f, 0.0f, 0.5f, 1.0f}};
      }
    }
    return {};
  }

 private:
  std::vector<const Sprite*> sprites_;
};

// Holds the scene's camera, two sprites and one DrawList that a test may build several times.
class DrawListTest : public support::EngineTest {
 protected:
  DrawListTest() {
    engine::SceneObject& eye = engine::CreateObject("eye");
    camera = &eye.AddComponent<engine::Camera>();  // at the origin, looking along +z
  }

  // The renderer is returned by reference so a test can go on changing it; whatever is set before
  // Build counts. An alpha below 1 makes the mesh a blended draw.
  MeshRenderer& Mesh(MeshShape shape, Vector3 at, float alpha = 1.0f) {
    engine::SceneObject& o = engine::CreateObject("mesh");
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.color.a = alpha;
    return r;
  }

  // `at` is a place in the world even under a parent, since SetPosition comes after the parenting.
  SpriteRenderer& Picture(const Sprite& sprite, Vector3 at, engine::Transform* parent = nullptr) {
    engine::SceneObject& o = engine::CreateObject("sprite", parent);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = &sprite;
    return r;
  }

  // Refills the same list each time, so storage from an earlier build can be used again; the
  // allocation test depends on that.
  void Build() { list.Build(engine::RenderWorld::Of(engine), *camera, 1080, 1920, &textures); }

  // Column 3 of the model matrix is its translation.
  static float ZOf(const engine::gl::Instance& instance) { return instance.model[3].z; }

  Sprite first{"first", engine::FileImage{"first.png"}, 2.0f};
  // With no third argument, unlike `first`, whose 2.0f makes it twice as wide as high.
  Sprite second{"second", engine::FileImage{"second.png"}};
  // Keeps the addresses of the two sprites above, so they have to live as long as it does.
  NumberedTextures textures{{&first, &second}};
  engine::Camera* camera = nullptr;
  DrawList list;
};

// Each object here is left out for a different reason and stands at its own depth, so the single z
// of 5 proves which one was kept.
TEST_F(DrawListTest, OnlyWhatIsOnInTheCamerasLayersAndOutsideTheInterfaceIsDrawn) {
  Mesh(MeshShape::Box, {0, 0, 5});
  Mesh(MeshShape::Box, {0, 0, 6}).sceneObject().SetLayer(3);
  // Clears bit 3 alone, so layer 3 is hidden and the other layers stay visible.
  camera->cullingMask = ~(engine::LayerMask{1} << 3);
  Mesh(MeshShape::Box, {0, 0, 7}).SetEnabled(false);
  Mesh(MeshShape::Box, {0, 0, 8}).sceneObject().SetActive(false);
  Picture(first, {0, 0, 9}).sprite = nullptr;
  engine::SceneObject& canvas = engine::CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& sparkle = engine::CreateObject("sparkle", &canvas.transform());
  // The sprite is a grandchild of the canvas, so the check has to look past the direct parent.
  Picture(first, {0, 0, 10}, &sparkle.transform());
  // A system that has emitted nothing must not leave an empty batch or a stray instance.
  engine::CreateObject("fx").AddComponent<engine::ParticleSystem>().playOnAwake = false;

  Build();
  ASSERT_EQ(list.instances().size(), 1u);
  EXPECT_EQ(ZOf(list.instances()[0]), 5.0f);
}

TEST_F(DrawListTest, OpaqueDrawsAreBatchedByShapeAndMirroredOnesApart) {
  Mesh(MeshShape::Box, {0, 0, 5});
  Mesh(MeshShape::Sphere, {1, 0, 5});
  Mesh(MeshShape::Box, {2, 0, 5});
  Mesh(MeshShape::Sphere, {3, 0, 5});
  Mesh(MeshShape::Box, {4, 0, 5});
  // A negative scale on one axis turns the triangles' winding round, so this box can't share a
  // draw with the others, which need the opposite side culled.
  Mesh(MeshShape::Box, {5, 0, 5}).transform().SetLocalScale({-1.0f, 1.0f, 1.0f});

  Build();
  const auto batches = list.batches();
  // Boxes at x 0, 2 and 4 make the first batch, the mirrored box at 5 the second, and the spheres
  // at 1 and 3 the third, although they were listed alternately.
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].key.mesh, MeshIndex(MeshShape::Box));
  EXPECT_EQ(batches[0].count, 3u);
  EXPECT_FALSE(batches[0].key.mirrored);
  EXPECT_EQ(batches[1].key.mesh, MeshIndex(MeshShape::Box));
  EXPECT_EQ(batches[1].count, 1u);
  EXPECT_TRUE(batches[1].key.mirrored);
  EXPECT_EQ(batches[2].key.mesh, MeshIndex(MeshShape::Sphere));
  EXPECT_EQ(batches[2].count, 2u);
  for (const Batch& b : batches) {
    EXPECT_EQ(b.key.program, Program::Lit);
    EXPECT_FALSE(b.key.blended);
  }
  // Within a batch, in the order listed.
  EXPECT_EQ(list.instances()[0].model[3].x, 0.0f);
  EXPECT_EQ(list.instances()[1].model[3].x, 2.0f);
  EXPECT_EQ(list.instances()[2].model[3].x, 4.0f);
}

TEST_F(DrawListTest, BlendedDrawsComeAfterTheOpaqueOnesFarthestFirst) {
  // Listed near to far, so only sorting puts them right.
  Picture(first, {0, 0, 2});
  Mesh(MeshShape::Box, {0, 0, 20});  // opaque, and farther than all
  // Half transparent, so it is sorted among the sprites while still using the Lit program.
  Mesh(MeshShape::Box, {0, 0, 3}, 0.5f);
  Picture(first, {0, 0, 5});
  Picture(first, {0, 0, 6});
  Picture(second, {0, 0, 8});

  Build();
  std::vector<float> order;
  for (const auto& instance : list.instances()) order.push_back(ZOf(instance));
  EXPECT_EQ(order, (std::vector<float>{20, 8, 6, 5, 3, 2}));
  // Neighbours with the same state share a draw: the two sprites of `first` at 6 and 5.
  const auto batches = list.batches();
  // The box at 20, `second` at 8, `first` at 6 and 5 together, the see-through box at 3, and
  // `first` at 2. The last sprite has the same state as the pair but can't join it, because the
  // box between them must be drawn in between.
  ASSERT_EQ(batches.size(), 5u);
  EXPECT_FALSE(batches[0].key.blended);
  EXPECT_EQ(batches[1].key.texture, 2u);
  EXPECT_EQ(batches[2].key.texture, 1u);
  EXPECT_EQ(batches[2].count, 2u);
  EXPECT_EQ(batches[3].key.program, Program::Lit);
  EXPECT_TRUE(batches[3].key.blended);
  EXPECT_EQ(batches[4].key.texture, 1u);
  for (std::size_t i = 1; i < batches.size(); ++i) EXPECT_TRUE(batches[i].key.blended);
}

TEST_F(DrawListTest, ATopSpriteLiesOnTheFlatOfTheTopFaceAtItsOwnAspect) {
  MeshRenderer& tile = Mesh(MeshShape::RoundedBox, {1, 0, 5});
  tile.transform().SetLocalScale({1.0f, 0.2f, 1.0f});
  // The rounding takes 0.03 off both sides, 1 - 2 * 0.03 = 0.94, and the sprite's aspect of 2 then
  // gives a depth of 0.47.
  tile.roundness = 0.15f;   // 0.03 of the 0.2 thickness: the flat is 0.94 across
  tile.topSprite = &first;  // twice as wide as high

  Build();
  const auto batches = list.batches();
  ASSERT_EQ(batches.size(), 2u);
  const Batch& decal = batches[1];
  EXPECT_EQ(decal.key.program, Program::Sprite);
  EXPECT_EQ(decal.key.mesh, engine::gl::kSpriteQuadMesh);
  EXPECT_TRUE(decal.key.decal);
  EXPECT_EQ(decal.key.texture, 1u);
  // The quad reaches from -0.5 to 0.5 in its own x and y and faces its own -z. Below, a corner
  // goes through the matrix with w = 1 to include the translation, and the facing direction with w
  // = 0 to leave it out.
  const engine::gl::Instance& on = list.instances()[decal.first];
  EXPECT_EQ(on.a, engine::Vector4(0.25f, 0.0f, 0.5f, 1.0f));  // the texture's uv rectangle
  // The sprite's top right corner: 0.94 wide, 0.47 deep, on the top face, its top towards +z.
  support::ExpectNear(Vector3(on.model * glm::vec4(0.5f, 0.5f, 0.0f, 1.0f)),
                      {1.0f + 0.47f, 0.1f, 5.0f + 0.235f}, 1e-5f);
  // It faces up.
  support::ExpectNear(glm::normalize(Vector3(on.model * glm::vec4(0.0f, 0.0f, -1.0f, 0.0f))),
                      engine::vec3::up, 1e-5f);
}

TEST_F(DrawListTest, AParticleSystemIsOneDrawOfQuadsFacingTheCamera) {
  // Turned on two axes, so quads that merely lined up with the world would fail.
  camera->transform().SetRotation(engine::Euler(30.0f, 20.0f, 0.0f));
  engine::SceneObject& fx = engine::CreateObject("fx");
  fx.transform().SetPosition({0, 0, 10});
  auto& system = fx.AddComponent<engine::ParticleSystem>();
  system.playOnAwake = false;
  // Without a steady rate, the burst alone decides the count of exactly 20.
  system.rateOverTime = 0.0f;
  system.bursts = {{0.0f, 20}};
  system.startSize = 0.4f;
  system.startRotation = {0.0f, 180.0f};
  system.Simulate(0.1f);
  // Added after the system, yet expected in batch 0 because opaque draws come first.
  Mesh(MeshShape::Box, {0, 0, 5});
  ASSERT_EQ(system.particleCount(), 20);

  Build();
  const auto batches = list.batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1].count, 20u);
  EXPECT_EQ(batches[1].key.mesh, engine::gl::kSpriteQuadMesh);
  const Vector3 forward = camera->transform().forward();
  for (std::uint32_t i = 0; i < batches[1].count; ++i) {
    const glm::mat4& m = list.instances()[batches[1].first + i].model;
    // Columns 0 and 1 are the quad's across and upward edges. Their dot products with the view
    // direction are zero when the quad faces the camera, and a particle's spin from startRotation
    // keeps them in that plane.
    EXPECT_NEAR(glm::length(Vector3(m[0])), 0.4f, 1e-5f);
    EXPECT_NEAR(glm::dot(Vector3(m[0]), forward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(Vector3(m[1]), forward), 0.0f, 1e-5f);
  }
}

// A round shape takes the coarse mesh only where its curves are too small on the screen for the
// fine one to show: 1920 pixels high with a 60 degree view, a unit at depth 1 is 1663 pixels.
TEST_F(DrawListTest, RoundShapesSmallOnTheScreenTakeTheCoarseMesh) {
  // Size on the screen is 1663 * size / depth. A 0.1 ball at 20 spans about 8 pixels, a whole unit
  // at 5 about 333. The tile's corner radius is 0.15 * 0.3 = 0.045, so about 4 pixels at depth 20
  // but 37 at depth 2: the curve decides, not the size of the whole tile.
  const struct {
    const char* what;
    MeshShape shape;
    Vector3 scale;
    float depth;
    bool coarse;
  } cases[] = {
      {"a ball near by", MeshShape::Sphere, {1, 1, 1}, 5.0f, false},
      {"a small ball far off", MeshShape::Sphere, {0.1f, 0.1f, 0.1f}, 20.0f, true},
      {"a tile's corners far off", MeshShape::RoundedBox, {1, 0.3f, 1.6f}, 20.0f, true},
      {"a tile's corners close up", MeshShape::RoundedBox, {1, 0.3f, 1.6f}, 2.0f, false},
      {"a thin rod far off", MeshShape::Cylinder, {0.2f, 1, 0.2f}, 50.0f, true},
      {"a limb at arm's length", MeshShape::Capsule, {0.3f, 1, 0.3f}, 3.0f, false},
      {"a box has one mesh", MeshShape::Box, {0.1f, 0.1f, 0.1f}, 50.0f, false},
  };
  for (const auto& c : cases) {
    MeshRenderer& r = Mesh(c.shape, {0, 0, c.depth});
    r.roundness = 0.15f;
    r.transform().SetLocalScale(c.scale);
    Build();
    ASSERT_EQ(list.batches().size(), 1u) << c.what;
    const int fine = MeshIndex(c.shape);
    EXPECT_EQ(list.batches()[0].key.mesh, c.coarse ? engine::gl::CoarseMesh(fine) : fine) << c.what;
    // The next case builds the same world again, and a mesh left on would show up in its batches.
    r.sceneObject().SetActive(false);
  }
}

// Paper that turns over is drawn turned: its quads lean out of the camera's plane, each by its
// own tumble, while keeping their width across.
TEST_F(DrawListTest, TumblingQuadsAreDrawnTurnedOver) {
  engine::SceneObject& fx = engine::CreateObject("fx");
  fx.transform().SetPosition({0, 0, 10});
  auto& system = fx.AddComponent<engine::ParticleSystem>();
  system.playOnAwake = false;
  system.bursts = {{0.0f, 20}};
  system.startSize = 0.4f;
  system.tumbleSpeed = {90.0f, 360.0f};
  system.Simulate(0.1f);
  Build();
  ASSERT_EQ(list.batches().size(), 1u);
  const engine::gl::Batch& batch = list.batches()[0];
  int leaning = 0;
  for (std::uint32_t i = 0; i < batch.count; ++i) {
    const glm::mat4& m = list.instances()[batch.first + i].model;
    // Tumbling turns a quad about its across edge, so that edge stays in the camera's plane and
    // only the upward one leans out. The camera isn't turned here, so the world's forward is the
    // view direction.
    EXPECT_NEAR(glm::dot(Vector3(m[0]), engine::vec3::forward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(Vector3(m[1])), 0.4f, 1e-4f);
    // 0.05 on an edge of 0.4 is a lean of about 7 degrees; a tenth of a second at 90 to 360
    // degrees a second turns 9 to 36. The absolute value counts leaning either way.
    leaning += std::abs(glm::dot(Vector3(m[1]), engine::vec3::forward)) > 0.05f ? 1 : 0;
  }
  EXPECT_GT(leaning, 10);
}

TEST_F(DrawListTest, RoundParticlesAreDrawnWithTheCoarseMesh) {
  engine::SceneObject& fx = engine::CreateObject("fx");
  fx.transform().SetPosition({0, 0, 3});
  auto& system = fx.AddComponent<engine::ParticleSystem>();
  system.playOnAwake = false;
  system.renderShape = MeshShape::Sphere;
  system.bursts = {{0.0f, 5}};
  system.Simulate(0.1f);
  Build();
  ASSERT_EQ(list.batches().size(), 1u);
  // One batch for all the particles, with the sphere's own index mapped to its coarse mesh.
  EXPECT_EQ(list.batches()[0].key.mesh, engine::gl::CoarseMesh(MeshIndex(MeshShape::Sphere)));
}

TEST_F(DrawListTest, ASteadyFrameAllocatesNothing) {
  // A mix that reaches many paths at once: two shapes, every third mesh see-through, every fifth
  // given a top sprite, and sprites with alternating textures.
  for (int i = 0; i < 30; ++i) {
    Mesh(i % 2 ? MeshShape::Box : MeshShape::Capsule, {0, 0, 5.0f + static_cast<float>(i)},
         i % 3 ? 1.0f : 0.5f)
        .topSprite = i % 5 ? nullptr : &first;
    Picture(i % 2 ? first : second, {1, 0, 3.0f + static_cast<float>(i)});
  }
  auto& system = engine::CreateObject("fx").AddComponent<engine::ParticleSystem>();
  system.bursts = {{0.0f, 50}};
  system.Simulate(0.1f);
  // The first builds may grow the list's storage; with the scene unchanged, the counted one must
  // manage with what is already there.
  Build();
  Build();
  const std::uint64_t before = support::AllocationCount();
  Build();
  EXPECT_EQ(support::AllocationCount(), before);
}

TEST_F(DrawListTest, APlacementThatIsNotANumberStillSortsSafely) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int i = 0; i < 60; ++i) {
    // Every third sprite gets NaN. Comparisons with NaN are false, so ordering by plain depth
    // would break the strict weak ordering std::sort requires, and its behaviour would be
    // undefined.
    const float z = i % 3 ? static_cast<float>(60 - i) : nan;
    Picture(i % 2 ? first : second, {0.0f, 0.0f, z});
  }
  Build();
  // Sprites without a usable depth are still listed, not dropped.
  EXPECT_EQ(list.instances().size(), 60u);
  // The numbers come farthest first, whatever lies between them.
  float last = std::numeric_limits<float>::infinity();
  for (const auto& instance : list.instances()) {
    const float z = ZOf(instance);
    // Skipped because a comparison with NaN would fail the check and, once stored in `last`, every
    // later one.
    if (std::isnan(z)) continue;
    EXPECT_LE(z, last);
    last = z;
  }
}

}  // namespace
