/*
 * Derives the scale factor and size of the canvas from the screen, and keeps the canvas in the
 * event system's list while it is enabled. Awake measures once; after that Refresh measures again
 * only when the screen's pixel size differs, so changing referenceSize or matchWidthOrHeight alone
 * does not rescale the canvas.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void Canvas::Awake() {
  Measure(Application::screenWidth(), Application::screenHeight());
}

void Canvas::OnEnable() {
  Engine::current().Module<EventSystem>().Add(*this);
}

void Canvas::OnDisable() {
  Engine::current().Module<EventSystem>().Remove(*this);
}

void Canvas::SetTextScale(float scale) {
  if (!(scale > 0.0f)) scale = 1.0f;  // also NaN: a text of no size would vanish
  textScale_ = scale;
  std::vector<Text*> texts;
  sceneObject().GetComponentsInChildren(texts, /*includeInactive=*/true);
  for (Text* text : texts) text->SetScale(scale);
}

void Canvas::Refresh() {
  const int width = Application::screenWidth();
  const int height = Application::screenHeight();
  if (width == screenWidth_ && height == screenHeight_) return;
  Measure(width, height);
  if (RectTransform* rect = GetComponent<RectTransform>()) rect->MarkLayoutDirty();
}

void Canvas::Measure(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  // The logarithms below need positive sizes, so 0 counts as 1 here, while the fields keep the
  // real value for Refresh to compare.
  const Vector2 screen{static_cast<float>(std::max(width, 1)),
                       static_cast<float>(std::max(height, 1))};
  const Vector2 reference = glm::max(referenceSize, Vector2{1.0f, 1.0f});
  // Blend the two ratios in log space: halfway is their geometric mean.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // A 4320 x 1920 screen against a 1080 x 1920 reference has ratios 4 and 1, logs 2 and 0; at t =
  // 0.5 the factor is 2 and the size 2160 x 960.
  scaleFactor_ = std::exp2(logWidth + (logHeight - logWidth) * t);
  size_ = screen / scaleFactor_;
}

}  // namespace engine
