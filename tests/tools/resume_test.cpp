// The unfinished match in the data folder: written as moves land, removed at game over, offered on
// the next launch, and set aside when it does not replay, the saved progress untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/rig.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/match/match_record_file.h"
#include "game/match/match_recorder.h"
#include "game/presentation/turn_arrow.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel = 3;
constexpr int kCoins = 42;

// The first six moves of level 3 played as the girl: the draw, 62, has the computer begin.
constexpr const char* kSixMoves =
    "tiletable-match 1\nlevel 3\ngender female\ndraw 62\nmove computer 1\nmove user 1\n"
    "move user 2\nmove computer 2\nmove user 1\nmove computer 2\nend 6\n";

std::string With(const std::string& from, const std::string& to) {
  std::string text = kSixMoves;
  text.replace(text.find(from), from.size(), to);
  return text;
}

engine::Ref<engine::Button> ContinueButton() {
  const UIManager* ui = UIManager::Instance.get();
  return ui ? ui->continueButton : engine::Ref<engine::Button>{};
}

// A launch of the game on a data folder, as the app makes it.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& data) : session_(DefaultContentFolder(), data) {
    RegisterGameScenes(session_.content());
    engine::Random::InitState(3);
    session_.engine().scenes().LoadNow(kFirstScene);
  }
  void Tick() { session_.engine().Tick(kFrame); }
  template <class Done>
  bool Until(Done done, int frames = 60 * 10) {
    for (int i = 0; i < frames && !done(); ++i) Tick();
    return done();
  }
  // The first screen a player can tap: the main menu's Continue or the gender choice.
  bool Settled() {
    return Until([] {
      return button_press::CanPress(ContinueButton()) ||
             button_press::CanPress(SelectionButton(PlayerGender::Male));
    });
  }
  // The gender choice with both cards, once they have come in.
  bool ChoiceShown() {
    return Until([] {
      return button_press::CanPress(SelectionButton(PlayerGender::Male)) &&
             button_press::CanPress(SelectionButton(PlayerGender::Female));
    });
  }
  // The main menu with both its choices, once it has slid in.
  bool MenuShown() {
    return Until([] {
      return button_press::CanPress(ContinueButton()) &&
             button_press::CanPress(UIManager::Instance->playButton);
    });
  }
  const engine::LogCapture& log() const { return session_.log(); }

 private:
  HeadlessSession session_;
};

class ResumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PrefsStore prefs(data.path() / "prefs.txt");
    prefs.SetInt(LevelManager::kLevelKey, kLevel);
    prefs.SetInt(LevelManager::kCoinsKey, kCoins);
    ASSERT_TRUE(prefs.Save());
  }
  std::filesystem::path record() const { return data.path() / kMatchRecordFileName; }
  std::filesystem::path aside() const { return data.path() / "match.txt.bad"; }

  support::TempFolder data;
};

TEST_F(ResumeTest, ALaunchWithAnUnfinishedMatchOffersContinueAndRebuildsItWithoutAnimation) {
  support::WriteFile(record(), kSixMoves);
  Launch game(data.path());
  ASSERT_TRUE(game.MenuShown());
  EXPECT_FALSE(button_press::CanPress(SelectionButton(PlayerGender::Female)));
  const engine::Text* label = nullptr;
  for (engine::Transform* t : ContinueButton()->transform().children()) {
    for (engine::Transform* u : t->children()) {
      if (auto* text = u->sceneObject().GetComponent<engine::Text>()) label = text;
    }
  }
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Continue");

  button_press::PressIfShown(ContinueButton());
  bool highlighted = false, reached = false, arrowShown = false;
  const bool back = game.Until([&] {
    const BoardManager* match = BoardManager::Instance.get();
    if (const GameManager* flow = GameManager::Instance.get()) {
      highlighted |=
          flow->highlightCamera && flow->highlightCamera->sceneObject().activeInHierarchy();
    }
    if (match) {
      for (const engine::Ref<engine::Rig>& rig : {match->maleRig, match->femaleRig}) {
        reached |= rig && rig->weight() > 0.0f;
      }
    }
    if (match && match->recorder.active()) {
      arrowShown |= TurnArrow::Instance && TurnArrow::Instance->sceneObject().activeInHierarchy();
    }
    return match && match->recorder.active() &&
           match->state == BoardManager::State::WaitingForPlayerInput;
  });
  ASSERT_TRUE(back);
  EXPECT_FALSE(highlighted);
  EXPECT_FALSE(reached);
  EXPECT_FALSE(arrowShown);
  const BoardManager& match = *BoardManager::Instance;
  EXPECT_EQ(match.OurPlayer(), PlayerGender::Female);
  EXPECT_EQ(match.recorder.record().moves.size(), 6u);
  // The sixth move was the computer's and completed its column 2.
  ASSERT_EQ(match.EnemyBoard()->collectedTiles.size(), 1u);
  EXPECT_TRUE(match.EnemyBoard()->columns[2]->IsValidColumn());
  EXPECT_EQ(support::ReadFile(record()),
            kSixMoves);  // nothing is written until the next move lands
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), kLevel);
}

// Play asks first: Cancel keeps the match and the menu; Start afresh forgets it.
TEST_F(ResumeTest, PlayOnTheMainMenuAsksThenForgetsTheUnfinishedMatchAndStartsTheLevelAfresh) {
  support::WriteFile(record(), kSixMoves);
  Launch game(data.path());
  ASSERT_TRUE(game.MenuShown());
  UIManager& ui = *UIManager::Instance;
  ASSERT_TRUE(button_press::PressIfShown(ui.playButton));
  ASSERT_TRUE(game.Until([&] { return button_press::CanPress(ui.keepMatchButton); }));
  EXPECT_TRUE(std::filesystem::exists(record())) << "gone before the player said so";
  button_press::PressIfShown(ui.keepMatchButton);
  ASSERT_TRUE(game.MenuShown());
  EXPECT_TRUE(std::filesystem::exists(record()));

  ASSERT_TRUE(button_press::PressIfShown(ui.playButton));
  ASSERT_TRUE(game.Until([&] { return button_press::CanPress(ui.discardMatchButton); }));
  button_press::PressIfShown(ui.discardMatchButton);
  game.Tick();
  EXPECT_FALSE(std::filesystem::exists(record()));
  EXPECT_TRUE(game.ChoiceShown());
  EXPECT_FALSE(std::filesystem::exists(aside()));
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), kLevel);
}

// The home button in the middle of a match leads to the main menu, which offers the match again.
TEST_F(ResumeTest, HomeMidMatchThenContinueGoesOnWithTheSameMoves) {
  HeadlessSession session(DefaultContentFolder(), data.path());
  HeadlessGame game(session.content(), kLevel, PlayerGender::Male, 5);
  MatchBot bot;
  auto landed = [] {
    const BoardManager* match = BoardManager::Instance.get();
    return match && match->recorder.record().moves.size() >= 3 &&
           match->state == BoardManager::State::WaitingForPlayerInput;
  };
  for (int i = 0; i < 60 * 60 && !landed(); ++i) {
    bot.Act();
    game.Tick();
  }
  ASSERT_TRUE(landed());
  const MatchRecord before = BoardManager::Instance->recorder.record();
  ASSERT_TRUE(button_press::PressIfShown(UIManager::Instance->ingameHomeButton));
  const auto menu = [] {
    return button_press::CanPress(ContinueButton()) &&
           button_press::CanPress(UIManager::Instance->playButton);
  };
  for (int i = 0; i < 600 && !menu(); ++i) game.Tick();
  ASSERT_TRUE(menu());
  ASSERT_TRUE(button_press::PressIfShown(ContinueButton()));
  const auto back = [] {
    const BoardManager* match = BoardManager::Instance.get();
    return match && match->recorder.active() &&
           match->state == BoardManager::State::WaitingForPlayerInput;
  };
  for (int i = 0; i < 600 && !back(); ++i) game.Tick();
  ASSERT_TRUE(back());
  EXPECT_EQ(BoardManager::Instance->recorder.record(), before);
  EXPECT_EQ(BoardManager::Instance->OurPlayer(), PlayerGender::Male);
}

struct BadRecord {
  const char* name;
  std::string text;
  const char* why;
  // Whether the launch can tell at once (the file does not read) or only when the moves are
  // played after Continue.
  bool refusedAtLaunch;
};

TEST_F(ResumeTest, ARecordThatDoesNotReplayIsSetAsideAndTheLevelStartsAfreshWithProgressKept) {
  const BadRecord cases[] = {
      {"cut short", std::string(kSixMoves).substr(0, 60), "line", true},
      {"a later version", With("match 1", "match 2"), "version '2' is not 1", true},
      {"level 0", With("level 3", "level 0"), "level '0'", true},
      {"a column out of any range", With("user 1", "user 1000"), "column '1000'", true},
      {"a column past the board", With("user 1", "user 3"), "the board has 3 columns", false},
      {"another level than the saved one", With("level 3", "level 4"), "it is of level 4", false},
      {"a move out of turn", With("move computer 1", "move user 1"),
       "move 1 (user, column 1): it was the computer's turn", false},
      // The sixth move completed the computer's column 2, and the turn stayed with it.
      {"the computer playing a complete column",
       With("move computer 2\nend 6", "move computer 2\nmove computer 2\nend 7"),
       "move 7 (computer, column 2): the computer's column is complete", false},
  };
  for (const BadRecord& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(aside());
    support::WriteFile(record(), c.text);
    {
      Launch game(data.path());
      ASSERT_TRUE(game.Settled());
      if (!c.refusedAtLaunch) {
        ASSERT_TRUE(game.MenuShown());
        ASSERT_TRUE(button_press::PressIfShown(ContinueButton()));
        game.Tick();
        ASSERT_TRUE(game.Until([] {
          const GameManager* flow = GameManager::Instance.get();
          return flow && !BoardManager::Instance->recorder.active() &&
                 button_press::CanPress(SelectionButton(PlayerGender::Female));
        }));
      }
      EXPECT_TRUE(game.ChoiceShown());
      EXPECT_FALSE(button_press::CanPress(ContinueButton()));
      EXPECT_EQ(game.log().Count(engine::LogLevel::Error, "match.txt"), 1u);
      EXPECT_EQ(game.log().Count(engine::LogLevel::Error, c.why), 1u);
      EXPECT_FALSE(std::filesystem::exists(record()));
      EXPECT_EQ(support::ReadFile(aside()), c.text);
      EXPECT_EQ(LevelManager::Instance->CurrentLevel(), kLevel);
      EXPECT_EQ(LevelManager::Instance->Coins(), kCoins);
    }
    engine::PrefsStore after(data.path() / "prefs.txt");
    EXPECT_EQ(after.GetInt(LevelManager::kLevelKey, 0), kLevel);
    EXPECT_EQ(after.GetInt(LevelManager::kCoinsKey, 0), kCoins);
  }
}

TEST_F(ResumeTest, TheRecordIsWrittenWhenEachMoveHasLandedAndRemovedAtGameOver) {
  HeadlessSession session(DefaultContentFolder(), data.path());
  struct Written {
    std::size_t moves;
    bool landed;
    bool onDisk;
  };
  std::vector<Written> writes;
  MatchRecorder::onWritten = [&](const MatchRecord& written) {
    const BoardManager* match = BoardManager::Instance.get();
    const Tile* hand = match ? match->currentTile.get() : nullptr;
    // Landed: the turn waits again, with the pushed-out tile at the centre of the table.
    const bool landed =
        written.moves.empty() || (match->state == BoardManager::State::WaitingForPlayerInput &&
                                  hand && glm::length(hand->transform().position()) < 1e-4f);
    std::string error;
    writes.push_back(
        {written.moves.size(), landed,
         ParseMatchRecord(support::ReadFile(record()), error) == std::optional(written)});
  };
  HeadlessGame game(session.content(), kLevel, PlayerGender::Female, 3);
  auto over = std::make_shared<bool>(false);
  GameManager::Instance->OnLevelComplete.AddListener([over](bool) { *over = true; });
  MatchBot bot;
  std::string lastOnDisk = support::ReadFile(record());
  int changesBetweenWrites = 0;
  std::size_t writesSeen = writes.size();
  for (int i = 0; i < 60 * 60 * 10 && !*over; ++i) {
    bot.Act();
    game.Tick();
    const std::string now = support::ReadFile(record());
    // Only a write changes the record, and only game over removes it.
    const bool removedAtGameOver = now.empty() && *over;
    if (now != lastOnDisk && writes.size() == writesSeen && !removedAtGameOver) {
      ++changesBetweenWrites;
    }
    lastOnDisk = now;
    writesSeen = writes.size();
  }
  MatchRecorder::onWritten = nullptr;
  ASSERT_TRUE(*over);
  EXPECT_FALSE(std::filesystem::exists(record()));
  EXPECT_EQ(changesBetweenWrites, 0);
  ASSERT_GE(writes.size(), 5u);
  for (std::size_t k = 0; k < writes.size(); ++k) {
    EXPECT_EQ(writes[k].moves, k);
    EXPECT_TRUE(writes[k].landed) << k;
    EXPECT_TRUE(writes[k].onDisk) << k;
  }
  EXPECT_EQ(session.engine().prefs().GetInt(LevelManager::kLevelKey, 0) >= kLevel, true);
}

// The process dies at random moments while it rewrites the record over and over: what is left
// is always a whole record, the one before or the one being written.
TEST_F(ResumeTest, AWriteKilledAnywhereLeavesTheOldRecordOrTheNewOneNeverHalfOfOne) {
  HeadlessSession session(DefaultContentFolder(), data.path());
  MatchRecord grown{
      .level = kLevel, .gender = PlayerGender::Male, .firstMoverDraw = 7, .moves = {}};
  ASSERT_TRUE(WriteMatchRecord(grown));
  for (int attempt = 0; attempt < 12; ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      MatchRecord r = grown;
      for (int i = 0; i < 100000; ++i) {
        // Long records, so that a write takes a while and a kill can fall inside one.
        for (int m = 0; m < 50; ++m) r.moves.push_back({Mover::User, m % 5});
        WriteMatchRecord(r);
      }
      _exit(0);
    }
    usleep(static_cast<useconds_t>(2000 + attempt * 1500));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string error;
    const std::optional<MatchRecord> left = ParseMatchRecord(support::ReadFile(record()), error);
    ASSERT_TRUE(left) << attempt << ": " << error;
    EXPECT_EQ(left->moves.size() % 50, 0u);
    // A leftover temporary file is never taken for the record, and the next write replaces it.
    ASSERT_TRUE(WriteMatchRecord(grown));
    EXPECT_EQ(ReadMatchRecord(), grown);
  }
  EXPECT_FALSE(std::filesystem::exists(aside()));
}

}  // namespace
