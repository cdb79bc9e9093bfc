#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/rig.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "game/board/board.h"
#include "game/board/player_gender.h"
#include "game/board/rules_match.h"
#include "game/board/subtractive_random.h"
#include "game/board/tile.h"
#include "game/levels/level_data.h"
#include "game/match/empty_tile_tutorial.h"
#include "game/match/match_record.h"
#include "game/match/match_recorder.h"
#include "game/match/normal_tile_tutorial.h"

class Character;

// The match controller: it owns the match on the rules core, and the two boards and characters
// that show it. It deals the tiles from the level record, runs the turn loop, has the core decide
// and apply every move and then has the boards and the current player's hand show the outcome.
// The level scene's one instance is `Instance`.
class BoardManager : public engine::Component {
 public:
  enum class State : std::int32_t { IgnoreInput = 0, WaitingForPlayerInput = 1 };

  static inline engine::Ref<BoardManager> Instance;
  static constexpr const char* winParticleName = "ConfettiBlast";

  // Scene values.
  std::vector<const ::LevelData*> levelDatas;
  engine::Ref<engine::SceneObject> columnPrefab;
  engine::Ref<Board> playerBoard;
  engine::Ref<Board> enemyBoard;
  engine::Vector2 tileSize{1.0f, 1.6f};
  float gapBetWeenTiles = 0.1f;
  glm::ivec2 boardSize{0, 0};
  engine::Ref<engine::SceneObject> maleTilePrefab;
  engine::Ref<engine::SceneObject> femaleTilePrefab;
  engine::Ref<engine::SceneObject> emptyTilePrefab;
  engine::Ref<engine::Transform> emptyTileSpawnTransform;
  engine::Ref<engine::Transform> animatedChars;
  engine::Ref<engine::Transform> maleSpawnTransform;
  engine::Ref<engine::Transform> femaleSpawnTransform;
  engine::LayerMask columnLayerMask = 0;
  engine::Ref<engine::Transform> maleIKRestPos;
  engine::Ref<engine::Transform> femaleIKRestPos;

  // What the scene shows of the match; `currentPlayer` is the player shown to move, who becomes
  // the core's next player when the move has landed.
  engine::Ref<Character> maleCharacter;
  engine::Ref<Character> femaleCharacter;
  PlayerGender ourPlayer = PlayerGender::Male;
  PlayerGender enemyPlayer = PlayerGender::Female;
  PlayerGender currentPlayer = PlayerGender::Male;
  engine::Ref<engine::Transform> maleIKTarget;
  engine::Ref<engine::Transform> femaleIKTarget;
  engine::Ref<engine::Rig> maleRig;
  engine::Ref<engine::Rig> femaleRig;
  SubtractiveRandom _rand;
  State state = State::IgnoreInput;
  engine::Ref<BoardColumn> selectedColumn;
  engine::Ref<Tile> currentTile;
  engine::RoutineHandle snapHandCoroutine;
  // The first-level guides, made with the component; shown only while the game flow says so.
  EmptyTileTutorial emptyTileTutorial;
  NormalTileTutorial normalTileTutorial;
  // Every tile the deal made, in dealt order (the user's half first).
  std::vector<engine::Ref<engine::SceneObject>> tiles;
  // The record of this match in the data folder, kept after every landed move.
  MatchRecorder recorder;

  // The record of the current level, and once dealt the record of this match's level: the save
  // of the level's end moves the stored level on before the result shows. Null when there are
  // no records.
  const ::LevelData* LevelData() const;
  // The match itself: the boards, the tile in hand, the turn and the end, as the rules core
  // holds them. A move is applied there as it starts; the scene catches up as it lands.
  const rules::Match& core() const { return core_; }
  Board* PlayerBoard() const { return playerBoard.get(); }
  Board* EnemyBoard() const { return enemyBoard.get(); }
  Character* ourCharacter() const;
  Character* enemyCharacter() const;
  PlayerGender OurPlayer() const { return ourPlayer; }
  engine::Rig* CurrentPlayerRig() const;
  engine::Transform* CurrentPlayerIKTarget() const;
  engine::Transform* CurrentIKRestPos() const;
  bool IsPlayerTurn() const { return currentPlayer == ourPlayer; }
  // Whose move the player is shown: nobody until the first move may be made or once the match
  // has ended; else whoever holds the turn, through the whole of their move.
  enum class Turn : std::int32_t { Nobody = 0, User = 1, Computer = 2 };
  Turn ShownTurn() const;
  // The user's column under the pointer, if any.
  BoardColumn* ColumnUnderPointer() const;

  // The core takes the position the scene shows: the boards, their collections, the tile in hand
  // and the turn. For a moment of play laid out by hand on the tiles (tests, tools); play itself
  // never needs it.
  void TakeShownPosition();
  // Fixes the user's gender and deals both boards.
  void SetPlayerType(PlayerGender _playerType);
  // Brings in the empty tile; then the turn loop waits for the first move.
  void StartGame(bool startWithPlayer);
  // Plays the recorded moves of a dealt match at once, each to the end state of the board rules
  // with no animation, then hands the turn to whoever holds it and goes on recording. Call it
  // once the dealt tiles lie face down. Empty when all went well, else what was wrong; the match
  // is then left half played and must not go on.
  std::string ResumeMoves(const MatchRecord& record, bool startWithPlayer);
  const std::vector<const TileData*>* GetBoyCollectedTiles() const;
  const std::vector<const TileData*>* GetGirlCollectedTiles() const;
  std::vector<engine::Ref<engine::SceneObject>>& GenerateRandomLoop(
      std::vector<engine::Ref<engine::SceneObject>>& listToShuffle);
  engine::SceneObject& GetNewTile(const TileData* tileData, const engine::SceneObject& prefab);
  void InitialiseBoard();

  // Moves the current player's hand to `tile` over snapTime seconds and keeps it there; calls
  // onSnapcallBack once when it has arrived, unless another snap or the withdrawal comes first.
  // A withdrawal of that hand still under way stops where it is, and the reach goes on from
  // there.
  void SnapHandOnTile(Tile& tile, float snapTime, std::function<void()> onSnapcallBack);
  // Sends the current player's hand back to rest over unSnapTime seconds, the rig letting go
  // from the weight it has (a reaction may have released it already).
  void UnSnapHand(float unSnapTime);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // Keeps a held hand on its tile after the frame's tweens have moved the tile.
  void LateUpdate() override;

 private:
  void HandlePlayerInput();
  void HandleBotInput();
  void MoveCurrentTileInto(BoardColumn& column);
  void PickUpNewTileFromColumn(Tile& newTile);
  // What a move of the core did, as the mover's board shows it.
  ColumnOutcome Shown(const rules::MoveOutcome& outcome, PlayerGender mover) const;
  // The hand of the player who holds the turn now, for a column's pushed-out tile.
  BoardColumn::Reach HandReach();
  // Logs where the dealt boards differ from the core's deal.
  void CheckDealtAsTheCore() const;
  // The tutorial the user sees when the turn comes with `picked` in hand.
  void ShowTutorialFor(const Tile& picked);
  engine::SceneObject* MakeEmptyTile(engine::Vector3 at);
  void OnPlayerWin();
  void OnPlayerLose();
  void ReportGameOver(bool win);
  engine::Routine SnapHandCoroutine(engine::Ref<Tile> tile, float snapTime,
                                    std::function<void()> onSnapcallBack);
  static bool ShowTutorial();

  // The tweens of one hand going back to rest: its arc and the fade of its rig's weight.
  struct Withdrawal {
    engine::Tween arc;
    engine::Tween fade;
  };
  Withdrawal& CurrentWithdrawal();

  Withdrawal maleWithdrawal_;
  Withdrawal femaleWithdrawal_;
  // The tile a hand holds and that hand's target, while a snap routine holds it.
  engine::Ref<Tile> heldTile_;
  engine::Ref<engine::Transform> heldTarget_;
  rules::Match core_;
  bool playStarted_ = false;  // the first move could be made
  const ::LevelData* dealtLevel_ = nullptr;
};
