/*
 * Plays match after match in one process and stops at the first fault. RunSoak prepares the
 * session, the seed and the saved level, loads the first scene and hands over to Soak::Run, which
 * goes from gender choice through match to result screen and round again. Time advances only in
 * Frame, which lets the bot act, ticks the engine and checks the invariants. LiveCounts::Now
 * supplies the counts compared after a load, and result_.fault both carries the first failure and
 * ends the loops.
 */
#include "tools/sim/soak.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine_runner.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "game/levels/level_data.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/presentation/object_pooler.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tools/sim/button_press.h"
#include "tools/sim/game_invariants.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

constexpr int kScreenFrames = 60 * 30;      // a screen that takes longer never comes
constexpr int kMatchFrames = 60 * 60 * 30;  // half an hour of game time: a match that long hangs
// Frames after the gender choice shows before counting: its slide and the fade are over.
constexpr int kSettleFrames = 60;

// Keeps references to the session, the log and the options, so all three must outlive it. A second
// Run would continue on the same result_, as nothing resets it.
class Soak {
 public:
  Soak(HeadlessSession& session, engine::LogCapture& log, const SoakOptions& options)
      : session_(session), log_(log), options_(options), invariants_(log) {}

  SoakResult Run() {
    engine::Ref<GameManager> previous;
    for (int m = 0; m < options_.matches && !result_.fault; ++m) {
      const PlayerGender gender = m % 2 == 0 ? PlayerGender::Male : PlayerGender::Female;
      // Waits for a GameManager other than the previous match's, so that one still alive just
      // after the tap onward is not taken for the new scene's. For match 0 previous is empty and
      // any instance will do.
      if (!TickUntil(
              [&] {
                return GameManager::Instance && GameManager::Instance.get() != previous.get() &&
                       button_press::CanPress(SelectionButton(gender));
              },
              kScreenFrames)) {
        Fail(m, "the gender selection did not show");
        break;
      }
      for (int i = 0; i < kSettleFrames && !result_.fault; ++i) Frame();
      if (result_.fault) break;
      if (!CountAfterLoad(m)) break;
      log_.Clear();

      previous = GameManager::Instance;
      // -1 means no result yet, 0 lost, 1 won. The listener holds its own share, so the int stays
      // valid even if the game keeps the listener past this pass of the loop.
      auto won = std::make_shared<int>(-1);
      GameManager::Instance->OnLevelComplete.AddListener([won](bool win) { *won = win ? 1 : 0; });
      if (!button_press::PressIfShown(SelectionButton(gender))) {
        Fail(m, "the gender card cannot be tapped");
        break;
      }
      MatchBot bot;
      bot_ = &bot;
      const bool over = TickUntil([&] { return *won >= 0; }, kMatchFrames);
      // The bot is local to this pass, so the pointer is dropped before any way out of it; the
      // result screen's frames then run without a bot.
      bot_ = nullptr;
      if (!over) {
        Fail(m, "the match did not end");
        break;
      }
      ++result_.matches;
      result_.wins += *won;
      if (options_.afterEachMatch) options_.afterEachMatch();
      if (!Onward(m, *won == 1)) break;
    }
    return result_;
  }

 private:
  template <class Done>
  bool TickUntil(Done done, int frames) {
    // The condition is asked before each tick, so one that already holds costs no frame, and once
    // more after the last. A fault raised by a frame beats a condition met in that same frame.
    for (int i = 0; i < frames && !result_.fault && !done(); ++i) Frame();
    return !result_.fault && done();
  }

  void Frame() {
    if (bot_) bot_->Act();
    session_.engine().Tick(HeadlessGame::kFrame);
    // While match m is being played, result_.matches equals m, so a fault in the first match is
    // reported as match 1.
    if (auto fault = invariants_.Check()) Fail(result_.matches, *fault);
  }

  // Keeps the first fault; false, for the caller to stop with.
  bool Fail(int match, const std::string& why) {
    if (!result_.fault) {
      std::ostringstream out;
      out << "seed " << options_.seed << ", match " << match + 1 << ": " << why;
      result_.fault = out.str();
    }
    return false;
  }

  // The level scene has loaded and settled: what lives must be what lived the first time.
  bool CountAfterLoad(int m) {
    const BoardManager* match = BoardManager::Instance.get();
    const std::int32_t level = LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 1;
    const std::size_t records = match ? match->levelDatas.size() : 0;
    // The flag splits level 1 from a later level that lands on the same record: {0, true} and {0,
    // false} would keep separate baselines.
    const std::pair<std::size_t, bool> key{LevelRecordIndex(level, records), level == 1};
    const LiveCounts now = LiveCounts::Now();
    // Taken before the early returns below, so a load whose counts are not compared still adds its
    // entry.
    result_.residentKiB.push_back(ResidentKiB());
    // The first match makes what lasts the run on first use, and the first win the particle
    // effects' manager: counts are taken from the loads after both.
    if (m == 0 || result_.wins == 0) return true;
    // emplace leaves an existing entry alone: the first counted load of a key stores its counts
    // and passes, and later ones are held to that same entry, so slow growth cannot shift the
    // baseline.
    const auto [first, inserted] = result_.baselines.emplace(key, now);
    if (inserted) return true;
    ++result_.checkedLoads;
    if (first->second == now) return true;
    return Fail(m, "after the load of level " + std::to_string(level) + " the game holds " +
                       now.Describe() + ", the first load held " + first->second.Describe());
  }

  // Next level or retry, as the result screen offers; now and then home and Play instead.
  bool Onward(int m, bool won) {
    UIManager* ui = UIManager::Instance.get();
    if (!ui) return Fail(m, "no interface at the result");
    // With homeEvery 7 this holds for m = 6, 13, 20. Zero or less turns it off and, being tested
    // first, never reaches the remainder.
    const bool home = options_.homeEvery > 0 && (m + 1) % options_.homeEvery == 0;
    const engine::Ref<engine::Button> onward =
        home ? ui->winPanelHomeButton : (won ? ui->nextLevelButton : ui->retryButton);
    if (!TickUntil([&] { return button_press::CanPress(onward); }, kScreenFrames)) {
      return Fail(m, "the result screen did not show");
    }
    button_press::PressIfShown(onward);
    if (!home) return true;
    const engine::Ref<engine::Button> play = ui->playButton;
    if (!TickUntil([&] { return button_press::CanPress(play); }, kScreenFrames)) {
      return Fail(m, "the main menu did not show");
    }
    button_press::PressIfShown(play);
    return true;
  }

  HeadlessSession& session_;
  engine::LogCapture& log_;
  const SoakOptions& options_;
  GameInvariants invariants_;
  MatchBot* bot_ = nullptr;
  SoakResult result_;
};

// Objects and components of a subtree.
void CountTree(const engine::Transform& root, std::size_t& objects, std::size_t& components) {
  ++objects;
  components += root.sceneObject().componentCount();
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    CountTree(root.GetChild(i), objects, components);
  }
}

}  // namespace

LiveCounts LiveCounts::Now() {
  engine::Engine& running = engine::Engine::current();
  LiveCounts counts;
  counts.objects = running.objectCount();
  counts.components = running.componentCount();
  // The result screen keeps the last match's collected items until the next game over: as
  // many as that match collected, not more with every match.
  if (const UIManager* ui = UIManager::Instance.get()) {
    for (const engine::GridLayout* grid :
         {ui->boyCollectedTilesGridLayout.get(), ui->girlCollectedTilesGridLayout.get()}) {
      if (!grid) continue;
      const engine::Transform& cells = grid->transform();
      std::size_t objects = 0;
      std::size_t components = 0;
      // Child 0 stays in the totals; the cells after it are taken out with their whole subtrees.
      // Three such cells of two objects each lower the object count by 6.
      for (std::size_t i = 1; i < cells.childCount(); ++i) {
        CountTree(cells.GetChild(i), objects, components);
      }
      counts.objects -= objects;
      counts.components -= components;
    }
  }
  counts.tweens = engine::Tweens().activeCount();
  counts.routines = running.Module<engine::RoutineRunner>().runningCount();
  if (const GameManager* flow = GameManager::Instance.get()) {
    if (const ObjectPooler* pool = flow->tutorialArrowPooler.get()) {
      counts.pooled = pool->pooledCount();
    }
  }
  return counts;
}

std::string LiveCounts::Describe() const {
  std::ostringstream out;
  out << objects << " objects, " << components << " components, " << tweens << " tweens, "
      << routines << " routines, " << pooled << " pooled";
  return out.str();
}

double ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  if (!(statm >> size >> resident)) return 0.0;
  // statm counts in pages, and its first field is read only to reach the second. With 4096-byte
  // pages, 25600 resident pages give 102400 KiB.
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

double Slope(const std::vector<double>& ys) {
  const std::size_t n = ys.size();
  if (n < 2) return 0.0;
  double meanX = 0.0;
  double meanY = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    meanX += static_cast<double>(i);
    meanY += ys[i];
  }
  meanX /= static_cast<double>(n);
  meanY /= static_cast<double>(n);
  double sxy = 0.0;
  double sxx = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = static_cast<double>(i) - meanX;
    sxy += dx * (ys[i] - meanY);
    sxx += dx * dx;
  }
  // sxx is above zero from two points on, since the indices differ. For 10, 12, 14 the means are 1
  // and 12, sxy is 4 and sxx 2: a slope of 2 per index.
  return sxy / sxx;
}

SoakResult RunSoak(const SoakOptions& options) {
  HeadlessSession session(options.content);
  engine::LogCapture log;  // newest, so it reads every line
  RegisterGameScenes(session.content());
  // The seed and the saved level are set before the first scene loads, so that this load already
  // runs on them.
  engine::Random::InitState(options.seed);
  engine::Prefs::SetInt(LevelManager::kLevelKey, options.startLevel);
  session.engine().scenes().LoadNow(kFirstScene);
  Soak soak(session, log, options);
  return soak.Run();
}
