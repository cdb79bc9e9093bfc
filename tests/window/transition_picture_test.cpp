// Every frame of the fades between screens. While the black comes and goes, what shows at the
// screen's top and bottom edges is the screen it fades from or to, darkened by the black: a frame
// with a band of the table in the clear there (a frosted screen still sliding in behind the
// lifting black) fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/gl/interface_drawing.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "game/levels/level_manager.h"
#include "game/levels/portraits.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/support/must.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/shared_window.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

using window_test::At;
using window_test::kHeight;
using window_test::kWidth;
using window_test::Rgb;

// A seed and gender that win level 1 against the computer, and one that loses it.
// Level 1 with the boy on seed 8 is won; level 1 is never lost, so the loss is level 3's, as
// the girl on seed 19 (the screens tool draws the same two).
constexpr std::uint64_t kWinningSeed = 8;
constexpr std::int32_t kLosingLevel = 3;
constexpr std::uint64_t kLosingSeed = 19;
constexpr int kSecond = 60;  // frames
// The band a player saw was the bottom of the screen and a strip of 5 pixels at its top.
constexpr int kEdgeRows = 3;
// Channel levels a covered edge may stray from the darkened screen it shows: the glints and paper
// of the result, the scene's idle motion under the blur, and one frame of the black's slack.
constexpr double kTolerance = 6.0;
constexpr double kToleranceShare = 0.12;

struct Mean {
  double r = 0.0, g = 0.0, b = 0.0;
};

Mean RowsMean(const engine::Pixels& p, int y0, int y1) {
  Mean m;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const Rgb c = At(p, x, y);
      m.r += c.r;
      m.g += c.g;
      m.b += c.b;
    }
  }
  const double n = static_cast<double>((y1 - y0) * p.width);
  return {m.r / n, m.g / n, m.b / n};
}

struct Edges {
  Mean bottom;
  Mean top;
};

Edges EdgesOf(const engine::Pixels& p) {
  return {RowsMean(p, 0, kEdgeRows), RowsMean(p, p.height - kEdgeRows, p.height)};
}

// How far `seen` is from `covered` darkened by a black of opacity `black`, beyond the tolerance;
// 0 when it is within it.
double Excess(const Mean& seen, const Mean& covered, double black) {
  const double lit = 1.0 - black;
  double worst = 0.0;
  for (const auto& [s, c] :
       {std::pair{seen.r, covered.r}, std::pair{seen.g, covered.g}, std::pair{seen.b, covered.b}}) {
    const double expected = c * lit;
    worst = std::max(worst, std::abs(s - expected) - kTolerance - kToleranceShare * expected);
  }
  return worst;
}

class TransitionPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetScreenSize(kWidth, kHeight);
    MakeCharacterPortraits(session.content(), renderer());
    std::string error;
    drawing = engine::InterfaceDrawing::Create(renderer(), TILETABLE_CONTENT_DIR, error);
    ASSERT_TRUE(drawing) << error;
    RegisterGameScenes(session.content());
  }

  // `level` played by the bot to its end, the result screen at rest.
  void PlayToTheResult(std::int32_t level, std::uint64_t seed, PlayerGender gender) {
    engine::Random::InitState(seed);
    engine::Prefs::SetInt(LevelManager::kLevelKey, level);
    engine.scenes().LoadNow(kFirstScene);
    const engine::Ref<engine::Button>& pick =
        gender == PlayerGender::Male ? ui().selectBoyButton : ui().selectGirlButton;
    Until([&] { return button_press::CanPress(pick); });
    Ticks(90);  // the cards slide in after the title
    ASSERT_TRUE(button_press::PressIfShown(pick));
    Until([&] { return Resting(ui().nextLevelButton) || Resting(ui().retryButton); }, true);
    Ticks(kSecond);
  }

  static bool Resting(const engine::Ref<engine::Button>& b) { return button_press::CanPress(b); }

  // Taps `button` and draws every frame from then until the black has come, gone, and the
  // screen it uncovered has had a second to settle; each frame's edges must be those of the
  // screen faded from (before the black was whole) or to (after), darkened by the black.
  void ExpectEveryFrameCovered(const engine::Ref<engine::Button>& button, const char* name) {
    const Edges from = EdgesOf(Draw());
    ASSERT_TRUE(button_press::PressIfShown(button));
    struct Frame {
      Edges edges;
      double black;
      bool afterWhole;
    };
    std::vector<Frame> frames;
    std::vector<engine::Pixels> pictures;
    bool whole = false;
    int settled = 0;
    for (int f = 0; f < 20 * kSecond && settled < kSecond; ++f) {
      Ticks(1);
      const double black = Black();
      whole = whole || black >= 1.0;
      if (whole && black == 0.0) ++settled;
      engine::Pixels picture = Draw();
      frames.push_back({EdgesOf(picture), black, whole});
      pictures.push_back(std::move(picture));
    }
    ASSERT_TRUE(whole) << "the black never covered the screen";
    ASSERT_EQ(settled, kSecond) << "the black never lifted";
    const Edges to = frames.back().edges;
    int failed = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
      const Frame& frame = frames[f];
      const Edges& covered = frame.afterWhole ? to : from;
      const double bottom = Excess(frame.edges.bottom, covered.bottom, frame.black);
      const double top = Excess(frame.edges.top, covered.top, frame.black);
      if (bottom <= 0.0 && top <= 0.0) continue;
      ADD_FAILURE() << name << " frame " << f << " (black " << frame.black << "): the "
                    << (bottom > 0.0 ? "bottom" : "top") << " rows stray " << std::max(bottom, top)
                    << " levels past the tolerance from the covered screen";
      if (failed++ == 0) {
        std::string error;
        engine::WritePng(window_test::OutputFolder() / (std::string(name) + "_uncovered.png"),
                         pictures[f], error);
      }
    }
  }

  engine::Pixels Draw() {
    renderer().Draw(engine, kWidth, kHeight);
    return renderer().ReadPixels();
  }
  double Black() const {
    const engine::Image* black = ui().blackFadeImage.get();
    return black && black->sceneObject().activeInHierarchy() ? static_cast<double>(black->color.a)
                                                             : 0.0;
  }

  engine::Renderer& renderer() { return *window_test::Shared().renderer; }
  UIManager& ui() const { return support::Must(UIManager::Instance.get()); }
  void Ticks(int n, bool play = false) {
    for (int i = 0; i < n; ++i) {
      if (play) bot.Act();
      engine.Tick(HeadlessGame::kFrame);
    }
  }
  void Until(const std::function<bool()>& done, bool play = false) {
    for (int i = 0; i < 180 * kSecond && !done(); ++i) Ticks(1, play);
    ASSERT_TRUE(done()) << "the game never got there";
  }

  HeadlessSession session{TILETABLE_CONTENT_DIR};
  engine::Engine& engine = session.engine();
  std::unique_ptr<engine::InterfaceDrawing> drawing;
  MatchBot bot;
};

TEST_F(TransitionPictureTest, NextLevelFadesWithoutABandOfTheTable) {
  PlayToTheResult(1, kWinningSeed, PlayerGender::Male);
  ExpectEveryFrameCovered(ui().nextLevelButton, "next_level");
}

TEST_F(TransitionPictureTest, TryAgainFadesWithoutABandOfTheTable) {
  PlayToTheResult(kLosingLevel, kLosingSeed, PlayerGender::Female);
  ExpectEveryFrameCovered(ui().retryButton, "try_again");
}

TEST_F(TransitionPictureTest, HomeFadesWithoutABandOfTheTable) {
  PlayToTheResult(1, kWinningSeed, PlayerGender::Male);
  ExpectEveryFrameCovered(ui().winPanelHomeButton, "home");
}

}  // namespace
