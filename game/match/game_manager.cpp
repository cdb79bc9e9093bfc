#include "game/match/game_manager.h"
#include "game/settings/player_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tween_service.h"
#include "game/analytics/ga_event_manager.h"
#include "game/board/board_rules.h"
#include "game/board/tile.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/object_pooler.h"
#include "game/presentation/turn_arrow.h"
#include "game/sound/sound_effects.h"
#include "game/ui/ui_manager.h"
#include "game/util/game_layers.h"
#include "game/util/geometry_helpers.h"
#include "game/util/tween_helpers.h"

using engine::Ref;
using engine::Tweens;

// One highlight, from the call to its callback.
struct GameManager::Highlight {
  Ref<GameManager> flow;
  Ref<Tile> tile;
  std::function<void()> callback;
  engine::Vector3 originalPos{0.0f};
  engine::Quaternion orignalRot = engine::Identity();
  int originalLayer = 0;
  bool unlockedByPlayer = false;
  bool returned = false;
};

namespace {
std::int32_t CurrentLevel() {
  return LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 1;
}
}  // namespace

// Flies the tile back, restores its layer and the highlight camera, and lets the board go on.
void GameManager::Return(const std::shared_ptr<Highlight>& h) {
  if (h->returned) return;
  h->returned = true;
  Tile* tile = h->tile.get();
  if (!tile) return;
  engine::SceneObject& object = tile->sceneObject();
  // Completing the spin here is what cuts it short after an early claim.
  Tweens().Kill(object, /*complete=*/true);
  if (UIManager::Instance) UIManager::Instance->HideHighlightPanel(false);
  Tweens().Move(tile->transform(), h->originalPos, 0.3f).SetEase(engine::Ease::OutQuad);
  ExtensionMethods::QuaternionTweenLocal(object, h->orignalRot, 0.3f).OnComplete([h] {
    if (Tile* t = h->tile.get())
      ExtensionMethods::SetLayerRecursive(t->sceneObject(), h->originalLayer);
    if (GameManager* flow = h->flow.get()) {
      if (engine::Camera* camera = flow->highlightCamera.get())
        camera->sceneObject().SetActive(false);
    }
    if (h->callback) h->callback();
  });
}

void GameManager::Awake() {
  Instance = this;
  highlightItemLayer_ = engine::Layers::NameToLayer(kHighlightLayerName);
  if (engine::Camera* camera = highlightCamera.get()) camera->sceneObject().SetActive(false);
}

void GameManager::Start() {
  showTutorial =
      LevelManager::Instance && rules::IsTutorialLevel(LevelManager::Instance->CurrentLevel());
  currentVibrationsInterval_ = 0.0f;
  OnGameStart.AddListener([] {});
}

void GameManager::Update() {
  if (currentVibrationsInterval_ < vibrationsInterval) {
    currentVibrationsInterval_ += engine::Time::deltaTime();
  }
}

void GameManager::Vibrate() {
  if (currentVibrationsInterval_ < vibrationsInterval) return;
  currentVibrationsInterval_ = 0.0f;
  // The player's setting lives with the interface; without one there is nobody to feel it.
  if (player_settings::Vibration()) {
    engine::Application::Vibrate(vibrationStrength, vibrationMilliseconds);
  }
}

void GameManager::SelectGender(PlayerGender gender) {
  BoardManager* match = BoardManager::Instance.get();
  if (!match) {
    engine::Log::Error("game flow '", sceneObject().name(), "' found no match controller to deal");
    return;
  }
  match->SetPlayerType(gender);
  if (CameraController::Instance) {
    CameraController::Instance->SetTarget(boardCamOffsetData.get(), false, 0.5f);
  }
  const int r = rules::DrawFirstMover(engine::Random{});
  engine::Log::Info("first-mover draw: ", r);
  startWithPlayer_ = rules::UserMovesFirst(r, showTutorial);
  match->recorder.Begin(CurrentLevel(), gender, r);
  GAEventManager::LogLevelStartEvent(CurrentLevel());
  OnGameStart.Invoke();
  const Ref<GameManager> self(this);
  Tweens().DelayedCall(2.0f, [self] {
    if (self) self->StartGame(self->startWithPlayer_);
  });
}

void GameManager::ResumeMatch(MatchRecord record,
                              std::function<void(const std::string& error)> done) {
  auto fail = [&done](const std::string& why) {
    if (done) done(why);
  };
  BoardManager* match = BoardManager::Instance.get();
  if (!match) return fail("there is no match controller");
  const std::int32_t level = CurrentLevel();
  if (record.level != level) {
    return fail("it is of level " + std::to_string(record.level) + ", and level " +
                std::to_string(level) + " is the one to play");
  }
  if (!match->LevelData()) return fail("there is no level record to deal");
  match->SetPlayerType(record.gender);
  if (CameraController::Instance) {
    CameraController::Instance->SetTarget(boardCamOffsetData.get(), false, 0.5f);
  }
  startWithPlayer_ = rules::UserMovesFirst(record.firstMoverDraw, showTutorial);
  // The arrow has long stopped and gone.
  if (TurnArrow* arrow = TurnArrow::Instance.get()) arrow->sceneObject().SetActive(false);
  engine::StartRoutine(*this, ReplayAfterDeal(std::move(record), std::move(done)));
}

engine::Routine GameManager::ReplayAfterDeal(MatchRecord record,
                                             std::function<void(const std::string& error)> done) {
  // The dealt tiles turn face down at their first frame; the moves are played on them after it.
  co_await engine::NextFrame{};
  BoardManager* match = BoardManager::Instance.get();
  const std::string error =
      match ? match->ResumeMoves(record, startWithPlayer_) : "the match controller is gone";
  if (done) done(error);
}

void GameManager::StartGame(bool startWithPlayer) {
  TurnArrow* arrow = TurnArrow::Instance.get();
  auto begin = [startWithPlayer] {
    if (TurnArrow::Instance) TurnArrow::Instance->Hide();
    if (BoardManager* match = BoardManager::Instance.get()) {
      match->StartGame(startWithPlayer);
    } else {
      engine::Log::Error("the match cannot begin: there is no match controller");
    }
  };
  if (!arrow) {
    begin();
    return;
  }
  arrow->PlayRotationAnim(startWithPlayer, 3.0f).OnComplete(begin);
}

void GameManager::GameOver(bool win) {
  PlaySoundEffect(win ? SoundEffect::Win : SoundEffect::Loss);
  const std::int32_t level = CurrentLevel();
  // Saved before anything tells of the end: a kill after the report cannot lose the level.
  SettleLevelEnd(win);
  if (win) {
    GAEventManager::LogLevelEndEvent(level);
  } else {
    GAEventManager::LogLevelFailEvent(level);
  }
  Vibrate();
  if (OnLevelComplete.hasListeners()) OnLevelComplete.Invoke(win);
}

void GameManager::SettleLevelEnd(bool win) {
  BoardManager* match = BoardManager::Instance.get();
  LevelManager* levels = LevelManager::Instance.get();
  const std::optional<std::int32_t> finished =
      match ? match->recorder.FinishedMark() : std::nullopt;
  const bool saved =
      !levels ||
      levels->SettleLevelEnd(win, CoinsWon(match ? match->LevelData() : nullptr, win), finished);
  if (match) match->recorder.End(saved);
}

void GameManager::HighlightTile(Tile& tileToHighlight, PlayerGender unlockedByGender,
                                PlayerGender playerGender, std::function<void()> callback) {
  // A completed column is heard and felt as well as seen.
  PlaySoundEffect(SoundEffect::ColumnComplete);
  Vibrate();
  auto h = std::make_shared<Highlight>();
  h->flow = this;
  h->tile = tileToHighlight;
  h->callback = std::move(callback);
  engine::Transform& t = tileToHighlight.transform();
  h->originalPos = t.position();
  h->orignalRot = t.localRotation();
  h->originalLayer = tileToHighlight.sceneObject().layer();
  if (engine::Camera* camera = highlightCamera.get()) camera->sceneObject().SetActive(true);
  h->unlockedByPlayer = unlockedByGender == playerGender;
  const TileData* item = tileToHighlight.TileData();
  if (UIManager::Instance) {
    if (item) {
      UIManager::Instance->ShowHighlightPanel(unlockedByGender, playerGender, *item);
    } else {
      UIManager::Instance->ShowHighlightPanel(unlockedByGender, playerGender, nullptr);
    }
  } else if (h->unlockedByPlayer) {
    // Without an interface nobody can press the claim button: the item comes back on its own.
    engine::Log::Warning("no interface to claim the item: it returns by itself");
    h->unlockedByPlayer = false;
  }
  ExtensionMethods::SetLayerRecursive(tileToHighlight.sceneObject(), highlightItemLayer_);
  const engine::Transform* place = highlightTransform.get();
  if (!place) {
    engine::Log::Error("game flow '", sceneObject().name(), "' has no highlight transform");
    Return(h);
    return;
  }
  engine::StartRoutine(*this, Presenting(h, place->position(), place->rotation()));
}

engine::Routine GameManager::Presenting(std::shared_ptr<Highlight> h, engine::Vector3 to,
                                        engine::Quaternion turned) {
  using engine::WaitForTween;
  // The routine stops with the flow; a tile that goes ends the highlight where it is.
  engine::Transform& t = h->tile->transform();
  Tweens().Move(t, to, 0.5f).SetEase(engine::Ease::OutQuad);
  if (!co_await WaitForTween{
          ExtensionMethods::QuaternionTweenLocal(h->tile->sceneObject(), turned, 0.6f)
              .SetEase(engine::Ease::OutQuad)} ||
      !h->tile) {
    co_return;
  }
  // From here the user may claim it, which cuts the spin and the wait short.
  if (h->unlockedByPlayer) {
    engine::StartRoutine(*this, WaitingForClaimButtonCoroutine([h] { Return(h); }));
  }
  const engine::Vector3 up = CameraController::Instance
                                 ? CameraController::Instance->transform().up()
                                 : engine::Vector3{0.0f, 1.0f, 0.0f};
  if (!co_await WaitForTween{
          Tweens()
              .Rotate(h->tile->transform(), up, 720.0f, 0.7f, engine::Space::World)
              .SetEase(engine::Ease::OutBack)}) {
    co_return;
  }
  if (!co_await WaitForTween{Tweens().DelayedCall(0.8f, [] {})}) co_return;
  if (!h->unlockedByPlayer) Return(h);
}

engine::Routine GameManager::WaitingForClaimButtonCoroutine(std::function<void()> callback) {
  auto claimBtnPressed = std::make_shared<bool>(false);
  if (UIManager::Instance) {
    UIManager::Instance->OnItemClaimButtonClicked.AddListener(
        [claimBtnPressed] { *claimBtnPressed = true; });
  }
  while (!*claimBtnPressed) co_await engine::NextFrame{};
  if (callback) callback();
}
