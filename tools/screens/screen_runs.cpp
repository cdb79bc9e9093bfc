/*
 * Turns a screen's name into pixels by playing a fresh headless session up to the matching moment
 * and reading the picture back. StoredDrawing gives the size kept for a name; MakeScreen picks the
 * branch, builds a Run from a Plan, and drives it with waits and fixed stretches of ticks before
 * it draws. Game time moves only in Run::Tick, so Draw shows what the last tick left. A wait that
 * runs out of patience throws instead of drawing the wrong moment.
 */
#include "tools/screens/screen_runs.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/anim/rig.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/gl/interface_drawing.h"
#include "engine/input/input_system.h"
#include "engine/render/renderer.h"
#include "game/levels/level_manager.h"
#include "game/levels/portraits.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/pause_menu.h"
#include "game/ui/settings_menu.h"
#include "game/ui/ui_manager.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace screens {
namespace {

// A seed that wins level 1 (as every seed does), and a level, gender and seed that lose (the
// match bot against the computer).
constexpr std::uint64_t kWinningSeed = 8;
constexpr std::int32_t kLosingLevel = 3;
constexpr std::uint64_t kLosingSeed = 19;
constexpr int kSecond = 60;  // frames
constexpr int kPatience = 180 * kSecond;

// An aggregate, so that a branch of MakeScreen names only what differs: run({.level = 12}) keeps
// the boy and seed 8. Level, gender and seed belong together where a branch waits for a win or a
// loss, since another mix may end the other way.
struct Plan {
  std::int32_t level = 1;
  PlayerGender gender = PlayerGender::Male;
  std::uint64_t seed = kWinningSeed;
  int textSize = 0;
  std::string locale = {};  // the system's language: English unless said
};

// One run of the game from its launch.
class Run {
 public:
  Run(const std::string& name, engine::Renderer& renderer, const std::filesystem::path& content,
      int width, int height, const Plan& plan)
      : name_(name), renderer_(renderer), session_(content), width_(width), height_(height) {
    engine::Engine& engine = session_.engine();
    engine.SetScreenSize(width, height);
    MakeCharacterPortraits(session_.content(), renderer);
    std::string error;
    drawing_ = engine::InterfaceDrawing::Create(renderer, content, error);
    if (!drawing_) throw std::runtime_error(name + ": " + error);
    RegisterGameScenes(session_.content(), {.locale = plan.locale});
    // The seed and both preferences go in before LoadNow, so that the first scene starts from
    // them; set afterwards, they would come too late for whatever the scene reads as it loads.
    engine::Random::InitState(plan.seed);
    engine::Prefs::SetInt(LevelManager::kLevelKey, plan.level);
    engine::Prefs::SetInt(SettingsMenu::kTextSizeKey, plan.textSize);
    gender_ = plan.gender;
    engine.scenes().LoadNow(kFirstScene);
  }

  // The instance is looked up at each call, so a condition that calls ui() in its own body sees
  // the interface as it is on that tick.
  UIManager& ui() const {
    UIManager* ui = UIManager::Instance.get();
    if (!ui) throw std::runtime_error(name_ + ": the interface is gone");
    return *ui;
  }

  void Tick(bool play = false) {
    // The bot acts before the engine ticks, so what it does is already in place when that tick
    // runs.
    if (play) bot_.Act();
    session_.engine().Tick(HeadlessGame::kFrame);
    ++frames_;
  }
  void Ticks(int frames, bool play = false) {
    for (int i = 0; i < frames; ++i) Tick(play);
  }
  void Until(const std::function<bool()>& done, const char* what, bool play = false) {
    // The condition is tested before each tick, so one that already holds costs no frames. It is
    // tested once more after the loop, which covers the last tick and means that it must stay true
    // when asked twice on the same frame.
    for (int i = 0; i < kPatience && !done(); ++i) Tick(play);
    if (!done()) throw std::runtime_error(name_ + ": " + what + " never came");
  }

  void UntilTheSelectionSettles() {
    Until([this] { return button_press::CanPress(SelectionButton(gender_)); },
          "the gender selection");
    // The cards slide in after the title.
    Ticks(90);
  }
  void Choose() {
    UntilTheSelectionSettles();
    button_press::PressIfShown(SelectionButton(gender_));
    Tick();
  }
  // Static and without arguments, so Until can take its address as a condition. No match yet
  // counts as not waiting.
  static bool WaitingOnTheUser() {
    const BoardManager* match = BoardManager::Instance.get();
    return match && match->IsPlayerTurn() &&
           match->state == BoardManager::State::WaitingForPlayerInput;
  }

  Screen Draw() {
    renderer_.Draw(session_.engine(), width_, height_);
    return {renderer_.ReadPixels(), frames_ * HeadlessGame::kFrame};
  }

 private:
  std::string name_;
  engine::Renderer& renderer_;
  HeadlessSession session_;
  std::unique_ptr<engine::InterfaceDrawing> drawing_;
  int width_;
  int height_;
  PlayerGender gender_ = PlayerGender::Male;
  MatchBot bot_;
  int frames_ = 0;
};

}  // namespace

const std::vector<std::string>& ScreenNames() {
  // Built on the first call and kept for the whole program, so the reference stays valid. A name
  // added here needs a branch in MakeScreen, matched after any landscape_ prefix is taken off, or
  // drawing it throws.
  static const std::vector<std::string> names = {"menu",
                                                 "gender_selection",
                                                 "level1_tutorial",
                                                 "level12_mid_match",
                                                 "computer_turn",
                                                 "highlight",
                                                 "win",
                                                 "win_larger",
                                                 "win_german",
                                                 "loss",
                                                 "pause",
                                                 "settings",
                                                 "reach_boy",
                                                 "reach_girl",
                                                 "landscape_gender_selection",
                                                 "landscape_level1_tutorial",
                                                 "landscape_win"};
  return names;
}

namespace {
constexpr std::string_view kLandscape = "landscape_";
}  // namespace

Drawn StoredDrawing(const std::string& name) {
  // Only the size follows from the name. The larger text of win_larger and the German of
  // win_german come from their plans in MakeScreen, so both options stay unset here and override
  // nothing.
  if (name.starts_with(kLandscape)) {
    return {.width = 1920, .height = 1080, .textSize = {}, .locale = {}};
  }
  return {};
}

Screen MakeScreen(const std::string& shownName, engine::Renderer& renderer,
                  const std::filesystem::path& content, const Drawn& drawn) {
  // A wide screen is the upright one of the same name, drawn at the size asked.
  const std::string name =
      shownName.starts_with(kLandscape) ? shownName.substr(kLandscape.size()) : shownName;
  // An option that is set wins over the branch's plan, even when it is 0: win_larger asked for
  // with textSize 0 is drawn at 0, not 2.
  const auto run = [&](Plan plan) {
    if (drawn.textSize) plan.textSize = *drawn.textSize;
    if (drawn.locale) plan.locale = *drawn.locale;
    return std::make_unique<Run>(name, renderer, content, drawn.width, drawn.height, plan);
  };
  if (name == "gender_selection") {
    auto r = run({});
    r->UntilTheSelectionSettles();
    return r->Draw();
  }
  if (name == "menu") {
    auto r = run({});
    r->Choose();
    r->Ticks(kSecond);
    button_press::PressIfShown(r->ui().ingameHomeButton);
    r->Until([&] { return button_press::CanPress(r->ui().playButton); }, "the main menu");
    r->Ticks(kSecond / 2);
    return r->Draw();
  }
  if (name == "level1_tutorial") {
    auto r = run({});
    r->Choose();
    r->Until(&Run::WaitingOnTheUser, "the first move");
    r->Ticks(kSecond);
    return r->Draw();
  }
  if (name == "level12_mid_match") {
    auto r = run({.level = 12});
    r->Choose();
    r->Until(&Run::WaitingOnTheUser, "the first move");
    r->Ticks(20 * kSecond, true);
    // Then the next moment the board waits on the user with no highlight in the way.
    r->Until(
        [&] { return Run::WaitingOnTheUser() && !button_press::CanPress(r->ui().claimItemButton); },
        "a wait on the user", true);
    // The bot rests for these 30 frames, so no move of its own disturbs the wait just found.
    r->Ticks(kSecond / 2);
    return r->Draw();
  }
  if (name == "computer_turn") {
    auto r = run({.level = 12});
    r->Choose();
    r->Until(&Run::WaitingOnTheUser, "the first move");
    // The first moment the computer holds the turn and its light has come up.
    r->Until(
        [] {
          const BoardManager* match = BoardManager::Instance.get();
          return match && match->ShownTurn() == BoardManager::Turn::Computer;
        },
        "the computer's turn", true);
    r->Ticks(kSecond / 3);
    return r->Draw();
  }
  if (name == "reach_boy" || name == "reach_girl") {
    // The user plays the boy; the girl is the computer. Drawn as that one's hand is half-way.
    auto r = run({.level = 12});
    r->Choose();
    r->Until(&Run::WaitingOnTheUser, "the first move");
    const bool boy = name == "reach_boy";
    r->Until(
        [boy] {
          const BoardManager* m = BoardManager::Instance.get();
          const engine::Rig* rig = m ? (boy ? m->maleRig.get() : m->femaleRig.get()) : nullptr;
          // A tick must land inside the open range 0.6 to 0.9, and the picture is taken at once,
          // as further ticks would carry the hand on. A missing match or rig counts as not there
          // yet.
          return rig && rig->weight() > 0.6f && rig->weight() < 0.9f;
        },
        "a reach", true);
    return r->Draw();
  }
  if (name == "pause" || name == "settings") {
    auto r = run({.level = 12});
    r->Choose();
    r->Until(&Run::WaitingOnTheUser, "the first move");
    r->Ticks(6 * kSecond, true);
    engine::Inputs().PushKeyDown(engine::Key::Escape);
    engine::Inputs().PushKeyUp(engine::Key::Escape);
    const PauseMenu& pause = *r->ui().GetComponent<PauseMenu>();
    r->Until([&] { return button_press::CanPress(pause.resumeButton); }, "the pause screen");
    // The settings are opened from the pause screen and get 60 + 30 = 90 frames to settle, where
    // the pause screen gets 30.
    if (name == "settings") {
      button_press::PressIfShown(pause.settingsButton);
      r->Ticks(kSecond);
    }
    r->Ticks(kSecond / 2);
    return r->Draw();
  }
  if (name == "highlight") {
    auto r = run({});
    r->Choose();
    // Between the bot's first claim tap, which comes before the item arrives, and its next.
    int shown = 0;
    r->Until(
        [&] {
          // Counts ticks in a row with the button pressable; a single gap starts again from 0.
          // Until's closing test moves it from 20 to 21, which still passes.
          shown = button_press::CanPress(r->ui().claimItemButton) ? shown + 1 : 0;
          return shown >= 20;
        },
        "a highlight", true);
    return r->Draw();
  }
  if (name == "win" || name == "win_larger" || name == "win_german" || name == "loss") {
    const bool win = name != "loss";
    // The win plans keep level 1, the boy and seed 8. Should a plan end the other way, the awaited
    // button never comes up and the wait throws after 180 * 60 = 10800 ticks.
    auto r =
        run(win ? Plan{.textSize = name == "win_larger" ? 2 : 0,
                       .locale = name == "win_german" ? "de_DE.UTF-8" : ""}
                : Plan{.level = kLosingLevel, .gender = PlayerGender::Female, .seed = kLosingSeed});
    r->Choose();
    r->Until(
        [&] { return button_press::CanPress(win ? r->ui().nextLevelButton : r->ui().retryButton); },
        win ? "the win panel" : "the loss panel", true);
    r->Ticks(kSecond);
    return r->Draw();
  }
  throw std::runtime_error("no screen named '" + shownName + "'");
}

}  // namespace screens
