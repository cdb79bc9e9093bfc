#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"

class BoardColumn;

// Plays the user's side from the keyboard through the pointer's own path, while the match waits
// for the user's move:
// - a number key taps the user's column of that number, counted from the left as the user sees
//   the board;
// - Left and Right move a highlight over those columns, stopping at the ends, and Enter or
//   Space taps the highlighted one; while the highlight is not showing, Enter or Space shows
//   it first, so no tile goes where the player has not seen;
// - Space taps the claim button while it shows, before anything else.
// The taps are pointer presses at those places, so every rule a finger meets (a panel in the
// way, a turn not the user's) holds for the keys too.
//
// The highlight shows from the first arrow, or Enter or Space, while the user may move, and
// goes with the next tap of the pointer; a number key moves it too. While the interface's
// keyboard focus shows, Enter is the focused button's and the highlight hides; an arrow or
// Space puts that focus away again.
class KeyboardPlay : public engine::Component {
 public:
  // Laid under the highlighted column, stretched to its length and switched on and off here.
  // Optional.
  engine::Ref<engine::SceneObject> columnHighlight;
  // How far the highlight reaches past the column's sides and ends, in world units.
  float highlightMargin = 0.15f;
  // The highlight's height over the column's own, in world units.
  float highlightHeight = 0.0f;

  // The highlighted column, from 0 at the left.
  int highlightedColumn() const { return column_; }
  // The highlight is in use: the arrows, Enter or Space were pressed since the last tap.
  bool highlightInUse() const { return inUse_; }

 protected:
  void Update() override;

 private:
  void Tap(engine::Vector2 at);
  void PlaceHighlight(bool waiting);

  int column_ = 0;
  bool inUse_ = false;
  // The taps queued in the last frame, so their presses are not taken for the player's.
  std::vector<engine::Vector2> ownTaps_;
  std::vector<const BoardColumn*> columns_;
};
