#include "tools/sim/monkey.h"

#include <array>
#include <random>
#include <sstream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/board/board.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tools/sim/button_press.h"
#include "tools/sim/game_invariants.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

using engine::Key;
using engine::Vector2;

constexpr double kFrame = HeadlessGame::kFrame;
constexpr int kLaunchFrames = 60 * 10;
// Frames played after the last event, so that what it started is checked too.
constexpr int kSettleFrames = 60 * 5;

// The keys a player reaches for most, and the restart key, which comes rarely: it ends
// whatever is under way.
constexpr std::array kCommonKeys{Key::Digit0, Key::Digit1, Key::Digit2, Key::Digit3,   Key::Digit4,
                                 Key::Digit5, Key::Digit6, Key::Digit7, Key::Digit8,   Key::Digit9,
                                 Key::Up,     Key::Down,   Key::Left,   Key::Right,    Key::Space,
                                 Key::Return, Key::Tab,    Key::Escape, Key::Backspace};

class Monkey {
 public:
  Monkey(HeadlessSession& session, const engine::LogCapture& log, const MonkeyOptions& options)
      : session_(session),
        options_(options),
        rng_(options.seed),
        invariants_(log),
        width_(static_cast<float>(session.engine().screenWidth())),
        height_(static_cast<float>(session.engine().screenHeight())) {}

  MonkeyResult Run() {
    ChooseGender();
    for (; !result_.fault && result_.events < options_.events; ++result_.events) {
      const int gap = Gap();
      for (int i = 0; i < gap && !result_.fault; ++i) Frame();
      if (!result_.fault) Act();
    }
    for (int i = 0; i < kSettleFrames && !result_.fault; ++i) Frame();
    result_.waitingFrames = invariants_.waitingFrames();
    return result_;
  }

 private:
  void Frame() {
    const GameManager* before = GameManager::Instance.get();
    const bool wasOver = before && BoardManager::Instance && !BoardManager::Instance->enabled();
    session_.engine().Tick(kFrame);
    ++result_.frames;
    const bool over = GameManager::Instance.get() == before && BoardManager::Instance &&
                      !BoardManager::Instance->enabled();
    if (over && !wasOver) ++result_.gamesOver;
    const BoardManager* match = BoardManager::Instance.get();
    if (match && match != dealt_.get() && !match->tiles.empty()) {
      dealt_ = BoardManager::Instance;
      ++result_.matchesDealt;
    }
    if (auto fault = invariants_.Check()) {
      std::ostringstream out;
      out << "level " << options_.level << ", "
          << (options_.gender == PlayerGender::Male ? "male" : "female") << ", seed "
          << options_.seed << ": after event " << result_.events << ", frame " << result_.frames
          << ": " << *fault;
      result_.fault = out.str();
    }
  }

  // The first choice, made on the card asked for; a game that never offers it is a fault.
  void ChooseGender() {
    for (int i = 0; i < kLaunchFrames && !result_.fault; ++i) {
      if (GameManager::Instance && button_press::PressIfShown(SelectionButton(options_.gender))) {
        Frame();
        return;
      }
      Frame();
    }
    if (!result_.fault) result_.fault = "the gender selection did not show";
  }

  int Uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // Frames before the next event: often none (several in one frame), mostly a few, sometimes a
  // long rest in which timers run out.
  int Gap() {
    const int roll = Uniform(0, 99);
    if (roll < 25) return 0;
    if (roll < 80) return Uniform(1, 8);
    if (roll < 95) return Uniform(9, 60);
    return Uniform(61, 240);
  }

  // Anywhere on the screen, now and then a little beyond its edges, as a drag out of the window.
  Vector2 AnyPoint() {
    const float margin = Chance(0.03) ? 40.0f : 0.0f;
    std::uniform_real_distribution<float> x(-margin, width_ + margin);
    std::uniform_real_distribution<float> y(-margin, height_ + margin);
    return {x(rng_), y(rng_)};
  }

  // Anywhere, but mostly not on the in-game home button: a child does find it, though not every
  // few seconds, or no match would ever reach its end.
  Vector2 MashPoint() {
    const UIManager* ui = UIManager::Instance.get();
    const engine::Button* home = ui ? ui->ingameHomeButton.get() : nullptr;
    Vector2 at = AnyPoint();
    for (int i = 0; i < 4 && home && Chance(0.85); ++i) {
      const engine::Image* hit = engine::InterfaceEvents().Raycast(at);
      if (!hit || hit->sceneObject().GetComponentInParent<engine::Button>() != home) break;
      at = AnyPoint();
    }
    return at;
  }

  // A point on something that can be tapped, when one is found: while the user's turn waits,
  // mostly a column of the user's; else a button anywhere on the screen (looked for at random
  // points, so screens of any kind count), the in-game home button seldom, since it ends the
  // match.
  std::optional<Vector2> AimedPoint() {
    if (UserTurnWaits() && Chance(0.8)) {
      if (auto column = ColumnPoint(Chance(0.6))) return column;
    }
    const UIManager* ui = UIManager::Instance.get();
    for (int i = 0; i < 32; ++i) {
      const Vector2 at = AnyPoint();
      const engine::Image* hit = engine::InterfaceEvents().Raycast(at);
      const engine::Button* button =
          hit ? hit->sceneObject().GetComponentInParent<engine::Button>() : nullptr;
      if (!button || !button->enabled() || !button->interactable()) continue;
      if (ui && button == ui->ingameHomeButton.get() && !Chance(0.05)) continue;
      return at;
    }
    return ColumnPoint(false);
  }

  // Somewhere on a column of the user's: the one a sensible player would choose (so that
  // matches get to their end and the screens after it), or any.
  std::optional<Vector2> ColumnPoint(bool sensible) {
    BoardManager* match = BoardManager::Instance.get();
    Board* board = match ? match->PlayerBoard() : nullptr;
    if (!board || board->columns.empty() || !CameraController::Instance ||
        !CameraController::Instance->mainCam) {
      return std::nullopt;
    }
    const int last = static_cast<int>(board->columns.size()) - 1;
    const BoardColumn* column = board->columns[static_cast<std::size_t>(Uniform(0, last))].get();
    if (sensible && match->currentTile) {
      if (const BoardColumn* chosen = board->GetColumnForInsertingTile(*match->currentTile)) {
        column = chosen;
      }
    }
    if (!column || !column->boxCollider) return std::nullopt;
    const Vector2 centre = MatchBot::ScreenPointOf(*column);
    return Vector2{centre.x + static_cast<float>(Uniform(-20, 20)),
                   centre.y + static_cast<float>(Uniform(-60, 60))};
  }

  void Act() {
    engine::InputSystem& input = engine::Inputs();
    for (Key key : heldKeys_) input.PushKeyUp(key);
    heldKeys_.clear();
    const int roll = Uniform(0, 999);
    if (roll < 250) {  // a tap anywhere
      Tap(MashPoint());
    } else if (roll < 600) {  // a tap on something that takes one
      Tap(AimedPoint().value_or(MashPoint()));
    } else if (roll < 680) {  // a press, held
      at_ = Chance(0.5) ? AimedPoint().value_or(MashPoint()) : MashPoint();
      input.PushPointerDown(at_, SomeButton());
    } else if (roll < 760) {  // a release, where the pointer is or somewhere else
      if (Chance(0.5)) at_ = AnyPoint();
      input.PushPointerUp(at_, SomeButton());
    } else if (roll < 860) {  // a drag: a few moves from where the pointer is
      const int moves = Uniform(1, 6);
      for (int i = 0; i < moves; ++i) {
        at_.x += static_cast<float>(Uniform(-80, 80));
        at_.y += static_cast<float>(Uniform(-80, 80));
        input.PushPointerMove(at_);
      }
    } else if (roll < 999) {  // a key, let go now or at the next event
      const Key key = Chance(0.8)
                          ? kCommonKeys[static_cast<std::size_t>(
                                Uniform(0, static_cast<int>(kCommonKeys.size()) - 1))]
                          : static_cast<Key>(Uniform(0, static_cast<int>(engine::kKeyCount) - 1));
      input.PushKeyDown(key);
      if (key == Key::R) ++result_.restarts;
      if (Chance(0.7)) {
        input.PushKeyUp(key);
      } else {
        heldKeys_.push_back(key);
      }
    } else {  // the restart key
      ++result_.restarts;
      input.PushKeyDown(Key::R);
      input.PushKeyUp(Key::R);
    }
  }

  // Nearly always the primary pointer.
  int SomeButton() { return Chance(0.95) ? 0 : Uniform(1, engine::kPointerButtonCount - 1); }

  void Tap(Vector2 at) {
    at_ = at;
    const int button = SomeButton();
    engine::Inputs().PushPointerDown(at, button);
    engine::Inputs().PushPointerUp(at, button);
  }

  HeadlessSession& session_;
  const MonkeyOptions& options_;
  std::mt19937_64 rng_;
  GameInvariants invariants_;
  float width_;
  float height_;
  Vector2 at_{0.0f, 0.0f};
  std::vector<Key> heldKeys_;
  engine::Ref<BoardManager> dealt_;
  MonkeyResult result_;
};

}  // namespace

std::uint64_t MonkeySeed(std::uint64_t base, std::int32_t level, PlayerGender gender) {
  return base * 1000u + static_cast<std::uint64_t>(level) * 2u +
         (gender == PlayerGender::Female ? 1u : 0u);
}

MonkeyResult RunMonkey(const MonkeyOptions& options) {
  HeadlessSession session(options.content);
  // Taken here, newest, so this run reads every line the game logs.
  engine::LogCapture log;
  RegisterGameScenes(session.content());
  engine::Random::InitState(options.seed);
  engine::Prefs::SetInt(LevelManager::kLevelKey, options.level);
  session.engine().scenes().LoadNow(kFirstScene);
  Monkey monkey(session, log, options);
  return monkey.Run();
}
