#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Camera;
class RectTransform;

// The root of an interface tree, on an object with a RectTransform. Its rectangle is the whole
// screen in canvas units: the canvas scales from its reference size to the screen, matching
// width and height halfway (the geometric mean of the two ratios), so a layout made for a
// 1080 x 1920 portrait screen keeps its proportions on a wider or taller one.
class Canvas : public Component {
 public:
  Vector2 referenceSize{1080.0f, 1920.0f};
  // 0 matches the width, 1 the height; phone games match halfway.
  float matchWidthOrHeight = 0.5f;
  // Canvases draw and take the pointer in this order, the higher on top.
  int sortOrder = 0;
  // The camera that draws the canvas (none: drawn over everything, in screen space).
  Ref<Camera> worldCamera;

  // Screen pixels per canvas unit.
  float scaleFactor() const { return scaleFactor_; }
  // The screen in canvas units: the size of the canvas's rectangle.
  Vector2 size() const { return size_; }
  // Screen pixels (origin at the bottom left) to canvas units, and back.
  Vector2 ScreenToCanvas(Vector2 pixels) const { return pixels / scaleFactor_; }
  Vector2 CanvasToScreen(Vector2 units) const { return units * scaleFactor_; }

  // How large the texts inside are set, against the sizes they ask for (1: as asked): the
  // player's text size. Setting it lays every text of the tree out again at once, inactive
  // ones included; a text that wakes under the canvas later takes it then.
  float textScale() const { return textScale_; }
  void SetTextScale(float scale);

  // Reads the screen size again; when it changed, the whole tree is marked for layout. The
  // interface event system calls it at the start of every frame.
  void Refresh();

 protected:
  void Awake() override;
  // A canvas takes the pointer, through the event system, while it is on.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Measure(int width, int height);

  int screenWidth_ = 0;
  int screenHeight_ = 0;
  float scaleFactor_ = 1.0f;
  Vector2 size_{1080.0f, 1920.0f};
  float textScale_ = 1.0f;
};

}  // namespace engine
