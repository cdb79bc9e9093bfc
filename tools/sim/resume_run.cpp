/*
 * Two runs share one data folder through the match record. RecordMatch lets a bot play a fresh
 * match, notes a snapshot as each move's record is written, and can kill its own process after a
 * chosen move. ResumeRecordedMatch launches the game scenes on such a folder, presses the continue
 * button, ticks until the rebuilt match waits for input, and prints a snapshot made by the same
 * MatchSnapshot type, so the two can be compared. Both advance the game only by ticking frames,
 * with a frame limit on each wait.
 */
#include "tools/sim/resume_run.h"

#include <csignal>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/match/match_record_file.h"
#include "game/match/match_recorder.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"
#include "tools/sim/match_snapshot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMatchFrames = 60 * 60 * 30;  // half an hour of game time: a match that long hangs
constexpr int kScreenFrames = 60 * 10;

// A null match counts as not waiting, so callers can ask before any board exists.
bool Waiting(const BoardManager* match) {
  return match && match->state == BoardManager::State::WaitingForPlayerInput;
}

// Plays until the match ends, the bot on the user's side; false if it never did.
bool PlayToTheEnd(engine::Engine& engine, const std::shared_ptr<bool>& over) {
  MatchBot bot;
  // The listener sets the flag during a tick, so it is read again before each frame; the limit is
  // 60 * 60 * 30 = 108000 frames.
  for (int i = 0; i < kMatchFrames && !*over; ++i) {
    bot.Act();
    engine.Tick(kFrame);
  }
  return *over;
}

}  // namespace

bool RecordMatch(const RecordRunOptions& options, std::ostream& out) {
  HeadlessSession session(options.content, options.dataDir);
  std::ofstream states;
  // With no path the stream stays closed, and the later is_open() checks skip the snapshots.
  if (!options.statesFile.empty()) {
    states.open(options.statesFile, std::ios::trunc);
    if (!states) throw std::runtime_error("cannot write " + options.statesFile.string());
  }
  const ContentStore& content = session.content();
  // Stored at once, as a level reached by play is: the killed process saves nothing at its end.
  engine::Prefs::SetInt(LevelManager::kLevelKey, options.level);
  engine::Prefs::Save();
  // The callback captures locals of this function by reference, so it is reset below, before they
  // go out of scope.
  MatchRecorder::onWritten = [&](const MatchRecord& record) {
    // The record without moves is written at the gender choice, before the deal has settled;
    // its state is taken when the first turn waits.
    if (states.is_open() && !record.moves.empty()) states << MatchSnapshot(content) << std::endl;
    // This comes after the snapshot, so the state of the last move is on disk before the process
    // dies. SIGKILL cannot be caught and no destructor runs. A value of 0 matches the write
    // without moves.
    if (options.stopAfterMove && static_cast<int>(record.moves.size()) == *options.stopAfterMove) {
      std::raise(SIGKILL);
    }
  };
  HeadlessGame game(content, options.level, options.gender, options.seed);
  // The listener holds its own share of the flag, so the flag stays valid for as long as the
  // listener does.
  auto over = std::make_shared<bool>(false);
  GameManager::Instance->OnLevelComplete.AddListener([over](bool) { *over = true; });
  MatchBot bot;
  bool firstTurn = true;
  int frames = 0;
  for (; frames < kMatchFrames && !*over; ++frames) {
    bot.Act();
    game.Tick();
    if (firstTurn && Waiting(BoardManager::Instance.get())) {
      firstTurn = false;
      if (states.is_open()) states << MatchSnapshot(content) << std::endl;
    }
  }
  const BoardManager* match = BoardManager::Instance.get();
  // Without a board the count is 0. With 11 recorded moves the line below prints 12.
  const std::size_t moves = match ? match->recorder.record().moves.size() : 0;
  MatchRecorder::onWritten = nullptr;
  if (!*over) {
    out << "stopped: the match did not end after " << frames << " frames\n";
    return false;
  }
  // The move that ends the match is not written: the record goes at game over.
  out << "match over after " << moves + 1 << " moves; record "
      << (HasMatchRecord() ? "still there" : "removed") << "\n";
  return true;
}

bool ResumeRecordedMatch(const ResumeRunOptions& options, std::ostream& out) {
  HeadlessSession session(options.content, options.dataDir);
  engine::Engine& engine = session.engine();
  RegisterGameScenes(session.content());
  // Seeded before the first scene loads, so random draws during the load already follow the seed.
  engine::Random::InitState(options.seed);
  engine.scenes().LoadNow(kFirstScene);
  // The condition is tested before each frame and once more on return, so it must be free of side
  // effects; a condition met by the last frame still counts.
  auto tickUntil = [&](auto done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) engine.Tick(kFrame);
    return done();
  };
  auto fail = [&](const std::string& why) {
    out << "stopped: " << why << "\n";
    for (const engine::LogLine& line : session.log().lines()) {
      if (line.level == engine::LogLevel::Error) out << "  log: " << line.text << "\n";
    }
    return false;
  };
  // Looked up afresh on each call because the interface may not exist yet; an empty reference
  // stands for that.
  const auto continueButton = [] {
    const UIManager* ui = UIManager::Instance.get();
    return ui ? ui->continueButton : engine::Ref<engine::Button>{};
  };
  // Either button ends the wait. A gender card means the launch went to a new match, which is then
  // reported at once instead of after the full 600 frames.
  const bool offered = tickUntil(
      [&] {
        return button_press::CanPress(continueButton()) ||
               button_press::CanPress(SelectionButton(PlayerGender::Male));
      },
      kScreenFrames);
  if (!offered || !button_press::CanPress(continueButton())) {
    return fail("the launch did not offer to continue");
  }
  button_press::PressIfShown(continueButton());
  const bool back = tickUntil(
      [] {
        const BoardManager* match = BoardManager::Instance.get();
        return Waiting(match) && match->recorder.active();
      },
      kScreenFrames);
  if (!back) return fail("the match did not come back");
  out << MatchSnapshot(session.content()) << "\n";
  if (!options.finish) return true;
  // The listener is added before the bot's first action, so the end of the match cannot be missed.
  auto over = std::make_shared<bool>(false);
  GameManager::Instance->OnLevelComplete.AddListener([over](bool) { *over = true; });
  if (!PlayToTheEnd(engine, over)) return fail("the resumed match did not end");
  out << "match over; record " << (HasMatchRecord() ? "still there" : "removed") << "\n";
  return true;
}
