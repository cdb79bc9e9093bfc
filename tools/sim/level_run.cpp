#include "tools/sim/level_run.h"

#include <unistd.h>

#include <iomanip>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/save_file.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/levels/level_manager.h"
#include "game/match/game_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/interface_observer.h"
#include "tools/sim/match_bot.h"
#include "tools/sim/match_observer.h"

namespace {

constexpr double kFrame = HeadlessGame::kFrame;
constexpr int kScreenFrames = 60 * 30;      // a screen that takes longer never comes
constexpr int kMatchFrames = 60 * 60 * 30;  // half an hour of game time: a match that long hangs

// A folder of its own for a run without one, removed when the run ends.
class RunFolder {
 public:
  explicit RunFolder(const std::filesystem::path& given) : path_(given) {
    if (!path_.empty()) return;
    static int runs = 0;
    std::string name = "tiletable-sim-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(++runs);
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    owned_ = true;
  }
  ~RunFolder() {
    std::error_code ignored;
    if (owned_) std::filesystem::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool owned_ = false;
};

// The progress as the preferences file holds it, so that what is printed as saved is what the
// next launch reads. A save that failed, or a file that does not read back, throws the line to
// show: `when` says which save it was.
struct Saved {
  int level = 1;  // the game's own defaults, for a folder where nothing was saved yet
  int coins = 0;
};

Saved SavedProgress(const std::string& when) {
  if (const std::string& problem = engine::Prefs::SaveProblem(); !problem.empty()) {
    throw std::runtime_error("the progress " + when + " is not saved: " + problem);
  }
  const std::filesystem::path& file = engine::Engine::current().prefs().file();
  Saved saved;
  const engine::SaveFileRead read = engine::ReadSaveFile(file);
  if (read.outcome == engine::SaveFileRead::Outcome::Missing) return saved;
  std::string error = read.why;
  const auto values = read.outcome == engine::SaveFileRead::Outcome::Read
                          ? engine::PrefsStore::Parse(read.text, error)
                          : std::nullopt;
  if (!values) {
    throw std::runtime_error("the progress " + when + " does not read back from " + file.string() +
                             ": " + error);
  }
  for (auto [key, value] : {std::pair{LevelManager::kLevelKey, &saved.level},
                            std::pair{LevelManager::kCoinsKey, &saved.coins}}) {
    if (const auto it = values->find(key); it != values->end()) *value = it->second;
  }
  return saved;
}

class Run {
 public:
  Run(HeadlessSession& session, const LevelRunOptions& options, std::ostream& out)
      : session_(session), options_(options), out_(out) {}

  template <class Done>
  bool TickUntil(Done done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }

  void Frame() {
    if (bot_) bot_->Act();
    session_.engine().Tick(kFrame);
    ++frames_;
    // The trace streams: printed as it comes, then dropped, however long the run.
    const auto trace = [this](const nlohmann::json& event) {
      if (options_.trace) out_ << event.dump() << "\n";
    };
    if (match_) {
      match_->Look();
      match_->TakeEvents(trace);
    }
    if (ui_) {
      ui_->Look();
      ui_->TakeEvents(trace);
    }
  }

  // The gender choice of a newly loaded level scene, tapped once it shows.
  bool Choose(const engine::Ref<GameManager>& previous) {
    // A match left unfinished by a run that was killed brings the main menu first: the run
    // starts the level afresh, as it always has.
    const UIManager* ui = UIManager::Instance.get();
    if (ui && ui->continueButton && LevelManager::Instance->launchedToMainMenu && !previous) {
      if (!TickUntil([&] { return button_press::CanPress(ui->playButton); }, kScreenFrames)) {
        return Fail("the main menu did not show");
      }
      button_press::PressIfShown(ui->playButton);
      // Play asks before it throws the match away; the run says yes.
      if (!TickUntil([&] { return button_press::CanPress(ui->discardMatchButton); },
                     kScreenFrames)) {
        return Fail("the question before starting afresh did not show");
      }
      button_press::PressIfShown(ui->discardMatchButton);
    }
    const bool shown = TickUntil(
        [&] {
          return GameManager::Instance && GameManager::Instance.get() != previous.get() &&
                 button_press::CanPress(SelectionButton(options_.gender));
        },
        kScreenFrames);
    if (!shown) return Fail("the gender selection did not show");
    button_press::PressIfShown(SelectionButton(options_.gender));
    return true;
  }

  // One level from its gender choice to its result screen; the result line is printed.
  bool PlayOne(int index, const engine::Ref<GameManager>& previous) {
    match_.reset();  // the match before is over: a new one starts with the new scene
    if (!Choose(previous)) return false;
    match_.emplace(session_.content(), start_);  // one clock for the whole run, from launch
    bot_.emplace();
    const std::int32_t level = LevelManager::Instance->CurrentLevel();
    const int matchStart = frames_;
    if (!TickUntil([&] { return match_->over(); }, kMatchFrames)) {
      return Fail("the match of level " + std::to_string(level) + " did not end");
    }
    const double seconds = (frames_ - matchStart) * kFrame;
    bot_.reset();
    UIManager& ui = *UIManager::Instance;
    const engine::Ref<engine::Button> onward =
        match_->userWon() ? ui.nextLevelButton : ui.retryButton;
    if (!TickUntil([&] { return button_press::CanPress(onward); }, kScreenFrames)) {
      return Fail("the result screen did not show");
    }
    wins_ += match_->userWon() ? 1 : 0;
    const Saved saved = SavedProgress("after level " + std::to_string(level) + " (play " +
                                      std::to_string(index) + ")");
    out_ << "level " << level << " (play " << index << "): winner "
         << (match_->userWon() ? "user" : "computer") << ", " << match_->moves() << " moves, "
         << seconds << " s of game time; reward "
         << (ui.rewardCoinsText ? ui.rewardCoinsText->text() : "") << " coins; saved level "
         << saved.level << ", coins " << saved.coins << "\n";
    onward_ = onward;
    return true;
  }

  bool Play(int from, int to) {
    start_ = engine::Time::timeAsDouble();
    ui_.emplace(start_);
    engine::Ref<GameManager> previous;
    for (int k = from; k < to; ++k) {
      if (k > from) button_press::PressIfShown(onward_);
      if (!PlayOne(k + 1, previous)) return false;
      previous = GameManager::Instance;
      if (options_.keepGoing) SavePlayed(options_.dataDir / kRunFileName, k + 1);
    }
    return true;
  }

  int wins() const { return wins_; }

 private:
  bool Fail(const std::string& why) {
    out_ << "stopped: " << why << " after " << frames_ << " frames\n";
    return false;
  }

  HeadlessSession& session_;
  const LevelRunOptions& options_;
  std::ostream& out_;
  std::optional<MatchObserver> match_;
  std::optional<InterfaceObserver> ui_;
  std::optional<MatchBot> bot_;
  int frames_ = 0;
  int wins_ = 0;
  double start_ = 0.0;
  engine::Ref<engine::Button> onward_;
};

}  // namespace

int PlayedSoFar(const std::filesystem::path& file) {
  const engine::SaveFileRead read = engine::ReadSaveFile(file);
  if (read.outcome == engine::SaveFileRead::Outcome::Missing) return 0;
  if (read.outcome != engine::SaveFileRead::Outcome::Read) {
    throw std::runtime_error("cannot read the run's count in " + file.string() + ": " + read.why);
  }
  std::istringstream in(read.text);
  int played = 0;
  if (!(in >> played) || played < 0) return 0;
  return played;
}

void SavePlayed(const std::filesystem::path& file, int played) {
  std::string error;
  std::string text = std::to_string(played);
  text += '\n';
  if (!engine::WriteFileAtomically(file, text, error)) {
    throw std::runtime_error("cannot keep the run's count: " + error);
  }
}

bool PlayLevels(const LevelRunOptions& given, std::ostream& out) {
  RunFolder folder(given.dataDir);
  LevelRunOptions options = given;
  options.dataDir = folder.path();
  HeadlessSession session(options.content, options.dataDir);  // first: it takes the folder
  const std::filesystem::path runFile = options.dataDir / kRunFileName;
  const int played = options.keepGoing ? PlayedSoFar(runFile) : 0;
  RegisterGameScenes(session.content());
  // A kept-going run that starts again draws on from where its count stands, not from the start.
  engine::Random::InitState(options.seed + static_cast<std::uint64_t>(played));
  session.engine().scenes().LoadNow(kFirstScene);
  const std::int32_t first = LevelManager::Instance->CurrentLevel();
  out << std::fixed << std::setprecision(1);
  Run run(session, options, out);
  const bool ok = played >= options.levels || run.Play(played, options.levels);
  if (!ok) return false;
  session.engine().NotifyQuit();
  std::string problem;
  if (options.keepGoing && !engine::RemoveSaveFile(runFile, problem)) {
    throw std::runtime_error("cannot remove the run's count: " + problem);
  }
  const int now = options.levels - played;
  const Saved saved = SavedProgress("at the end of the run");
  out << "summary: " << now << (now == 1 ? " level" : " levels") << " played from level " << first
      << ", user won " << run.wins() << "; saved level " << saved.level << ", coins " << saved.coins
      << "\n";
  return true;
}
