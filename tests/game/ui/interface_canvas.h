/*
 * Builds a blank interface tree in the current world and connects it to a UIManager, so tests can
 * drive the controller without the real artwork. Build makes the root, hangs the panels and their
 * contents under it, and stores the created parts in the controller's fields. The small helpers
 * make one kind of element each: they create it inactive, add its components, activate it and
 * return it. Nothing is kept between calls, so each Build makes another separate canvas. Parts
 * left out through CanvasOptions show up as unset fields on the controller.
 */
#pragma once

// A minimal interface canvas holding every element the interface controller uses: each screen
// a sliding panel that fills the canvas, its buttons, texts, pictures and grids. The first
// scene's real canvas follows the same layout, with artwork in place of the blank elements.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translucent_image.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"

namespace ui_test {

struct CanvasOptions {
  // Leaves out the buttons and panels that the first run may do without.
  bool withOptionalParts = true;
  // Counts each mood separately: 3 gives Sad0 to Sad2 and Happy0 to Happy2, six objects in all.
  // With 0 both lists stay empty.
  int emojis = 3;
};

class InterfaceBuilder {
 public:
  // The element's object is made inactive, so its components are set up before they wake; the
  // caller activates it.
  static engine::SceneObject& Element(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = engine::CreateObject(name, &parent.transform());
    object.SetActive(false);
    // Every element gets its RectTransform here, which is why Build can fetch one from a plain
    // Object, as it does for the progress fill.
    object.AddComponent<engine::RectTransform>().Stretch();
    return object;
  }

  // Opens from above, closes upwards, 0.3 s.
  static UIPanel& Panel(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = Element(name, parent);
    auto& panel = object.AddComponent<UIPanel>();
    // The directions are set while the object is still inactive, so the panel wakes with them. No
    // duration is set here; the 0.3 s is the panel's own default.
    panel.showMovementDirection = {UIPanel::Direction::Up, UIPanel::Direction::Down};
    panel.hideDirection = UIPanel::Direction::Up;
    object.SetActive(true);
    return panel;
  }

  static engine::SceneObject& Object(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = Element(name, parent);
    object.SetActive(true);
    return object;
  }

  // The image comes back already active, so what a caller sets afterwards, such as the fade's
  // colour in Build, changes a live image.
  static engine::Image& Picture(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = Element(name, parent);
    auto& image = object.AddComponent<engine::Image>();
    object.SetActive(true);
    return image;
  }

  static engine::TranslucentImage& Frosted(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = Element(name, parent);
    auto& image = object.AddComponent<engine::TranslucentImage>();
    object.SetActive(true);
    return image;
  }

  static engine::Text& Label(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = Element(name, parent);
    auto& text = object.AddComponent<engine::Text>();
    object.SetActive(true);
    return text;
  }

  static engine::Button& Tap(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = Element(name, parent);
    // The picture shares the button's object and is added first, so it is already there when the
    // button is added.
    object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    object.SetActive(true);
    return button;
  }

  // A grid whose first child is the template cell: a picture, then a name.
  static engine::GridLayout& Grid(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = Element(name, parent);
    auto& grid = object.AddComponent<engine::GridLayout>();
    grid.SetColumns(3);
    object.SetActive(true);
    // The order of children matters: the cell is child 0 of the grid, and inside it the picture is
    // child 0 and the name child 1. Add anything new after them.
    engine::SceneObject& cell = Object("Cell", object);
    Picture("Picture", cell);
    Label("Name", cell);
    return grid;
  }

  static engine::ParticleSystem& Particles(const std::string& name, engine::SceneObject& parent) {
    // Does not go through Element, so this object has no RectTransform. It is still held inactive
    // until both flags are set, or the system could wake with its default play settings.
    engine::SceneObject& object = engine::CreateObject(name, &parent.transform());
    object.SetActive(false);
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.looping = false;
    object.SetActive(true);
    return particles;
  }

  // The canvas object with its controller; the controller runs first at the next frame.
  static UIManager& Build(const CanvasOptions& options = {}) {
    // Unlike the elements, the root is active while its components are added. The controller's
    // fields must therefore all be filled before this function returns and the next frame runs.
    engine::SceneObject& root = engine::CreateObject("InterfaceCanvas");
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    auto& ui = root.AddComponent<UIManager>();
    ui.uiCanvas = canvas;

    UIPanel& select = Panel("SelectGenderPanel", root);
    ui.bgTranslucentImage = Frosted("Background", select.sceneObject());
    ui.selectBoyImage = Picture("BoyPicture", select.sceneObject());
    ui.selectGirlImage = Picture("GirlPicture", select.sceneObject());

    UIPanel& ingame = Panel("IngamePanel", root);
    engine::SceneObject& bar = Object("ProgressBar", ingame.sceneObject());
    // The fill is a child of the bar, so it stretches to the bar and not to the whole panel.
    engine::SceneObject& fill = Object("Fill", bar);
    ui.levelProgressFill = fill.GetComponent<engine::RectTransform>();
    ui.tutorialBgImage = Picture("TutorialBg", ingame.sceneObject());
    ui.tutorialText = Label("TutorialText", ingame.sceneObject());
    ui.finalTutorialText = Object("FinalTutorialText", ingame.sceneObject());

    UIPanel& highlight = Panel("HighlightTilePanel", root);
    engine::SceneObject& h = highlight.sceneObject();
    ui.highlightPanelBg = Frosted("Background", h);
    ui.youGotImage = Object("YouGot", h);
    ui.yourHusbandGotImage = Object("YourHusbandGot", h);
    ui.yourWifeGotImage = Object("YourWifeGot", h);
    // One sad and one happy object are added per pass, so the two lists always have equal length
    // and matching indices.
    for (int i = 0; i < options.emojis; ++i) {
      ui.sadEmojiImages.push_back(Object("Sad" + std::to_string(i), h));
      ui.happyEmojiImages.push_back(Object("Happy" + std::to_string(i), h));
    }
    // Set whatever the options say, as is the claim button below; the other three panels are
    // handed over only with the optional parts.
    ui.highlightTilePanel = highlight;
    ui.tileNameImage = Picture("TileName", h);
    ui.claimItemButton = Tap("ClaimButton", h);

    UIPanel& win = Panel("LevelWinPanel", root);
    engine::SceneObject& w = win.sceneObject();
    ui.levelWinBg = Frosted("Background", w);
    ui.rewardCoinsText = Label("RewardCoins", w);
    ui.girlCollectedTilesGridLayout = Grid("GirlCollected", w);
    ui.boyCollectedTilesGridLayout = Grid("BoyCollected", w);
    ui.winnerGirlImage = Picture("WinnerGirl", w);
    ui.girlRays = Object("GirlRays", w);
    ui.girlWinnerText = Object("GirlWinnerText", w);
    ui.girlWinPartilces = Particles("GirlParticles", w);
    ui.winnerBoyImage = Picture("WinnerBoy", w);
    ui.boyRays = Object("BoyRays", w);
    ui.boyWinnerText = Object("BoyWinnerText", w);
    ui.boyWinPartilces = Particles("BoyParticles", w);
    ui.levelWinGirlNameText = Label("GirlName", w);
    ui.levelWinBoyNameText = Label("BoyName", w);
    ui.levelWinHeader = Object("WinHeader", w);
    ui.levelLoseHeader = Object("LoseHeader", w);

    // A direct child of the root, made after the four panels, so closing a panel does not switch
    // it off. It starts as fully opaque black.
    ui.blackFadeImage = Picture("BlackFade", root);
    ui.blackFadeImage->color = {0.0f, 0.0f, 0.0f, 1.0f};

    // Without the optional parts the three panels still exist in the tree and only their fields
    // stay unset, while the buttons are not created at all.
    if (options.withOptionalParts) {
      ui.levelWinPanel = win;
      ui.ingamePanel = ingame;
      ui.selectGenderPanel = select;
      ui.selectBoyButton = Tap("BoyButton", select.sceneObject());
      ui.selectGirlButton = Tap("GirlButton", select.sceneObject());
      ui.nextLevelButton = Tap("NextLevel", w);
      ui.retryButton = Tap("Retry", w);
      ui.ingameHomeButton = Tap("Home", ingame.sceneObject());
      // Shares the name "Home" with the in-game button, so reach either one through its field and
      // not by name.
      ui.winPanelHomeButton = Tap("Home", w);
    }
    return ui;
  }
};

}  // namespace ui_test
