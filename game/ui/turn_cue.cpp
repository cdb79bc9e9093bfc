/*
 * Watches the match once a frame, after the other updates, and turns what it sees into a label
 * that moves, pops and shakes. LateUpdate spots a change of turn or a fresh wait for input and
 * calls Show, which places, colours and words the label and starts the pop. Animate then counts
 * the pop and the shake down and writes the label's scale and position from what is left of each.
 * Say can swap the wording at any moment without starting a new pop.
 */
#include "game/ui/turn_cue.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/levels/level_data.h"
#include "game/ui/interface_style.h"

namespace {

constexpr float kPi = 3.14159265f;

// The computer plays the character the user did not take: a Male user faces the level's
// femaleCharacter. Without a level or that character the name is empty.
std::string ComputerName(const BoardManager& match) {
  const LevelData* level = match.LevelData();
  const CharacterData* who = !level                                    ? nullptr
                             : match.OurPlayer() == PlayerGender::Male ? level->femaleCharacter
                                                                       : level->maleCharacter;
  return who ? who->name : std::string();
}

}  // namespace

// Replaces the first placeholder only; a text that has none comes back unchanged.
std::string WithName(const std::string& text, const std::string& name) {
  std::string out = text;
  const std::size_t at = out.find(kNamePlaceholder);
  if (at != std::string::npos) {
    out.replace(at, std::char_traits<char>::length(kNamePlaceholder), name);
  }
  return out;
}

void TurnCue::LateUpdate() {
  const BoardManager* match = BoardManager::Instance.get();
  if (match != match_.get()) {
    match_ = BoardManager::Instance;  // a new level scene: its first landing is yet to come
    wasWaiting_ = false;
  }
  // No match means Nobody, so a turn of Computer further down implies that match is not null.
  const BoardManager::Turn turn = match ? match->ShownTurn() : BoardManager::Turn::Nobody;
  const bool waiting = match && match->state == BoardManager::State::WaitingForPlayerInput;
  // The second test catches a move that keeps the turn: the turn is the same, but the match has
  // just come back to waiting for input.
  if (turn != shown_ || (waiting && !wasWaiting_ && turn != BoardManager::Turn::Nobody)) {
    Show(turn, match);
  }
  wasWaiting_ = waiting;
  // A press on the user's own board while the computer holds the turn: it is heard, not dropped.
  if (turn == BoardManager::Turn::Computer && engine::Input::GetMouseButtonDown(0) &&
      match->ColumnUnderPointer()) {
    shakeLeft_ = shakeSeconds;
    ++shakes_;
  }
  Animate(engine::Time::deltaTime());
}

void TurnCue::Show(BoardManager::Turn turn, const BoardManager* match) {
  // Stored before the checks below, so LateUpdate does not see the same change again next frame
  // when there is no pill.
  shown_ = turn;
  engine::RectTransform* rect = pill.get();
  if (!rect) return;
  rect->sceneObject().SetActive(turn != BoardManager::Turn::Nobody);
  if (turn == BoardManager::Turn::Nobody || !match) return;
  const bool user = turn == BoardManager::Turn::User;
  const Place& place = user ? userPlace : computerPlace;
  rect->SetAnchorMin(place.anchor);
  rect->SetAnchorMax(place.anchor);
  rect->SetAnchoredPosition(place.offset);
  if (engine::Image* image = pillImage.get()) image->color = place.color;
  SayTurn(turn, *match);
  popLeft_ = popSeconds;
}

void TurnCue::SayTurn(BoardManager::Turn turn, const BoardManager& match) {
  if (engine::Text* text = label.get()) {
    text->SetText(turn == BoardManager::Turn::User ? yourTurn
                                                   : WithName(theirTurn, ComputerName(match)));
  }
}

void TurnCue::Say(std::string yours, std::string theirs) {
  yourTurn = std::move(yours);
  theirTurn = std::move(theirs);
  const BoardManager* match = match_.get();
  if (shown_ != BoardManager::Turn::Nobody && match) SayTurn(shown_, *match);
}

void TurnCue::Animate(float dt) {
  engine::RectTransform* rect = pill.get();
  if (!rect || shown_ == BoardManager::Turn::Nobody) return;
  // Both timers stop at exactly 0, where the sines below leave the label at its plain scale and
  // place.
  popLeft_ = std::max(popLeft_ - dt, 0.0f);
  shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
  // A pop swells and settles; a shake swings side to side, dying away.
  const float pop = popSeconds > 0.0f ? std::sin(kPi * popLeft_ / popSeconds) : 0.0f;
  // With the defaults, halfway through (0.15 of 0.3 s left) the sine is 1 and the scale peaks at
  // 1.18.
  const float scale = 1.0f + (popScale - 1.0f) * pop;
  rect->transform().SetLocalScale({scale, scale, 1.0f});
  const Place& place = shown_ == BoardManager::Turn::User ? userPlace : computerPlace;
  const float left = shakeSeconds > 0.0f ? shakeLeft_ / shakeSeconds : 0.0f;
  // Three full swings whose width shrinks with the time left: with three quarters left the sine is
  // -1, so the label is 22 * 0.75 = 16.5 units to the left.
  const float swing = shakeDistance * left * std::sin(6.0f * kPi * (1.0f - left));
  // Measured from the fixed place each frame, so swings never add up to a drift.
  rect->SetAnchoredPosition({place.offset.x + swing, place.offset.y});
}
