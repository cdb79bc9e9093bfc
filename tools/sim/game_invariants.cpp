#include "tools/sim/game_invariants.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/board/tile.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/ui/pause_menu.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "tools/sim/button_press.h"
#include "tools/sim/match_bot.h"

namespace {

// Points across the screen at which a button is looked for.
constexpr int kGridAcross = 12;
constexpr int kGridUp = 20;
// Looking across the screen costs a few hundred ray casts: every so many frames is enough to
// tell a stuck game from one that takes input.
constexpr int kLookEvery = 30;

std::string Describe(const Tile* tile) {
  if (!tile) return "no tile";
  std::ostringstream out;
  out << "tile '" << tile->sceneObject().name() << "'";
  if (tile->IsEmpty()) out << " (empty)";
  return out.str();
}

bool IsOpen(const engine::Ref<UIPanel>& panel) {
  const UIPanel* p = panel.get();
  return p && p->isOpen && p->sceneObject().activeInHierarchy();
}

// A button that moves the game on: the in-game ways out (home, the settings) do not.
bool Tappable(const engine::Button* button) {
  if (!button || !button->enabled() || !button->interactable()) return false;
  const UIManager* ui = UIManager::Instance.get();
  if (!ui) return true;
  const PauseMenu* pause = ui->GetComponent<PauseMenu>();
  return button != ui->ingameHomeButton.get() &&
         (!pause || button != pause->ingameSettingsButton.get());
}

}  // namespace

std::string DescribeGame() {
  std::ostringstream out;
  const BoardManager* match = BoardManager::Instance.get();
  if (!match) {
    out << "no match";
  } else {
    out << "match " << (match->enabled() ? "on" : "over") << ", "
        << (match->IsPlayerTurn() ? "user" : "computer") << "'s turn, "
        << (match->state == BoardManager::State::WaitingForPlayerInput ? "waiting" : "moving")
        << ", " << Describe(match->currentTile.get()) << " in hand";
  }
  const UIManager* ui = UIManager::Instance.get();
  if (!ui) {
    out << "; no interface";
    return out.str();
  }
  const std::pair<const engine::Ref<UIPanel>*, const char*> panels[] = {
      {&ui->selectGenderPanel, "gender choice"},
      {&ui->highlightTilePanel, "item highlight"},
      {&ui->levelWinPanel, "result"},
      {&ui->mainMenuPanel, "main menu"},
      {&ui->ingamePanel, "in-game panel"}};
  for (const auto& [panel, name] : panels) {
    if (IsOpen(*panel)) out << "; " << name << " open";
  }
  if (const engine::Image* fade = ui->blackFadeImage.get()) {
    if (fade->sceneObject().activeInHierarchy()) out << "; black fade at " << fade->color.a;
  }
  return out.str();
}

bool UserTurnWaits() {
  const BoardManager* match = BoardManager::Instance.get();
  return match && match->enabled() && match->IsPlayerTurn() && match->currentTile &&
         match->state == BoardManager::State::WaitingForPlayerInput;
}

bool SomeButtonAwaitsATap() {
  if (const UIManager* ui = UIManager::Instance.get()) {
    for (const engine::Ref<engine::Button>& known :
         {ui->selectBoyButton, ui->selectGirlButton, ui->claimItemButton, ui->nextLevelButton,
          ui->retryButton, ui->winPanelHomeButton, ui->playButton, ui->keepMatchButton,
          ui->discardMatchButton}) {
      if (button_press::CanPress(known)) return true;
    }
  }
  const engine::Engine& running = engine::Engine::current();
  const float w = static_cast<float>(running.screenWidth());
  const float h = static_cast<float>(running.screenHeight());
  for (int i = 0; i < kGridAcross; ++i) {
    for (int j = 0; j < kGridUp; ++j) {
      const engine::Vector2 at{(static_cast<float>(i) + 0.5f) * w / kGridAcross,
                               (static_cast<float>(j) + 0.5f) * h / kGridUp};
      const engine::Image* hit = engine::InterfaceEvents().Raycast(at);
      if (hit && Tappable(hit->sceneObject().GetComponentInParent<engine::Button>())) return true;
    }
  }
  return false;
}

std::optional<std::string> GameInvariants::Check() {
  if (auto fault = CheckLog()) return fault;
  if (auto fault = CheckProgress()) return fault;
  if (const BoardManager* match = BoardManager::Instance.get()) {
    if (auto fault = CheckTiles(*match)) return fault;
    if (auto fault = CheckScreens()) return fault;
  }
  return CheckTakingInput(engine::Time::timeAsDouble());
}

std::optional<std::string> GameInvariants::CheckLog() {
  // Counted by line number, so lines its owner cleared or the capture dropped are not read twice.
  const std::vector<engine::LogLine>& lines = log_.lines();
  const std::size_t first = log_.written() - lines.size();
  for (linesSeen_ = std::max(linesSeen_, first); linesSeen_ < log_.written(); ++linesSeen_) {
    const engine::LogLine& line = lines[linesSeen_ - first];
    if (line.level == engine::LogLevel::Error) return "an error was logged: " + line.text;
  }
  return std::nullopt;
}

std::optional<std::string> GameInvariants::CheckProgress() {
  const std::int32_t level = engine::Prefs::GetInt(LevelManager::kLevelKey, 1);
  const std::int32_t coins = engine::Prefs::GetInt(LevelManager::kCoinsKey, 0);
  std::optional<std::string> fault;
  if (LevelManager::progressResets != resetsSeen_) {
    resetsSeen_ = LevelManager::progressResets;  // the player asked for a start over
  } else if (level < level_) {
    fault =
        "the saved level went back from " + std::to_string(level_) + " to " + std::to_string(level);
  } else if (coins < coins_) {
    fault =
        "the saved coins went down from " + std::to_string(coins_) + " to " + std::to_string(coins);
  }
  level_ = level;
  coins_ = coins;
  return fault;
}

std::optional<std::string> GameInvariants::CheckTiles(const BoardManager& match) {
  if (match.tiles.empty()) return std::nullopt;  // not dealt yet
  std::vector<const Tile*> deal;
  for (const engine::Ref<engine::SceneObject>& object : match.tiles) {
    const engine::SceneObject* o = object.get();
    const Tile* tile = o ? o->GetComponent<Tile>() : nullptr;
    if (!tile) return std::string("a tile of the deal is gone while its match lives");
    deal.push_back(tile);
  }
  std::vector<const Tile*> slots;
  for (const Board* board : {match.PlayerBoard(), match.EnemyBoard()}) {
    if (!board) continue;
    for (const engine::Ref<BoardColumn>& c : board->columns) {
      const BoardColumn* column = c.get();
      if (!column) return std::string("a column of a board is gone while its match lives");
      for (std::size_t k = 0; k < column->tiles.size(); ++k) {
        const Tile* tile = column->tiles[k].get();
        if (!tile) {
          return "slot " + std::to_string(k) + " of column '" + column->sceneObject().name() +
                 "' holds no tile";
        }
        slots.push_back(tile);
      }
    }
  }
  const Tile* current = match.currentTile.get();
  if (current && match_.get() != &match) {
    match_ = BoardManager::Instance;
    empty_ = match.currentTile;  // the first current tile is the empty one
  }
  if (match_.get() == &match) {
    if (!current) return std::string("the match lost its current tile");
    if (!empty_) return std::string("the empty tile is gone while its match lives");
  }
  // Every tile in play: the deal and, once it came in, the empty tile.
  std::vector<const Tile*> inPlay = deal;
  if (match_.get() == &match) inPlay.push_back(empty_.get());
  const auto isDealt = [&deal](const Tile* t) {
    return std::find(deal.begin(), deal.end(), t) != deal.end();
  };
  for (const Tile* tile : slots) {
    if (!isDealt(tile) && std::find(inPlay.begin(), inPlay.end(), tile) == inPlay.end()) {
      if (!tile->IsEmpty()) return Describe(tile) + " is in a column but not of the deal";
      inPlay.push_back(tile);
    }
  }
  if (current && std::find(inPlay.begin(), inPlay.end(), current) == inPlay.end()) {
    if (!current->IsEmpty()) return Describe(current) + " is in hand but not of the deal";
    inPlay.push_back(current);
  }
  if (inPlay.size() > deal.size() + 1) return std::string("two empty tiles are in play");

  std::vector<const Tile*> sorted = slots;
  std::sort(sorted.begin(), sorted.end());
  if (auto twice = std::adjacent_find(sorted.begin(), sorted.end()); twice != sorted.end()) {
    return Describe(*twice) + " is in two slots";
  }
  const bool currentInColumn = std::binary_search(sorted.begin(), sorted.end(), current);
  int nowhere = 0;
  const Tile* lost = nullptr;
  for (const Tile* tile : inPlay) {
    if (tile != current && !std::binary_search(sorted.begin(), sorted.end(), tile)) {
      ++nowhere;
      lost = tile;
    }
  }
  const bool waits = match.state == BoardManager::State::WaitingForPlayerInput;
  if (currentInColumn) {
    // The tile that went in is placed; the one pushed out is on its way to the hand.
    if (nowhere != 1) {
      return Describe(current) + " is in a column and in hand, with " + std::to_string(nowhere) +
             " tiles on their way";
    }
    if (waits) return "the match waits for a move while " + Describe(lost) + " is on its way";
  } else if (nowhere != 0) {
    return Describe(lost) + " is neither in a column nor in hand (" + std::to_string(nowhere) +
           " such tiles)";
  }
  return std::nullopt;
}

std::optional<std::string> GameInvariants::CheckScreens() {
  if (!UserTurnWaits()) return std::nullopt;
  const UIManager* ui = UIManager::Instance.get();
  // The restart key takes the interface at once and the level scene at the next load; the stuck
  // rule catches a match left without one.
  if (!ui) return std::nullopt;
  const std::pair<const engine::Ref<UIPanel>*, const char*> modal[] = {
      {&ui->selectGenderPanel, "gender choice"},
      {&ui->highlightTilePanel, "item highlight"},
      {&ui->levelWinPanel, "result"},
      {&ui->mainMenuPanel, "main menu"}};
  for (const auto& [panel, name] : modal) {
    if (IsOpen(*panel)) return std::string("the user's turn waits while the ") + name + " is open";
  }
  return std::nullopt;
}

bool ABoardColumnCanBeTapped() {
  const BoardManager* match = BoardManager::Instance.get();
  const Board* board = match ? match->PlayerBoard() : nullptr;
  const CameraController* camera = CameraController::Instance.get();
  if (!board || !camera || !camera->mainCam) return false;
  for (const engine::Ref<BoardColumn>& c : board->columns) {
    const BoardColumn* column = c.get();
    if (!column || !column->boxCollider) continue;
    // The interface takes a tap it covers, so only an uncovered column can take one.
    if (!engine::InterfaceEvents().Raycast(MatchBot::ScreenPointOf(*column))) return true;
  }
  return false;
}

std::optional<std::string> GameInvariants::CheckTakingInput(double now) {
  const BoardManager* match = BoardManager::Instance.get();
  // The computer's turn goes on by itself; the user's takes input only where a column can be
  // tapped (a screen over the board, a pause say, must offer a button instead).
  const bool moveAwaited = match && match->enabled() &&
                           match->state == BoardManager::State::WaitingForPlayerInput &&
                           (!match->IsPlayerTurn() || ABoardColumnCanBeTapped());
  if (UserTurnWaits()) ++waitingFrames_;
  if (lastTakingInput_ < 0.0 || moveAwaited) {
    lastTakingInput_ = now;
    return std::nullopt;
  }
  if (engine::Time::frameCount() % kLookEvery != 0) return std::nullopt;
  if (SomeButtonAwaitsATap()) {
    lastTakingInput_ = now;
    return std::nullopt;
  }
  if (now - lastTakingInput_ > kStuckSeconds) {
    std::ostringstream out;
    out << "the game took no input for " << now - lastTakingInput_ << " s of game time ("
        << DescribeGame() << ")";
    return out.str();
  }
  return std::nullopt;
}
