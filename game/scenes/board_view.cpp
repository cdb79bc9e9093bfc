#include "game/scenes/board_view.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "game/presentation/camera_controller.h"

FramedScreen ScreenFramedFor(const SceneLook::BoardCamera& look, int width, int height,
                             float sideShare, float hintShare) {
  FramedScreen screen;
  if (width <= 0 || height <= 0) {
    screen.aspect = look.aspect;
    screen.topBar = look.topBar;
    return screen;
  }
  screen.aspect = static_cast<float>(width) / static_cast<float>(height);
  // Columns wider than this would leave the boards a sliver: they then overlap the view.
  constexpr float kWidestBand = 0.4f;
  if (width > height) {
    screen.sideBand = std::clamp(sideShare, 0.0f, kWidestBand);
  } else {
    screen.topBar = look.topBar;
    screen.boardBand = std::clamp(hintShare, 0.0f, kWidestBand);
  }
  return screen;
}

void BoardView::Frame() {
  width_ = engine::Application::screenWidth();
  height_ = engine::Application::screenHeight();
  const engine::Canvas* ui = canvas.get();
  canvasSize_ = ui ? ui->size() : engine::Vector2{0.0f};
  columnUnits_ = sideColumnUnits;
  const float perUnit = canvasSize_.x > 0.0f ? 1.0f / canvasSize_.x : 0.0f;
  const FramedScreen screen =
      ScreenFramedFor(look, width_, height_, sideColumnUnits * perUnit, hintColumnUnits * perUnit);
  const CameraFraming framing = FramePoints(look, screen, points, boardPoints);
  transform().SetPosition(framing.lookAt);
  if (auto* data = sceneObject().GetComponent<CameraOffsetData>()) {
    data->offset = framing.position - framing.lookAt;
  }
}

void BoardView::Update() {
  const engine::Canvas* ui = canvas.get();
  const engine::Vector2 canvasSize = ui ? ui->size() : engine::Vector2{0.0f};
  if (engine::Application::screenWidth() == width_ &&
      engine::Application::screenHeight() == height_ && canvasSize == canvasSize_ &&
      sideColumnUnits == columnUnits_) {
    return;
  }
  Frame();
}
