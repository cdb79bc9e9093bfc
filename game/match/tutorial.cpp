#include "game/match/tutorial.h"

#include "engine/core/transform.h"
#include "game/match/game_manager.h"
#include "game/presentation/object_pooler.h"
#include "game/ui/ui_manager.h"

using engine::Ref;
using engine::SceneObject;

namespace {

ObjectPooler* ArrowPool() {
  const GameManager* flow = GameManager::Instance.get();
  return flow ? flow->tutorialArrowPooler.get() : nullptr;
}

}  // namespace

void Tutorial::Show() {
  shown = true;
}

void Tutorial::Hide() {
  HideTutorialText();
}

void Tutorial::PlaceArrow(std::vector<Ref<SceneObject>>& arrows, const engine::Transform& target) {
  ObjectPooler* pool = ArrowPool();
  if (!pool) return;
  SceneObject& arrow = pool->GetPooledObject();
  arrows.emplace_back(arrow);
  arrow.transform().SetPosition(target.position());
}

void Tutorial::ReturnArrows(std::vector<Ref<SceneObject>>& arrows) {
  ObjectPooler* pool = ArrowPool();
  for (const Ref<SceneObject>& arrow : arrows) {
    // The pool may have gone with its scene; an arrow destroyed meanwhile has nothing to return.
    if (pool && arrow) pool->ReturnObjectToPool(*arrow);
  }
  arrows.clear();
}

void Tutorial::ShowHint(Wording InterfaceStyle::Labels::*which) {
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowHint(which);
}

void Tutorial::HideTutorialText() {
  if (UIManager* ui = UIManager::Instance.get()) ui->HideTutorialText();
}

void Tutorial::ShowFinalTutorialText() {
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowFinalTutorialText();
}
