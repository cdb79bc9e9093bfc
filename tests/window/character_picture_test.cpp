// The characters as a player sees them: in the opening view, reaching in a match under way, and
// reacting to its end; and a close look at each face. The pictures are kept beside the tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/core/world.h"
#include "engine/gl/interface_drawing.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/character.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/must.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/screen_checks.h"
#include "tests/window/shared_window.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

engine::Pixels Draw(engine::Engine& engine, const char* file) {
  return window_test::DrawAndKeep(engine, window_test::kWidth, window_test::kHeight, file);
}

// The sprites drawn as pictures, as the app draws them (without, each is a flat rectangle).
std::unique_ptr<engine::InterfaceDrawing> SpriteTextures() {
  std::string error;
  auto drawing = engine::InterfaceDrawing::Create(*window_test::Shared().renderer,
                                                  TILETABLE_CONTENT_DIR, error);
  EXPECT_TRUE(drawing) << error;
  return drawing;
}

// The colour at a world point as drawn by the main camera; black where it is off the picture.
window_test::Rgb ColourAt(const engine::Pixels& pixels, engine::Vector3 world) {
  const engine::Vector3 at = window_test::MainCamera().WorldToScreenPoint(world);
  const bool seen = at.z > 0.0f && at.x >= 0.0f && at.y >= 0.0f &&
                    at.x < static_cast<float>(pixels.width) &&
                    at.y < static_cast<float>(pixels.height);
  return seen ? window_test::At(pixels, engine::Vector2(at.x, at.y)) : window_test::Rgb{};
}

engine::Vector3 HeadOf(const Character& c) {
  const engine::Transform* skull = c.transform().FindInHierarchy("Skull");
  return skull ? skull->position() : c.transform().position();
}

// The game from launch, without its interface, drawn with its sprites as pictures.
class CharacterPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetScreenSize(window_test::kWidth, window_test::kHeight);
    RegisterGameScenes(session.content(), {.interface = false});
    engine.scenes().LoadNow(kFirstScene);
  }

  HeadlessSession session{TILETABLE_CONTENT_DIR};
  engine::Engine& engine = session.engine();
  std::unique_ptr<engine::InterfaceDrawing> drawing = SpriteTextures();
};

TEST_F(CharacterPicture, TheCharactersShowInTheOpeningViewAndAtTheirFaces) {
  for (int i = 0; i < 240; ++i) engine.Tick(1.0 / 60.0);
  const engine::Pixels opening = Draw(engine, "characters_opening.png");
  EXPECT_TRUE(window_test::ShowsAPicture(opening));

  // Face to face with each, the game's camera held still in front of them.
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  engine::SceneObject& rig = support::Must(engine::FindObject("CameraRig"));
  support::Must(rig.GetComponent<CameraController>()).SetEnabled(false);
  for (const Character* c : {match.maleCharacter.get(), match.femaleCharacter.get()}) {
    ASSERT_NE(c, nullptr);
    const engine::Vector3 head = HeadOf(*c);
    const engine::Vector3 front = c->transform().forward();
    rig.transform().SetPosition(head + front * 5.0f + engine::Vector3{1.5f, 0.6f, 0.0f} * 1.0f);
    rig.transform().LookAt(head - engine::Vector3{0.0f, 0.8f, 0.0f});
    engine.Tick(1.0 / 60.0);
    const bool boy = c == match.maleCharacter.get();
    const engine::Pixels face = Draw(engine, boy ? "character_boy.png" : "character_girl.png");
    // Skin shows between the eyes and the mouth: warm, red over blue.
    const auto skin = ColourAt(face, head + front * 0.5f - engine::Vector3{0.0f, 0.12f, 0.0f});
    EXPECT_GT(skin.r, 60) << window_test::Describe(skin);
    EXPECT_GT(skin.r, skin.b + 25) << window_test::Describe(skin);
  }
}

TEST(CharacterReachPicture, AReachAcrossTheTableAndTheReactionsAtTheEnd) {
  HeadlessSession session(TILETABLE_CONTENT_DIR);
  engine::Engine& engine = session.engine();
  const auto drawing = SpriteTextures();
  engine.SetScreenSize(window_test::kWidth, window_test::kHeight);
  HeadlessGame game(session.content(), 3, PlayerGender::Male, 5);
  MatchBot bot;
  int reaches = 0;
  for (int i = 0; i < 60 * 600 && !game.over(); ++i) {
    bot.Act();
    game.Tick();
    const BoardManager* match = BoardManager::Instance.get();
    if (!match || reaches >= 2) continue;
    for (const engine::Rig* r : {match->maleRig.get(), match->femaleRig.get()}) {
      if (r && r->weight() >= 1.0f) {
        ++reaches;
        // The first at the centre tile, the second at the tile a column pushed out.
        Draw(engine, reaches == 1 ? "characters_reach.png" : "characters_reach_out.png");
        for (int k = 0; k < 10; ++k) game.Tick();
        break;
      }
    }
  }
  ASSERT_TRUE(game.over());
  for (int i = 0; i < 40; ++i) game.Tick();
  Draw(engine, "characters_reaction.png");
}

}  // namespace

namespace {

// Each reaction at its liveliest moment, close up: what the clip's keys make of the figure.
TEST_F(CharacterPicture, EveryReactionAtItsMiddle) {
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60.0);
  const BoardManager& match = support::Must(BoardManager::Instance.get());
  engine::SceneObject& rig = support::Must(engine::FindObject("CameraRig"));
  support::Must(rig.GetComponent<CameraController>()).SetEnabled(false);
  const Character& girl = support::Must(match.femaleCharacter.get());
  const engine::Vector3 head = HeadOf(girl);
  rig.transform().SetPosition(head + girl.transform().forward() * 7.0f +
                              engine::Vector3{2.0f, 0.5f, 0.0f});
  rig.transform().LookAt(head - engine::Vector3{0.0f, 1.2f, 0.0f});
  for (const char* name :
       {"happy0", "happy1", "happy2", "happy3", "angry0", "angry1", "angry2", "angry3"}) {
    engine::Animator& animator = support::Must(girl.anim.get());
    animator.SetTrigger(name);
    const float length = support::Must(session.content().motion().Find(name)).length;
    for (int i = 0; i < static_cast<int>(length * 30.0f); ++i) engine.Tick(1.0 / 60.0);
    EXPECT_TRUE(window_test::ShowsAPicture(
        Draw(engine, (std::string("reaction_") + name + ".png").c_str())));
    for (int i = 0; i < 120; ++i) engine.Tick(1.0 / 60.0);
  }
}

}  // namespace
