#include "game/match/board_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "game/board/level_deal.h"
#include "game/levels/level_manager.h"
#include "game/match/game_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/character.h"
#include "game/presentation/particles_manager.h"
#include "game/util/math_parabola.h"
#include "game/util/tween_helpers.h"

using engine::Ref;
using engine::Tweens;
using engine::Vector3;

namespace {
constexpr Vector3 kCentre{0.0f, 0.0f, 0.0f};  // where the current tile waits between moves
constexpr float kReachTime = 0.3f;
constexpr float kArcHeight = 2.0f;
constexpr float kRayLength = 100.0f;
// A tile farther than this share of the arm's reach comes to the hand: the arm never reaches
// its full stretch, and the lean that follows only brings the shoulder nearer.
constexpr float kComfortableReach = 0.8f;
// How high over the shoulder the hand takes a tile it draws in, so that the tile clears its
// column's tiles on the way to the column.
constexpr float kDrawInLift = 0.6f;

// The nearest point to `tile` on its way along `along` that is `reach` from the shoulder; none
// when the whole way stays out of reach.
std::optional<Vector3> WithinReach(Vector3 tile, Vector3 along, Vector3 shoulder, float reach) {
  const Vector3 from = tile - shoulder;
  // |from + u along| = reach, the nearer root in 0..1.
  const float a = engine::Dot(along, along);
  const float b = engine::Dot(from, along);
  const float c = engine::Dot(from, from) - reach * reach;
  const float disc = b * b - a * c;
  if (a <= 0.0f || disc < 0.0f) return std::nullopt;
  const float u = (-b - std::sqrt(disc)) / a;
  if (u > 1.0f) return std::nullopt;
  return tile + along * std::max(u, 0.0f);
}

// Where the hand meets a tile out of its reach: the tile drawn along the table towards the
// shoulder, keeping its place across (so its way into a column keeps its timing) when that is
// enough, else straight towards the shoulder, until it is `reach` from the shoulder.
Vector3 MeetingPoint(Vector3 tile, Vector3 shoulder, float reach) {
  if (engine::SqrMagnitude(tile - shoulder) <= reach * reach) return tile;
  const Vector3 over = shoulder + Vector3{0.0f, kDrawInLift, 0.0f};
  if (auto along = WithinReach(tile, Vector3{tile.x, over.y, over.z} - tile, shoulder, reach)) {
    return *along;
  }
  return WithinReach(tile, over - tile, shoulder, reach).value_or(over);
}
}  // namespace

const ::LevelData* BoardManager::LevelData() const {
  if (dealtLevel_) return dealtLevel_;
  if (levelDatas.empty()) return nullptr;
  // Without a level manager (tools, tests) the first level plays.
  const std::int32_t level = LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 1;
  return levelDatas[LevelRecordIndex(level, levelDatas.size())];
}

Character* BoardManager::ourCharacter() const {
  return ourPlayer == PlayerGender::Male ? maleCharacter.get() : femaleCharacter.get();
}

Character* BoardManager::enemyCharacter() const {
  return ourPlayer == PlayerGender::Female ? maleCharacter.get() : femaleCharacter.get();
}

engine::Rig* BoardManager::CurrentPlayerRig() const {
  return currentPlayer == PlayerGender::Male ? maleRig.get() : femaleRig.get();
}

engine::Transform* BoardManager::CurrentPlayerIKTarget() const {
  return currentPlayer == PlayerGender::Male ? maleIKTarget.get() : femaleIKTarget.get();
}

engine::Transform* BoardManager::CurrentIKRestPos() const {
  return currentPlayer == PlayerGender::Male ? maleIKRestPos.get() : femaleIKRestPos.get();
}

void BoardManager::Awake() {
  Instance = this;
  const ::LevelData* level = LevelData();
  if (!level) {
    engine::Log::Warning("match controller '", sceneObject().name(),
                         "' has no level records: no characters sit at the table");
    return;
  }
  auto make = [](const CharacterData* data, const Ref<engine::Transform>& spawn) -> Character* {
    if (!data || !data->model || !spawn) return nullptr;
    engine::SceneObject& made =
        engine::Instantiate(*data->model, spawn->position(), spawn->rotation());
    return made.GetComponent<Character>();
  };
  maleCharacter = make(level->maleCharacter, maleSpawnTransform);
  femaleCharacter = make(level->femaleCharacter, femaleSpawnTransform);
  if (Character* boy = maleCharacter.get()) {
    maleRig = boy->Rig();
    maleIKTarget = boy->IkTarget();
  }
  if (Character* girl = femaleCharacter.get()) {
    femaleRig = girl->Rig();
    femaleIKTarget = girl->IkTarget();
  }
  if (engine::Transform* parent = animatedChars.get()) {
    for (const Ref<Character>& c : {maleCharacter, femaleCharacter}) {
      if (c) c->transform().SetParent(parent, /*worldPositionStays=*/true);
    }
  }
}

void BoardManager::Start() {
  const Ref<BoardManager> self(this);
  auto highlight = [self](Tile& item, PlayerGender unlockedBy, PlayerGender user,
                          std::function<void()> done) {
    if (GameManager* flow = GameManager::Instance.get()) {
      flow->HighlightTile(item, unlockedBy, user, std::move(done));
      return;
    }
    engine::Log::Error("match controller '", self ? self->sceneObject().name() : "",
                       "' cannot highlight a completed column: no game flow");
    if (done) done();
  };
  for (const Ref<Board>& board : {playerBoard, enemyBoard}) {
    if (board) board->highlight = highlight;
  }
  if (Board* board = playerBoard.get()) {
    board->OnBoardValid.AddListener([self] {
      if (self) self->OnPlayerWin();
    });
  }
  if (Board* board = enemyBoard.get()) {
    board->OnBoardValid.AddListener([self] {
      if (self) self->OnPlayerLose();
    });
  }
  if (engine::Rig* rig = maleRig.get()) rig->SetWeight(0.0f);
  if (engine::Rig* rig = femaleRig.get()) rig->SetWeight(0.0f);
}

void BoardManager::SetPlayerType(PlayerGender _playerType) {
  ourPlayer = _playerType;
  const ::LevelData* level = LevelData();
  dealtLevel_ = level;
  const std::int32_t seed =
      !level ? 0 : (ourPlayer == PlayerGender::Male ? level->boyPlayerSeed : level->girlPlayerSeed);
  _rand = SubtractiveRandom(seed);
  enemyPlayer = Other(ourPlayer);
  if (ourPlayer == PlayerGender::Female) {
    if (engine::Transform* chars = animatedChars.get()) {
      chars->RotateAround(chars->position(), {0.0f, 1.0f, 0.0f}, 180.0f);
    }
  }
  InitialiseBoard();
}

void BoardManager::InitialiseBoard() {
  const ::LevelData* level = LevelData();
  if (!level || !maleTilePrefab || !femaleTilePrefab || !columnPrefab || !playerBoard ||
      !enemyBoard) {
    engine::Log::Error("match controller '", sceneObject().name(),
                       "' cannot deal: its level record, tile and column templates and boards "
                       "must be set");
    return;
  }
  const auto columns = static_cast<int>(level->playerSprites.size());
  boardSize = {columns, level->columnLength};
  tiles.clear();
  const int count = rules::DealtTileCount(columns, boardSize.y);
  for (int m = 0; m < count; ++m) {
    const rules::MadeTile made = rules::MadeTileAt(m, boardSize.y);
    const auto index = static_cast<std::size_t>(made.column);
    const bool boy = made.gender == PlayerGender::Male;
    tiles.emplace_back(GetNewTile(boy ? level->playerSprites[index] : level->enemySprites[index],
                                  boy ? *maleTilePrefab : *femaleTilePrefab));
  }
  GenerateRandomLoop(tiles);
  const auto half = static_cast<std::size_t>(rules::BoardShare(static_cast<int>(tiles.size())));
  const std::span<const Ref<engine::SceneObject>> all(tiles);
  playerBoard->Initialise(boardSize, tileSize, gapBetWeenTiles, *columnPrefab, {0, 0, 1},
                          all.subspan(0, half), false);
  enemyBoard->Initialise(boardSize, tileSize, gapBetWeenTiles, *columnPrefab, {0, 0, -1},
                         all.subspan(half, half), true);
  core_.Deal(DealPlanOf(*level, ourPlayer), ourPlayer);
  CheckDealtAsTheCore();
}

void BoardManager::CheckDealtAsTheCore() const {
  for (const auto& [board, dealt] : {std::pair{playerBoard.get(), &core_.userBoard()},
                                     std::pair{enemyBoard.get(), &core_.computerBoard()}}) {
    bool same = static_cast<int>(board->columns.size()) == dealt->columns;
    for (int c = 0; same && c < dealt->columns; ++c) {
      const BoardColumn* column = board->columns[static_cast<std::size_t>(c)].get();
      const std::span<const rules::TileFace> faces = dealt->column(c);
      same = column && column->tiles.size() == faces.size();
      for (std::size_t i = 0; same && i < faces.size(); ++i) {
        same = RulesFace(column->tiles[i].get()).item == faces[i].item;
      }
    }
    if (!same) {
      engine::Log::Error("match controller '", sceneObject().name(), "' dealt board '",
                         board->sceneObject().name(), "' otherwise than the match's rules");
    }
  }
}

std::vector<Ref<engine::SceneObject>>& BoardManager::GenerateRandomLoop(
    std::vector<Ref<engine::SceneObject>>& listToShuffle) {
  rules::Shuffle(std::span(listToShuffle), _rand);
  return listToShuffle;
}

engine::SceneObject& BoardManager::GetNewTile(const TileData* tileData,
                                              const engine::SceneObject& prefab) {
  engine::SceneObject& made =
      engine::Instantiate(prefab, transform().position(), engine::Identity());
  if (Tile* tile = made.GetComponent<Tile>()) tile->SetTileData(tileData);
  return made;
}

engine::SceneObject* BoardManager::MakeEmptyTile(Vector3 at) {
  if (!emptyTilePrefab) return nullptr;
  const engine::Transform* spawn = emptyTileSpawnTransform.get();
  engine::SceneObject& empty =
      engine::Instantiate(*emptyTilePrefab, at, spawn ? spawn->rotation() : engine::Identity());
  currentTile = empty.GetComponent<Tile>();
  return &empty;
}

void BoardManager::TakeShownPosition() {
  std::vector<rules::TileFace> shown[2];
  std::vector<rules::Item> collected[2];
  const Board* boards[] = {playerBoard.get(), enemyBoard.get()};
  for (std::size_t b = 0; b < 2; ++b) {
    if (!boards[b]) continue;
    for (const Ref<BoardColumn>& column : boards[b]->columns) {
      if (!column) continue;
      for (const Ref<Tile>& tile : column->tiles) shown[b].push_back(RulesFace(tile.get()));
    }
    for (const TileData* item : boards[b]->collectedTiles) collected[b].push_back(RulesItem(item));
  }
  core_.Arrange(shown[0], shown[1], collected[0], collected[1], RulesFace(currentTile.get()),
                IsPlayerTurn());
}

void BoardManager::StartGame(bool startWithPlayer) {
  currentPlayer = startWithPlayer ? ourPlayer : enemyPlayer;
  core_.Start(startWithPlayer);
  if (!emptyTilePrefab) {
    engine::Log::Error("match controller '", sceneObject().name(), "' has no empty tile template");
    return;
  }
  const engine::Transform* spawn = emptyTileSpawnTransform.get();
  engine::SceneObject& empty = *MakeEmptyTile(spawn ? spawn->position() : kCentre);
  const Ref<BoardManager> self(this);
  Tweens()
      .Move(empty.transform(), kCentre, 0.8f)
      .SetEase(engine::Ease::OutBounce)
      .OnComplete([self] {
        if (!self) return;
        self->state = State::WaitingForPlayerInput;
        self->playStarted_ = true;
        // The tutorial level always starts with the user.
        if (ShowTutorial()) self->emptyTileTutorial.Show();
      });
}

const std::vector<const TileData*>* BoardManager::GetBoyCollectedTiles() const {
  const Board* board = ourPlayer == PlayerGender::Male ? playerBoard.get() : enemyBoard.get();
  return board ? &board->collectedTiles : nullptr;
}

const std::vector<const TileData*>* BoardManager::GetGirlCollectedTiles() const {
  const Board* board = ourPlayer == PlayerGender::Female ? playerBoard.get() : enemyBoard.get();
  return board ? &board->collectedTiles : nullptr;
}

void BoardManager::Update() {
  if (currentPlayer == ourPlayer) {
    HandlePlayerInput();
  } else {
    HandleBotInput();
  }
}

BoardManager::Turn BoardManager::ShownTurn() const {
  if (!playStarted_ || !enabled()) return Turn::Nobody;
  return IsPlayerTurn() ? Turn::User : Turn::Computer;
}

bool BoardManager::ShowTutorial() {
  const GameManager* flow = GameManager::Instance.get();
  return flow && flow->showTutorial;
}

BoardColumn* BoardManager::ColumnUnderPointer() const {
  const CameraController* controller = CameraController::Instance.get();
  const engine::Camera* camera = controller ? controller->mainCam.get() : nullptr;
  if (!camera) return nullptr;
  engine::RaycastHit hit;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  if (!engine::Physics::Raycast(ray, kRayLength, columnLayerMask, hit)) return nullptr;
  const engine::Collider* collider = hit.collider.get();
  return collider ? collider->sceneObject().GetComponent<BoardColumn>() : nullptr;
}

void BoardManager::HandlePlayerInput() {
  // A held match takes no move, wherever the board lies: a screen over it may not cover it yet.
  if (engine::Time::timeScale() <= 0.0f) {
    selectedColumn.Reset();
    return;
  }
  if (state != State::WaitingForPlayerInput) return;
  if (engine::Input::GetMouseButtonDown(0)) {
    // A press beside the columns keeps whatever was selected.
    if (BoardColumn* pressed = ColumnUnderPointer()) selectedColumn = pressed;
  }
  if (!engine::Input::GetMouseButtonUp(0)) return;
  BoardColumn* released = ColumnUnderPointer();
  if (released && released == selectedColumn.get() && currentTile) {
    state = State::IgnoreInput;
    if (ShowTutorial()) {
      if (currentTile->IsEmpty()) {
        emptyTileTutorial.Hide();
      } else {
        normalTileTutorial.Hide();
      }
    }
    MoveCurrentTileInto(*released);
  }
  selectedColumn.Reset();
}

void BoardManager::HandleBotInput() {
  if (state != State::WaitingForPlayerInput || !currentTile || !enemyBoard) return;
  BoardColumn* chosen = enemyBoard->GetColumnForInsertingTile(*currentTile);
  state = State::IgnoreInput;
  if (!chosen) {
    engine::Log::Warning("the computer has no column to play: every one is complete");
    return;
  }
  const Ref<BoardManager> self(this);
  const Ref<BoardColumn> column(chosen);
  Tweens().DelayedCall(0.5f, [self, column] {
    if (self && column) self->MoveCurrentTileInto(*column);
  });
}

void BoardManager::MoveCurrentTileInto(BoardColumn& column) {
  Tile* tile = currentTile.get();
  Board* board = IsPlayerTurn() ? playerBoard.get() : enemyBoard.get();
  if (!tile || !board) return;
  const auto at = std::find(board->columns.begin(), board->columns.end(), Ref<BoardColumn>(column));
  const auto index = static_cast<std::int32_t>(at - board->columns.begin());
  const PlayerGender mover = currentPlayer;
  const rules::MoveOutcome outcome =
      core_.current() == mover ? core_.Move(index) : rules::MoveOutcome{};
  if (!outcome.played) {
    engine::Log::Error("match controller '", sceneObject().name(), "' cannot play column '",
                       column.sceneObject().name(), "': the match refuses it");
    state = State::WaitingForPlayerInput;
    return;
  }
  recorder.MoveStarted(IsPlayerTurn() ? Mover::User : Mover::Computer, index);
  const Ref<BoardManager> self(this);
  const Ref<Board> shown(board);
  const Ref<BoardColumn> target(column);
  const Ref<Tile> moving(tile);
  const float spacing = tileSize.y + gapBetWeenTiles;
  SnapHandOnTile(*tile, kReachTime,
                 [self, shown, target, moving, spacing, what = Shown(outcome, mover)] {
                   if (!self || !shown || !target || !moving) return;
                   shown->PlayMove(
                       *target, *moving, what, self->HandReach(),
                       [self](Tile& pushedOut) {
                         if (self) self->PickUpNewTileFromColumn(pushedOut);
                       },
                       spacing);
                 });
}

ColumnOutcome BoardManager::Shown(const rules::MoveOutcome& outcome, PlayerGender mover) const {
  return {.complete = outcome.columnComplete,
          .collected = outcome.collected,
          .boardComplete = outcome.boardComplete,
          .mover = mover,
          .user = ourPlayer};
}

BoardColumn::Reach BoardManager::HandReach() {
  return [self = Ref<BoardManager>(this)](Tile& tile, std::function<void()> arrived) {
    if (self) self->SnapHandOnTile(tile, kReachTime, std::move(arrived));
  };
}

void BoardManager::PickUpNewTileFromColumn(Tile& newTile) {
  currentTile = newTile;
  const Ref<BoardManager> self(this);
  const Ref<Tile> picked(newTile);
  Tweens().DelayedCall(0.1f, [self, picked] {
    if (!self || !picked) return;
    // The tile in hand lies as the core holds it.
    if (picked->UpsideDown() != self->core_.inHand().faceDown) picked->Flip(0.3f);
    engine::Transform& t = picked->transform();
    ExtensionMethods::ParabolaTween(t, t.position(), kCentre, kArcHeight, 0.3f)
        .OnComplete([self, picked] {
          if (!self || !picked) return;
          self->UnSnapHand(kReachTime);
          self->currentPlayer = self->core_.current();
          // After the move that ended the match no move is awaited, recorded or hinted at: the
          // tile in hand only comes to rest where the last one lay.
          if (self->core_.over()) return;
          self->state = State::WaitingForPlayerInput;
          self->recorder.MoveLanded();
          self->ShowTutorialFor(*picked);
        });
  });
}

void BoardManager::ShowTutorialFor(const Tile& picked) {
  if (currentPlayer != ourPlayer || !ShowTutorial()) return;
  if (picked.IsEmpty()) {
    emptyTileTutorial.Show();
  } else if (!normalTileTutorial.shown) {
    normalTileTutorial.Show(picked.TileData());
  }
}

std::string BoardManager::ResumeMoves(const MatchRecord& record, bool startWithPlayer) {
  Board* boards[] = {playerBoard.get(), enemyBoard.get()};
  if (!boards[0] || !boards[1] || boards[0]->columns.empty() || boards[1]->columns.empty()) {
    return "the boards were not dealt";
  }
  currentPlayer = startWithPlayer ? ourPlayer : enemyPlayer;
  core_.Start(startWithPlayer);
  if (!MakeEmptyTile(kCentre)) return "there is no empty tile template";
  const float spacing = tileSize.y + gapBetWeenTiles;
  for (std::size_t i = 0; i < record.moves.size(); ++i) {
    const RecordedMove& move = record.moves[i];
    const bool user = move.mover == Mover::User;
    const std::string which = "move " + std::to_string(i + 1) + " (" +
                              (user ? "user" : "computer") + ", column " +
                              std::to_string(move.column) + ")";
    if (user != core_.userTurn()) {
      return which + ": it was the " + (user ? "computer" : "user") + "'s turn";
    }
    Board& board = *boards[user ? 0 : 1];
    const rules::Board& rules = user ? core_.userBoard() : core_.computerBoard();
    const auto c = static_cast<std::size_t>(move.column);
    if (c >= board.columns.size() || c >= rules.summaries.size()) {
      return which + ": the board has " + std::to_string(board.columns.size()) + " columns";
    }
    BoardColumn* column = board.columns[c].get();
    Tile* inHand = currentTile.get();
    if (!column || !inHand) return which + ": the column or the tile in hand is gone";
    // The computer never plays a column that is complete already.
    if (!user && rules.summaries[c].valid) return which + ": the computer's column is complete";
    const PlayerGender mover = core_.current();
    const rules::MoveOutcome outcome = core_.Move(move.column);
    Tile& pushedOut = board.PlayMoveAtOnce(*column, *inHand, Shown(outcome, mover), spacing);
    if (outcome.boardComplete) {
      return which + ": it completes the board, and a finished match leaves no record";
    }
    if (pushedOut.UpsideDown() != core_.inHand().faceDown) pushedOut.Flip(0.0f);
    pushedOut.transform().SetPosition(kCentre);
    currentTile = pushedOut;
    currentPlayer = core_.current();
  }
  state = State::WaitingForPlayerInput;
  playStarted_ = true;
  recorder.Continue(record);
  // The hints start over: the first one the user sees is the first of its kind.
  if (const Tile* inHand = currentTile.get()) ShowTutorialFor(*inHand);
  return {};
}

void BoardManager::OnPlayerWin() {
  if (ParticlesManager* particles = ParticlesManager::Instance()) {
    particles->SpawnParticle(winParticleName, {0.0f, 5.0f, -4.0f});
  }
  SetEnabled(false);
  if (Character* c = ourCharacter()) c->PlayHappyReaction();
  if (Character* c = enemyCharacter()) c->PlayAngryReaction();
  ReportGameOver(true);
}

void BoardManager::OnPlayerLose() {
  if (Character* c = enemyCharacter()) c->PlayHappyReaction();
  if (Character* c = ourCharacter()) c->PlayAngryReaction();
  SetEnabled(false);
  ReportGameOver(false);
}

void BoardManager::ReportGameOver(bool win) {
  GameManager* flow = GameManager::Instance.get();
  if (!flow) {
    engine::Log::Error("match controller '", sceneObject().name(),
                       "' found no game flow to report the ", win ? "win" : "loss", " to");
    recorder.End(true);  // nobody saves this end: the record must not offer it again
    return;
  }
  // The flow saves the level's end and then ends the record.
  flow->GameOver(win);
}

void BoardManager::SnapHandOnTile(Tile& tile, float snapTime,
                                  std::function<void()> onSnapcallBack) {
  // A player who moves again at once still has the last withdrawal running; left alone, its
  // tweens (stepped after this routine) would pull the hand back to rest for the whole reach.
  Withdrawal& withdrawal = CurrentWithdrawal();
  withdrawal.arc.Kill();
  withdrawal.fade.Kill();
  engine::StopRoutine(snapHandCoroutine);
  heldTile_ = nullptr;
  snapHandCoroutine =
      engine::StartRoutine(*this, SnapHandCoroutine(tile, snapTime, std::move(onSnapcallBack)));
}

engine::Routine BoardManager::SnapHandCoroutine(Ref<Tile> tile, float snapTime,
                                                std::function<void()> onSnapcallBack) {
  // Rig and hand target are those of whoever holds the turn now, for the whole run.
  const Ref<engine::Transform> hand(CurrentPlayerIKTarget());
  const Ref<engine::Rig> rig(CurrentPlayerRig());
  float timer = 0.0f;
  const float startRigWeight = rig ? rig->weight() : 0.0f;
  const Vector3 startPos = hand ? hand->position() : kCentre;
  // A tile beyond the arm comes to meet the hand, over the same time the hand reaches out.
  const Vector3 tileFrom = tile ? tile->transform().position() : kCentre;
  const engine::Transform* shoulder = rig ? rig->shoulder.get() : nullptr;
  const Vector3 meet =
      shoulder ? MeetingPoint(tileFrom, shoulder->position(), kComfortableReach * rig->Reach())
               : tileFrom;
  while (timer < snapTime) {
    if (!tile) co_return;
    const float t = timer / snapTime;
    if (rig) rig->SetWeight(startRigWeight + std::clamp(t, 0.0f, 1.0f) * (1.0f - startRigWeight));
    if (meet != tileFrom) {
      tile->transform().SetPosition(engine::Lerp(tileFrom, meet, t * t * (3.0f - 2.0f * t)));
    }
    if (hand) {
      hand->SetPosition(
          MathParabola::Parabola(startPos, tile->transform().position(), kArcHeight, t));
    }
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  if (rig) rig->SetWeight(1.0f);
  if (tile && meet != tileFrom) tile->transform().SetPosition(meet);
  if (onSnapcallBack) onSnapcallBack();
  // Hold: the hand rides with the tile until the next snap or the withdrawal stops this. The
  // tile's tweens move it after this routine's step, so LateUpdate sets the target once more.
  heldTile_ = tile;
  heldTarget_ = hand;
  while (tile) {
    if (hand) hand->SetPosition(tile->transform().position());
    co_await engine::NextFrame{};
  }
}

void BoardManager::LateUpdate() {
  const Tile* tile = heldTile_.get();
  engine::Transform* target = heldTarget_.get();
  if (tile && target) target->SetPosition(tile->transform().position());
}

void BoardManager::UnSnapHand(float unSnapTime) {
  engine::StopRoutine(snapHandCoroutine);
  heldTile_ = nullptr;
  Withdrawal& withdrawal = CurrentWithdrawal();
  engine::Transform* hand = CurrentPlayerIKTarget();
  const engine::Transform* rest = CurrentIKRestPos();
  if (hand && rest) {
    withdrawal.arc = ExtensionMethods::ParabolaTween(*hand, hand->position(), rest->position(),
                                                     kArcHeight, unSnapTime);
  }
  engine::Rig* rig = CurrentPlayerRig();
  // After a reach the weight is 1; after the last move of a match the reactions have already
  // let go, and the hand must not reach out again.
  const float from = rig ? rig->weight() : 1.0f;
  withdrawal.fade = Tweens()
                        .Value(from, 0.0f, unSnapTime,
                               [held = Ref<engine::Rig>(rig)](float w) {
                                 if (held) held->SetWeight(w);
                               })
                        .SetTarget(sceneObject());
}

BoardManager::Withdrawal& BoardManager::CurrentWithdrawal() {
  return currentPlayer == PlayerGender::Male ? maleWithdrawal_ : femaleWithdrawal_;
}
