#include "game/presentation/gif_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::SceneObject;
using engine::Sprite;

const Sprite kA{"a", engine::FileImage{"a.png"}};
const Sprite kB{"b", engine::FileImage{"b.png"}};
const Sprite kC{"c", engine::FileImage{"c.png"}};
const Sprite kBefore{"before", engine::FileImage{"before.png"}};

class GIFPlayerTest : public support::EngineTest {
 protected:
  // Built inactive and switched on, as a scene does, so the player starts with its settings.
  GIFPlayer& MakePlayer(float speed, std::vector<const Sprite*> frames = {&kA, &kB, &kC},
                        bool withRenderer = true) {
    SceneObject& object = engine::CreateObject("Sparkle");
    object.SetActive(false);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = &kBefore;
    auto& player = object.AddComponent<GIFPlayer>();
    player.playbackSpeed = speed;
    player.sprites = std::move(frames);
    if (withRenderer) player.sr = renderer;
    object.SetActive(true);
    return player;
  }

  // The index among the player's sprites of the one shown; -1 for any other.
  static int Shown(const GIFPlayer& player) {
    const auto& s = player.sprites;
    const auto found = std::find(s.begin(), s.end(), player.sr->sprite);
    return found == s.end() ? -1 : static_cast<int>(found - s.begin());
  }

  // What is shown after each of `frames` ticks.
  std::vector<int> Play(const GIFPlayer& player, int frames) {
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
      Tick();
      shown.push_back(Shown(player));
    }
    return shown;
  }
};

TEST_F(GIFPlayerTest, LoopsThroughItsSpritesAtMostOneAFrame) {
  Tick();  // a clock already running, as in a scene
  GIFPlayer& player = MakePlayer(30.0f);
  EXPECT_EQ(Shown(player), 0);
  const std::vector<int> shown = Play(player, 60);
  // Never the second sprite on the first frame.
  EXPECT_EQ(shown[0], 0);
  int changes = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    if (shown[i] == shown[i - 1]) continue;
    ++changes;
    EXPECT_EQ(shown[i], (shown[i - 1] + 1) % 3) << "frame " << i + 1;
  }
  // 30 a second at 60 frames a second: every other frame, give or take one.
  EXPECT_NEAR(changes, 30, 1);
  EXPECT_EQ(player.currSpriteIdx, shown.back());
}

TEST_F(GIFPlayerTest, AboveTheFrameRateItShowsOneSpriteAFrame) {
  GIFPlayer& player = MakePlayer(1000.0f);
  const std::vector<int> shown = Play(player, 7);
  // The first frame only gathers time; after it, one step a frame and never more.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(GIFPlayerTest, ASpeedOfZeroHoldsTheFirstSprite) {
  GIFPlayer& player = MakePlayer(0.0f);
  for (int shown : Play(player, 120)) EXPECT_EQ(shown, 0);
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(GIFPlayerTest, EnablingAgainRestartsFromTheFirstSpriteAtTheSameRate) {
  GIFPlayer& player = MakePlayer(30.0f);
  Tick(5);
  ASSERT_NE(Shown(player), 0);
  player.SetEnabled(false);
  Tick(3);
  player.SetEnabled(true);
  EXPECT_EQ(Shown(player), 0);
  EXPECT_EQ(player.currSpriteIdx, 0);
  // One loop, not the old one still going beside the new: about 30 changes a second.
  const std::vector<int> shown = Play(player, 60);
  int changes = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) changes += shown[i] != shown[i - 1] ? 1 : 0;
  EXPECT_NEAR(changes, 30, 1);
}

TEST_F(GIFPlayerTest, StopsWhenDeactivatedAndRestartsWhenActivated) {
  GIFPlayer& player = MakePlayer(30.0f);
  Tick(5);
  player.sceneObject().SetActive(false);
  const int held = Shown(player);
  Tick(10);
  EXPECT_EQ(Shown(player), held);
  player.sceneObject().SetActive(true);
  EXPECT_EQ(Shown(player), 0);
  const std::vector<int> shown = Play(player, 4);
  EXPECT_EQ(shown.front(), 0);
  EXPECT_NE(shown.back(), 0);
}

TEST_F(GIFPlayerTest, BadSettingsHoldTheSpriteWithOneWarning) {
  struct Case {
    const char* name;
    float speed;
    std::vector<const Sprite*> frames;
    bool withRenderer;
    int shown;  // what the renderer ends up showing: an index, or -1 for the sprite it had
  };
  const Case cases[] = {
      {"no sprites", 30.0f, {}, true, -1},
      {"no renderer", 30.0f, {&kA, &kB}, false, -1},
      {"negative speed", -30.0f, {&kA, &kB}, true, 0},
      {"speed NaN", std::numeric_limits<float>::quiet_NaN(), {&kA, &kB}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    GIFPlayer& player = MakePlayer(c.speed, c.frames, c.withRenderer);
    auto& renderer = *player.sceneObject().GetComponent<engine::SpriteRenderer>();
    Tick(20);
    if (c.shown < 0) {
      EXPECT_EQ(renderer.sprite, &kBefore);
    } else {
      EXPECT_EQ(renderer.sprite, c.frames[static_cast<std::size_t>(c.shown)]);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "GIFPlayer on 'Sparkle'"), 1u);
    engine::Destroy(player.sceneObject());
  }
}

TEST_F(GIFPlayerTest, LosingItsSpritesOrRendererWhilePlayingStopsIt) {
  GIFPlayer& emptied = MakePlayer(60.0f);
  GIFPlayer& orphaned = MakePlayer(60.0f);
  // The renderer on an object of its own, which goes away while the player plays.
  SceneObject& glow = engine::CreateObject("Glow");
  orphaned.sr = glow.AddComponent<engine::SpriteRenderer>();
  Tick(3);
  emptied.sprites.clear();
  engine::Destroy(glow);
  Tick(5);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no sprites"), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no sprite renderer"), 1u);
}

TEST_F(GIFPlayerTest, AnIndexSetFromOutsideNeverReachesPastTheList) {
  GIFPlayer& player = MakePlayer(60.0f);
  Tick(2);
  player.currSpriteIdx = -7;
  Tick();
  EXPECT_GE(Shown(player), 0);
  player.currSpriteIdx = 99;
  Tick();
  EXPECT_GE(Shown(player), 0);
  EXPECT_LT(player.currSpriteIdx, 3);
  EXPECT_GE(player.currSpriteIdx, 0);
}

}  // namespace
