// The item highlight, the collected-item grids of the result panel and the tutorial texts.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/board/tile_data.h"
#include "game/sound/sound_effects.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"

using engine::Ref;
using engine::SceneObject;

// Opens the highlight for a bare name picture. Every win and loss variant is set on each call, so
// nothing stays over from the previous item. For example, an item unlocked by Male while the
// player is Female gives gotByUser false: the husband picture shows, the happy emojis go off, one
// sad emoji comes on and the claim button is hidden.
void UIManager::ShowHighlightPanel(PlayerGender unlockedByGender, PlayerGender playerGender,
                                   const engine::Sprite* tileNameSprite) {
  // A bare picture has no item behind it to look up in another language. The overload taking a
  // TileData sets this again after calling here.
  highlighted_ = nullptr;
  const bool gotByUser = unlockedByGender == playerGender;
  auto setActive = [](const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->SetActive(active);
  };
  setActive(youGotImage, gotByUser);
  setActive(yourHusbandGotImage, !gotByUser && unlockedByGender == PlayerGender::Male);
  setActive(yourWifeGotImage, !gotByUser && unlockedByGender == PlayerGender::Female);
  // Only the set not in use needs clearing here, as EnableRandomEmoji also switches off the
  // unchosen emojis of its own set.
  DisableEmojis(gotByUser ? sadEmojiImages : happyEmojiImages);
  EnableRandomEmoji(gotByUser ? happyEmojiImages : sadEmojiImages);
  if (engine::Image* name = tileNameImage.get()) name->sprite = tileNameSprite;
  if (engine::Button* claim = claimItemButton.get()) claim->sceneObject().SetActive(gotByUser);
  // The column has been collected by now: the bar counts it.
  ShowProgressOfUserBoard();
  if (UIPanel* panel = highlightTilePanel.get()) panel->TogglePanel(true);
}

void UIManager::HideHighlightPanel(bool disableInstantly) {
  engine::Log::Info("Hiding");
  UIPanel* panel = highlightTilePanel.get();
  if (!panel) return;
  if (disableInstantly) {
    // The float argument selects the overload with an explicit time; zero replaces the panel's own
    // transitionTime for this one close.
    panel->TogglePanel(0.0f, false);
  } else {
    panel->TogglePanel(false);
  }
}

void UIManager::ClaimItemButtonClicked() {
  // A tap before the item has arrived claims nothing, and sparkles for nothing.
  if (OnItemClaimButtonClicked.hasListeners()) {
    PlaySoundEffect(SoundEffect::Claim);
    OnItemClaimButtonClicked.Invoke();
  }
  // A listener serves one claim at most and has to be added again for the next item. One added by
  // a handler during the raise is dropped here too.
  OnItemClaimButtonClicked.RemoveAllListeners();
}

void UIManager::EnableRandomEmoji(const std::vector<Ref<SceneObject>>& emojis) {
  if (emojis.empty()) return;
  // The index must stay below the size: with r equal to it, the loop would switch every emoji off.
  const int r = engine::Random::Range(0, static_cast<int>(emojis.size()));
  for (std::size_t i = 0; i < emojis.size(); ++i) {
    if (SceneObject* emoji = emojis[i].get()) emoji->SetActive(static_cast<int>(i) == r);
  }
}

void UIManager::DisableEmojis(const std::vector<Ref<SceneObject>>& emojis) {
  for (const Ref<SceneObject>& emoji : emojis) {
    if (SceneObject* e = emoji.get()) e->SetActive(false);
  }
}

// Rebuilds a grid from its first child, which stays as the hidden template; the copies follow it
// in list order. A null list just empties the grid.
void UIManager::SetCollectedTiles(const std::vector<const TileData*>* tileDatas,
                                  engine::GridLayout* gridLayout) {
  if (!gridLayout) return;
  engine::Transform& grid = gridLayout->transform();
  if (grid.childCount() == 0) {
    engine::Log::Warning("collected items grid '", gridLayout->sceneObject().name(),
                         "' has no template cell");
    return;
  }
  // Destroying a child takes it out of the list at once, so go from the last one down.
  while (grid.childCount() > 1) engine::Destroy(grid.GetChild(grid.childCount() - 1).sceneObject());
  SceneObject& cell = grid.GetChild(0).sceneObject();
  // The template is hidden even when there is nothing to show. Each copy is switched on by
  // SetCollectedTileData once it is filled.
  cell.SetActive(false);
  if (!tileDatas) return;
  for (const TileData* tileData : *tileDatas) {
    // KeepShown skips null entries as well, which keeps the kept item i matched to the grid's
    // child i + 1.
    if (!tileData) continue;
    SceneObject& copy = engine::Instantiate(cell, &grid);
    SetCollectedTileData(copy, *tileData);
  }
}

namespace {

// The items a grid shows, in its order, to name them again in another language.
void KeepShown(const std::vector<const TileData*>* tileDatas, std::vector<const TileData*>& kept) {
  // The pointers are kept without ownership, so the items must outlive the time they are shown.
  kept.clear();
  if (!tileDatas) return;
  for (const TileData* tileData : *tileDatas) {
    if (tileData) kept.push_back(tileData);
  }
}

}  // namespace

void UIManager::SetBoyCollectedTiles(const std::vector<const TileData*>* tileDatas) {
  KeepShown(tileDatas, boyCollected_);
  SetCollectedTiles(tileDatas, boyCollectedTilesGridLayout.get());
}

void UIManager::SetGirlCollectedTiles(const std::vector<const TileData*>* tileDatas) {
  KeepShown(tileDatas, girlCollected_);
  SetCollectedTiles(tileDatas, girlCollectedTilesGridLayout.get());
}

// Relies on the cell's layout: child 0 carries the picture and child 1 the name. RenameCells
// counts on the same order. A cell lacking either is still shown with what it has.
void UIManager::SetCollectedTileData(SceneObject& collectedTile, const TileData& tileData) {
  const engine::Transform& cell = collectedTile.transform();
  if (cell.childCount() >= 1) {
    if (auto* image = cell.GetChild(0).sceneObject().GetComponent<engine::Image>()) {
      image->sprite = tileData.sprite;
    }
  }
  if (cell.childCount() >= 2) {
    if (auto* text = cell.GetChild(1).sceneObject().GetComponent<engine::Text>()) {
      text->SetText(tileData.In(language).tileName);
    }
  }
  collectedTile.SetActive(true);
}

void UIManager::ShowHighlightPanel(PlayerGender unlockedByGender, PlayerGender playerGender,
                                   const TileData& item) {
  // The order matters: the call clears highlighted_, so the item can be remembered only after it
  // returns.
  ShowHighlightPanel(unlockedByGender, playerGender, item.In(language).tileNameSprite);
  highlighted_ = &item;
}

void UIManager::ShowHint(Wording InterfaceStyle::Labels::*which) {
  ShowTutorialText((labels.*which).text);
  // Set after ShowTutorialText, which clears the hint because free text cannot be said again in
  // another language.
  hint_ = which;
}

void UIManager::ShowTutorialText(std::string text) {
  hint_ = nullptr;
  if (engine::Text* label = tutorialText.get()) {
    label->SetText(text);
    label->sceneObject().SetActive(true);
  }
  if (engine::Image* bg = tutorialBgImage.get()) bg->sceneObject().SetActive(true);
}

void UIManager::HideTutorialText() {
  hint_ = nullptr;
  if (engine::Image* bg = tutorialBgImage.get()) bg->sceneObject().SetActive(false);
  if (engine::Text* label = tutorialText.get()) label->sceneObject().SetActive(false);
}

void UIManager::ShowFinalTutorialText() {
  SceneObject* message = finalTutorialText.get();
  if (!message) return;
  message->SetActive(true);
  // Each show schedules its own hide, so a second show meanwhile does not extend the first.
  const Ref<SceneObject> shown(message);
  // The delayed call holds a Ref and looks the object up again when it fires, since the message
  // may be gone by then.
  engine::Tweens().DelayedCall(finalTutorialTime, [shown] {
    if (SceneObject* m = shown.get()) m->SetActive(false);
  });
}
