#include "game/ui/save_warning.h"

#include "engine/core/prefs.h"

void SaveWarning::Update() {
  engine::SceneObject* shown = banner.get();
  if (!shown) return;
  const bool problem = !engine::Prefs::SaveProblem().empty();
  if (shown->activeSelf() != problem) shown->SetActive(problem);
}
