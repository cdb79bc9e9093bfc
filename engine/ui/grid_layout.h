#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Lays its object's children out in a grid of equal cells, on an object with a RectTransform
// (added before the grid).
//
// Units are canvas units. The cells are cellSize, spacing apart, inside the padding; the first
// cell is at the start corner, each row holds `columns` cells going away from that corner
// across, and rows follow away from it down (or up, for a lower corner). The children that take
// part are the active ones with a RectTransform, in child order; inactive children keep no cell.
//
// The grid owns its children's anchors, pivot, anchored position and size: each child is
// anchored at the start corner (so a grid that grows or shrinks keeps its cells where they are),
// sized to its cell, with its pivot at its centre, so a child scaled up or down for a show stays
// centred on its cell. The grid lays them out when it is enabled, when a setting changes, and
// whenever a child is added, removed, reordered, activated or deactivated (the rectangle of the
// grid's object passes those on), and only then: nothing is done in a frame without change.
class GridLayout : public Component, public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const Padding&, const Padding&) = default;
  };

  // With centred set the cells ignore the start corner's side: the rows sit centred across the
  // padded grid (a short last row too), top first, and the block of rows is centred up and down
  // in it, each child anchored at the grid's middle. For a grid that seldom fills up.
  bool centred() const { return centred_; }
  void SetCentred(bool centred);

  Vector2 cellSize() const { return cellSize_; }
  Vector2 spacing() const { return spacing_; }
  Corner startCorner() const { return startCorner_; }
  int columns() const { return columns_; }
  Padding padding() const { return padding_; }
  void SetCellSize(Vector2 size);
  void SetSpacing(Vector2 spacing);
  void SetStartCorner(Corner corner);
  // At least 1.
  void SetColumns(int columns);
  void SetPadding(Padding padding);

  // Lays the children out now, whether or not anything changed (nothing while the grid is off).
  void LayOut();
  // How many times this grid has laid its children out.
  std::uint64_t layoutCount() const { return layoutCount_; }

 protected:
  void Awake() override;
  void OnEnable() override { LayOut(); }
  void OnDestroy() override;

 private:
  void OnChildrenChanged() override { LayOut(); }

  Vector2 cellSize_{100.0f, 100.0f};
  Vector2 spacing_{0.0f, 0.0f};
  Corner startCorner_ = Corner::UpperLeft;
  int columns_ = 1;
  bool centred_ = false;
  Padding padding_;
  std::uint64_t layoutCount_ = 0;
};

}  // namespace engine
