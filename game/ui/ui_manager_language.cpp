// The change of language: every text of the interface said again in the new one.
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/board/tile_data.h"
#include "game/ui/turn_cue.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "game/ui/worded_text.h"

namespace {

// Names the items of a result grid again: its cells after the template, in the order shown.
void RenameCells(engine::GridLayout* grid, const std::vector<const TileData*>& items,
                 std::size_t language) {
  if (!grid) return;
  const engine::Transform& cells = grid->transform();
  // Child 0 is the template, so item i sits in child i + 1: three items use children 1 to 3 of
  // four. The second bound stops at the last cell when the grid has fewer cells than items.
  for (std::size_t i = 0; i < items.size() && i + 1 < cells.childCount(); ++i) {
    const engine::Transform& cell = cells.GetChild(i + 1);
    if (cell.childCount() < 2) continue;
    if (auto* text = cell.GetChild(1).sceneObject().GetComponent<engine::Text>()) {
      text->SetText(items[i]->In(language).tileName);
    }
  }
}

}  // namespace

void UIManager::UseLanguage(std::size_t index) {
  // Without languages the index is not stored either, and the texts keep their words.
  if (!languages || languages->empty()) return;
  if (index >= languages->size()) index = 0;
  language = index;
  // The language and labels are replaced before any text is set, because the steps below read
  // them.
  labels = (*languages)[index].labels;
  if (engine::Canvas* canvas = uiCanvas.get()) {
    std::vector<WordedText*> worded;
    canvas->sceneObject().GetComponentsInChildren(worded, true);
    for (const WordedText* w : worded) {
      // A text without a key, or whose key finds no wording, keeps what it says.
      const Wording* wording = w->key ? FindWording(labels, w->key) : nullptr;
      if (auto* text = w->GetComponent<engine::Text>(); text && wording) {
        text->SetText(wording->text);
      }
    }
  }
  // Zero means no level has been shown on this label yet, so it is left alone.
  if (engine::Text* level = mainMenuLevelText.get(); level && menuLevelShown_ > 0) {
    level->SetText(LevelText(menuLevelShown_));
  }
  if (engine::Text* level = ingameLevelText.get(); level && ingameLevelShown_ > 0) {
    level->SetText(LevelText(ingameLevelShown_));
  }
  if (TurnCue* cue = turnCue.get()) cue->Say(labels.yourTurn, labels.theirTurn);
  // Set only while a hint from ShowHint is the current tutorial text; text given directly to
  // ShowTutorialText stays as it was.
  if (hint_) {
    if (engine::Text* hint = tutorialText.get()) hint->SetText((labels.*hint_).text);
  }
  if (engine::Image* name = tileNameImage.get(); name && highlighted_) {
    name->sprite = highlighted_->In(language).tileNameSprite;
  }
  // The cells are renamed in place, so their pictures and order stay.
  RenameCells(boyCollectedTilesGridLayout.get(), boyCollected_, language);
  RenameCells(girlCollectedTilesGridLayout.get(), girlCollected_, language);
}
