#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"
#include "game/board/player_gender.h"
#include "game/match/match_record.h"

class ObjectPooler;
class Tile;

// The game flow of a level: the gender choice, who moves first, the turn arrow, the item
// highlight of every completed column, and game over. The board rules and the match controller
// reach the one instance of the level scene through `Instance`.
class GameManager : public engine::Component {
 public:
  static inline engine::Ref<GameManager> Instance;

  engine::Event<bool> OnLevelComplete;
  engine::Event<> OnGameStart;
  float vibrationsInterval = 0.2f;
  // An accepted vibration: a short, light pulse.
  float vibrationStrength = 0.5f;
  int vibrationMilliseconds = 40;
  engine::Ref<engine::SceneObject> startCamOffsetData;
  engine::Ref<engine::SceneObject> boardCamOffsetData;
  engine::Ref<engine::Transform> highlightTransform;
  engine::Ref<engine::Camera> highlightCamera;
  // The pool the tutorials take their pointing arrows from.
  engine::Ref<ObjectPooler> tutorialArrowPooler;
  // True on the tutorial level.
  bool showTutorial = false;

  // The user chose a gender: deal, show the boards, draw the first mover, start in 2 s.
  void SelectGender(PlayerGender gender);
  // Rebuilds the match of `record` in this newly loaded level scene instead of a gender choice:
  // the deal, the first mover and the moves, all at once and without animation; then the turn
  // goes to whoever holds it. `done` gets an empty text when the match goes on, else what kept
  // the record from replaying (the scene is then half played and must be loaded again).
  void ResumeMatch(MatchRecord record, std::function<void(const std::string& error)> done);
  // Presents a tile whose column has just become complete (with a vibration), and calls
  // `callback` once when the highlight is over and the tile is back at its place and rotation.
  virtual void HighlightTile(Tile& tileToHighlight, PlayerGender unlockedByGender,
                             PlayerGender playerGender, std::function<void()> callback);
  // The end of the match: the user won or lost, with a vibration. Called once. The level's end
  // is saved (the reward, the next level, the record marked finished) before it is reported.
  virtual void GameOver(bool win);
  // Rate-limited: a request within vibrationsInterval of the last accepted one is dropped. An
  // accepted one shakes the device, where it has a way to and the player has vibration on.
  void Vibrate();

  float currentVibrationsInterval() const { return currentVibrationsInterval_; }
  bool startWithPlayer() const { return startWithPlayer_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void StartGame(bool startWithPlayer);
  // One save for the level's end, then the match's record goes (it stays if the save failed).
  void SettleLevelEnd(bool win);
  struct Highlight;
  // The highlight from the tile's way to the camera to its return, one step after the other.
  engine::Routine Presenting(std::shared_ptr<Highlight> h, engine::Vector3 to,
                             engine::Quaternion turned);
  static void Return(const std::shared_ptr<Highlight>& h);
  engine::Routine WaitingForClaimButtonCoroutine(std::function<void()> callback);
  engine::Routine ReplayAfterDeal(MatchRecord record,
                                  std::function<void(const std::string& error)> done);

  float currentVibrationsInterval_ = 0.0f;
  int highlightItemLayer_ = 0;
  bool startWithPlayer_ = false;
};
