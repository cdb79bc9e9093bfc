/*
 * Places a grid's children by writing their anchors, pivot, size and position through
 * RectTransform. Awake registers the grid as its rectangle's layout group, so changes among the
 * children arrive as calls to LayOut; the setters call it too, but only when the value differs.
 * LayOut works every cell out afresh from the settings and the child order, and keeps nothing
 * between passes but a counter.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

void GridLayout::Awake() {
  if (RectTransform* rect = GetComponent<RectTransform>()) {
    // The rectangle holds a bare pointer to the grid, so OnDestroy has to clear it.
    rect->SetLayoutGroup(this);
  } else {
    Log::Error("the grid on '", sceneObject().name(),
               "' has no RectTransform before it: its children are not laid out on change");
  }
}

void GridLayout::OnDestroy() {
  if (RectTransform* rect = GetComponent<RectTransform>()) rect->SetLayoutGroup(nullptr);
}

void GridLayout::SetCellSize(Vector2 size) {
  if (size == cellSize_) return;
  cellSize_ = size;
  LayOut();
}

void GridLayout::SetSpacing(Vector2 spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  LayOut();
}

void GridLayout::SetStartCorner(Corner corner) {
  if (corner == startCorner_) return;
  startCorner_ = corner;
  LayOut();
}

void GridLayout::SetColumns(int columns) {
  // Clamped before the comparison: LayOut divides by this, and asking a one-column grid for 0
  // changes nothing.
  columns = std::max(columns, 1);
  if (columns == columns_) return;
  columns_ = columns;
  LayOut();
}

void GridLayout::SetCentred(bool centred) {
  if (centred == centred_) return;
  centred_ = centred;
  LayOut();
}

void GridLayout::SetPadding(Padding padding) {
  if (padding == padding_) return;
  padding_ = padding;
  LayOut();
}

void GridLayout::LayOut() {
  if (!isActiveAndEnabled()) return;
  ++layoutCount_;
  const bool right = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
  const bool upper = startCorner_ == Corner::UpperLeft || startCorner_ == Corner::UpperRight;
  const Vector2 corner{right ? 1.0f : 0.0f, upper ? 1.0f : 0.0f};
  // Away from the corner, into the grid.
  const Vector2 away{right ? -1.0f : 1.0f, upper ? -1.0f : 1.0f};
  const Vector2 inset{right ? padding_.right : padding_.left,
                      upper ? padding_.top : padding_.bottom};
  const Vector2 step = cellSize_ + spacing_;
  const auto columns = static_cast<std::size_t>(columns_);
  // Null means the child takes no cell, and the children after it close the gap.
  const auto takesPart = [](const Transform* child) -> RectTransform* {
    if (!child->sceneObject().activeSelf()) return nullptr;
    return child->sceneObject().GetComponent<RectTransform>();
  };
  // Only centred rows need the count; otherwise it stays 0 and is not used.
  std::size_t count = 0;
  if (centred_) {
    for (const Transform* child : transform().children()) count += takesPart(child) ? 1u : 0u;
  }
  // Rounded up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows.
  const std::size_t rows = (count + columns - 1) / columns;
  const Vector2 middle{(padding_.left - padding_.right) * 0.5f,
                       (padding_.bottom - padding_.top) * 0.5f};
  std::size_t index = 0;
  for (Transform* child : transform().children()) {
    RectTransform* rect = takesPart(child);
    if (!rect) continue;
    if (centred_) {
      const std::size_t row = index / columns;
      // The last row may be short: with 7 children in 3 columns, row 2 holds min(3, 7 - 6) = 1, so
      // its one cell gets across = 0 and sits in the middle.
      const std::size_t inRow = std::min(columns, count - row * columns);
      const float across =
          static_cast<float>(index % columns) - static_cast<float>(inRow - 1) * 0.5f;
      // Three rows give -1, 0 and 1; y points up, so the sign is turned below to put the first on
      // top.
      const float down = static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f;
      ++index;
      rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      rect->SetPivot({0.5f, 0.5f});
      rect->SetSizeDelta(cellSize_);
      rect->SetAnchoredPosition(middle + Vector2{across * step.x, -down * step.y});
      continue;
    }
    const Vector2 cell{static_cast<float>(index % columns), static_cast<float>(index / columns)};
    ++index;
    // The cell's corner nearest the start corner, measured from the start corner.
    const Vector2 near = away * (inset + cell * step);
    rect->SetAnchors(corner, corner);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(cellSize_);
    // The pivot is the cell's centre, hence the extra half cell: 100-unit cells from UpperLeft
    // without padding put the first at (50, -50).
    rect->SetAnchoredPosition(near + away * cellSize_ * 0.5f);
  }
}

}  // namespace engine
