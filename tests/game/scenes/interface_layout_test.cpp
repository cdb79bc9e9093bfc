// The first scene's interface on the screens it must fit (screen_shapes.h), upright and wide. Every
// screen of the interface is opened and rests in its laid-out state before it is measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_size_group.h"
#include "game/levels/content_store.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/pause_menu.h"
#include "game/ui/settings_menu.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "tests/game/scenes/screen_shapes.h"
#include "tests/support/must.h"
#include "tests/support/shipped_game.h"

namespace {

using engine::Button;
using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

using interface_test::kScreens;
using interface_test::MinTapDp;
using interface_test::Screen;

// The player's text sizes, each laid out on every screen.
constexpr SettingsMenu::TextSize kTextSizes[] = {
    SettingsMenu::TextSize::Normal, SettingsMenu::TextSize::Large, SettingsMenu::TextSize::Larger};
const char* NameOf(SettingsMenu::TextSize size) {
  switch (size) {
    case SettingsMenu::TextSize::Normal:
      return "Normal";
    case SettingsMenu::TextSize::Large:
      return "Large";
    case SettingsMenu::TextSize::Larger:
      return "Larger";
  }
  return "Other";
}

// The game's languages, each laid out on every screen: German and French are the longest.
constexpr const char* kLanguages[] = {"en", "de", "es", "fr", "pt-BR"};

constexpr float kSlack = 1.0f;  // canvas units an element may stray past the canvas's edge

// An element that is on, with the path of object names from the canvas down to it.
struct Element {
  std::string path;
  std::string screen;  // the canvas's child it is under
  // Both pointers are borrowed from the scene, so an Element must not be kept past the life of its
  // object.
  const SceneObject* object;
  const RectTransform* rect;
  const Rect& world() const { return rect->worldRect(); }
  template <class T>
  const T* Get() const {
    return object->GetComponent<T>();
  }
};

// Climbs from the object to the root of its hierarchy and puts each parent's name in front, so a
// button in a panel on a canvas reads as canvas/panel/button.
std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) {
    std::string longer = t->sceneObject().name();
    longer += '/';
    longer += path;
    path = std::move(longer);
  }
  return path;
}

// Depth first, a parent before its children. The caller passes an empty screen for the canvas;
// each direct child then gives its own name as the screen, and everything deeper inherits it.
void Walk(const engine::Transform& t, const std::string& screen, std::vector<Element>& out) {
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    const SceneObject& child = t.GetChild(i).sceneObject();
    // Skipping the child skips its whole branch, since nothing under an inactive object is shown.
    if (!child.activeInHierarchy()) continue;
    const std::string& childScreen = screen.empty() ? child.name() : screen;
    if (const auto* rect = child.GetComponent<RectTransform>()) {
      out.push_back({PathOf(child), childScreen, &child, rect});
    }
    // Outside the check above on purpose: a child without a RectTransform is not listed itself,
    // but elements below it still are.
    Walk(child.transform(), childScreen, out);
  }
}

using LayoutCase = std::tuple<Screen, SettingsMenu::TextSize, const char*>;

class InterfaceLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  static const Screen& screen() { return std::get<0>(GetParam()); }
  static std::string language() { return std::get<2>(GetParam()); }

  void SetUp() override {
    engine::EngineConfig config;
    config.screenWidth = screen().width;
    config.screenHeight = screen().height;
    running.emplace(config);
    content = support::StartShippedGame(*running);
    ASSERT_TRUE(content);
    Tick(2);  // the level scene loads, and the controller hears of it
    ui = UIManager::Instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->uiCanvas) << "the first scene built no interface";
    settings = ui->GetComponent<SettingsMenu>();
    pause = ui->GetComponent<PauseMenu>();
    ASSERT_TRUE(settings && pause);
    settings->SetTextSize(std::get<1>(GetParam()));
    const auto& languages = support::Must(ui->languages);
    const auto spoken = std::find_if(languages.begin(), languages.end(),
                                     [](const Language& l) { return l.code == language(); });
    ASSERT_NE(spoken, languages.end()) << "the content has no language " << language();
    ui->UseLanguage(static_cast<std::size_t>(spoken - languages.begin()));
  }

  // Steps are a fixed sixtieth of a second, so 180 frames are three seconds of game time whatever
  // the machine's speed.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) running->Tick(kFrame);
  }

  // The panels held by the three controllers. Show opens and closes just these, and the tap test
  // goes through them one by one, so a new panel has to be added here to be covered.
  std::vector<UIPanel*> Panels() const {
    std::vector<UIPanel*> panels;
    for (const engine::Ref<UIPanel>* p :
         {&ui->mainMenuPanel, &ui->selectGenderPanel, &ui->ingamePanel, &ui->highlightTilePanel,
          &ui->levelWinPanel, &pause->pausePanel, &settings->settingsPanel,
          &settings->confirmPanel}) {
      panels.push_back(&support::Must(p->get()));
    }
    return panels;
  }

  // Opens `open` (every screen when null) at once and closes the rest; once the entrances have
  // played, switches on what the game shows only at moments, so everything is measured.
  void Show(const UIPanel* open = nullptr) {
    for (UIPanel* panel : Panels()) panel->TogglePanel(0.0f, open == nullptr || panel == open);
    Tick(180);  // every entrance has ended well before
    // These go on after the last frame has run, so no later step of the game can hide them before
    // they are measured. They are switched on whichever panel is open, but Walk still passes over
    // those with an inactive parent.
    std::vector<engine::Ref<SceneObject>> moments = {ui->youGotImage,      ui->yourHusbandGotImage,
                                                     ui->yourWifeGotImage, ui->levelWinHeader,
                                                     ui->levelLoseHeader,  ui->boyRays,
                                                     ui->girlRays,         ui->boyWinnerText,
                                                     ui->girlWinnerText,   ui->finalTutorialText};
    moments.insert(moments.end(), ui->happyEmojiImages.begin(), ui->happyEmojiImages.end());
    moments.insert(moments.end(), ui->sadEmojiImages.begin(), ui->sadEmojiImages.end());
    for (const engine::Ref<SceneObject>& m : moments) support::Must(m.get()).SetActive(true);
    // The list holds components of different types, so their common base has to be spelled out;
    // what is switched on is the object each one sits on.
    for (const engine::Component* c : std::initializer_list<const engine::Component*>{
             ui->tutorialBgImage.get(), ui->tutorialText.get(), ui->nextLevelButton.get(),
             ui->retryButton.get(), ui->claimItemButton.get()}) {
      support::Must(c).sceneObject().SetActive(true);
    }
  }

  // Starts below the canvas, which is not in the list itself. The list is a snapshot: after
  // switching objects on or off, call this again.
  std::vector<Element> Elements() const {
    std::vector<Element> out;
    Walk(ui->uiCanvas->transform(), "", out);
    return out;
  }

  void ExpectEveryTextFits() const;
  void ExpectTheWinnerTextUncovered();

  // The buttons the controller knows; each must be among those measured.
  std::vector<const Button*> KnownButtons() const {
    std::vector<const Button*> known = {ui->playButton.get(),
                                        ui->selectBoyButton.get(),
                                        ui->selectGirlButton.get(),
                                        ui->ingameHomeButton.get(),
                                        ui->claimItemButton.get(),
                                        ui->nextLevelButton.get(),
                                        ui->retryButton.get(),
                                        ui->winPanelHomeButton.get(),
                                        pause->resumeButton.get(),
                                        pause->settingsButton.get(),
                                        pause->homeButton.get(),
                                        pause->ingameSettingsButton.get(),
                                        settings->sound.button.get(),
                                        settings->vibration.button.get(),
                                        settings->closeButton.get(),
                                        settings->resetButton.get(),
                                        settings->confirmResetButton.get(),
                                        settings->cancelResetButton.get(),
                                        settings->menuSettingsButton.get()};
    // The text size choices are a list of their own, with one button each.
    for (const SettingsMenu::Choice& choice : settings->textSizes) {
      known.push_back(choice.button.get());
    }
    return known;
  }

  // True for next and retry in either order. The game shows one or the other, but Show switches on
  // both, so their overlap is no fault.
  bool SharesItsPlace(const Button* a, const Button* b) const {
    const Button* next = ui->nextLevelButton.get();
    const Button* retry = ui->retryButton.get();
    return (a == next && b == retry) || (a == retry && b == next);
  }

  // The content outlives the engine: the scenes point into it.
  engine::LogCapture log;
  std::unique_ptr<ContentStore> content;
  // Members are destroyed in reverse order, so the engine goes before the content. Declaring it
  // above content would leave the scenes with pointers to freed data.
  std::optional<engine::Engine> running;
  UIManager* ui = nullptr;
  SettingsMenu* settings = nullptr;
  PauseMenu* pause = nullptr;
};

TEST_P(InterfaceLayoutTest, EveryButtonIsLargeEnoughToTap) {
  Show();
  const std::vector<Element> elements = Elements();
  std::vector<const Button*> measured;
  const float dpPerUnit = ui->uiCanvas->scaleFactor() / screen().pixelsPerDp;
  const float minTapDp = MinTapDp(screen());
  for (const Element& e : elements) {
    const Button* button = e.Get<Button>();
    if (!button) continue;
    measured.push_back(button);
    const Vector2 dp = e.world().size() * dpPerUnit;
    EXPECT_GE(dp.x, minTapDp) << e.path << " is " << dp.x << " dp wide, " << minTapDp - dp.x
                              << " dp short";
    EXPECT_GE(dp.y, minTapDp) << e.path << " is " << dp.y << " dp high, " << minTapDp - dp.y
                              << " dp short";
  }
  for (const Button* known : KnownButtons()) {
    ASSERT_NE(known, nullptr);
    EXPECT_NE(std::find(measured.begin(), measured.end(), known), measured.end())
        << known->sceneObject().name() << " was not on when every screen was open";
  }
}

TEST_P(InterfaceLayoutTest, EveryElementLiesOnTheCanvas) {
  Show();
  const Vector2 canvas = ui->uiCanvas->size();
  for (const Element& e : Elements()) {
    // An element with no image, text or button is a mere container and may reach past the edge.
    if (!e.Get<engine::Image>() && !e.Get<engine::Text>() && !e.Get<Button>()) continue;
    const Rect& r = e.world();
    // The canvas runs from (0, 0) at its lower left to its size at the upper right. A left edge at
    // -0.5 passes within the slack; one at -3 fails and is reported as 3 units out.
    EXPECT_GE(r.min.x, -kSlack) << e.path << " sticks out " << -r.min.x << " units on the left";
    EXPECT_GE(r.min.y, -kSlack) << e.path << " sticks out " << -r.min.y << " units at the bottom";
    EXPECT_LE(r.max.x, canvas.x + kSlack)
        << e.path << " sticks out " << r.max.x - canvas.x << " units on the right";
    EXPECT_LE(r.max.y, canvas.y + kSlack)
        << e.path << " sticks out " << r.max.y - canvas.y << " units at the top";
  }
}

TEST_P(InterfaceLayoutTest, TheButtonsOfOneScreenDoNotOverlap) {
  Show();
  std::vector<Element> buttons = Elements();
  std::erase_if(buttons, [](const Element& e) { return !e.Get<Button>(); });
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Starting at i + 1 compares each pair once and no button with itself.
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      const Element& a = buttons[i];
      const Element& b = buttons[j];
      // Show opens all panels together, so buttons of different screens may lie over each other
      // here and are not compared.
      if (a.screen != b.screen || SharesItsPlace(a.Get<Button>(), b.Get<Button>())) continue;
      const Rect& ra = a.world();
      const Rect& rb = b.world();
      // Used for the message alone. On each axis it is the smaller far edge less the larger near
      // edge: spans 0 to 10 and 8 to 20 give 10 - 8 = 2, and a negative value would be a gap.
      const Vector2 overlap{std::min(ra.max.x, rb.max.x) - std::max(ra.min.x, rb.min.x),
                            std::min(ra.max.y, rb.max.y) - std::max(ra.min.y, rb.min.y)};
      EXPECT_FALSE(ra.Overlaps(rb)) << a.path << " and " << b.path << " overlap by " << overlap.x
                                    << " x " << overlap.y << " units";
    }
  }
}

TEST_P(InterfaceLayoutTest, EveryTextFitsItsBox) {
  Show();
  ExpectEveryTextFits();
}

// At the player's largest text size too: a text that has no room to grow stays in its box.
TEST_P(InterfaceLayoutTest, EveryTextFitsItsBoxAtTheLargestTextSize) {
  // Set before Show, so that the frames it runs already lay the texts out at the new size.
  settings->SetTextSize(SettingsMenu::TextSize::Larger);
  // Shows that the setting reached the canvas; at a scale of 1 this test would only repeat the one
  // before it.
  ASSERT_GT(ui->uiCanvas->textScale(), 1.0f);
  Show();
  ExpectEveryTextFits();
}

void InterfaceLayoutTest::ExpectEveryTextFits() const {
  for (const Element& e : Elements()) {
    const engine::Text* text = e.Get<engine::Text>();
    if (!text || text->text().empty()) continue;
    const engine::TextLayout& laid = text->layout();
    const Vector2 box = e.rect->size();
    EXPECT_TRUE(text->fits()) << language() << ": " << e.path << " \"" << text->text()
                              << "\" needs " << laid.width << " x " << laid.height
                              << " units at size " << laid.fontSize << " in a box of " << box.x
                              << " x " << box.y;
  }
}

TEST_P(InterfaceLayoutTest, NothingDrawnOverAButtonTakesItsTap) {
  const engine::Canvas& canvas = *ui->uiCanvas;
  // Panels are opened one at a time, because with all of them open the upper ones would cover the
  // buttons of the lower ones.
  for (const UIPanel* panel : Panels()) {
    SCOPED_TRACE(panel->sceneObject().name());
    Show(panel);
    // The result shows next or retry, never both.
    for (const bool won : {true, false}) {
      SCOPED_TRACE(won ? "won" : "lost");
      // Show has switched on both buttons, so this has to follow it, and the elements are gathered
      // afresh for each result.
      ui->nextLevelButton->sceneObject().SetActive(won);
      ui->retryButton->sceneObject().SetActive(!won);
      int tried = 0;
      for (const Element& e : Elements()) {
        const Button* button = e.Get<Button>();
        if (!button) continue;
        ++tried;
        // Rectangles are in canvas units while the raycast takes a screen position, so the centre
        // is converted first.
        const Vector2 at = canvas.CanvasToScreen(e.world().center());
        const engine::Image* hit = engine::InterfaceEvents().Raycast(at);
        // The raycast gives an image, not a button; ButtonOf leads from it to the button that
        // would take the tap, which must be the one aimed at.
        EXPECT_TRUE(hit && engine::ButtonOf(*hit) == button)
            << "a tap at the centre of " << e.path << " lands on "
            << (hit ? PathOf(hit->sceneObject()) : std::string("nothing"));
      }
      // Without a single button the loop above would check nothing and pass.
      EXPECT_GT(tried, 0) << "no button was on";
    }
  }
}

// Looks at direct children only and returns the first match. If there is none, the test is marked
// as failed and the parent is returned, so that the caller still has a valid object to go on with.
const SceneObject& ChildNamed(const engine::Transform& parent, const std::string& name) {
  for (const engine::Transform* child : parent.children()) {
    if (child->sceneObject().name() == name) return child->sceneObject();
  }
  ADD_FAILURE() << "no " << name << " under " << parent.sceneObject().name();
  return parent.sceneObject();
}

const Rect& WorldRectOf(const SceneObject& object) {
  return support::Must(object.GetComponent<RectTransform>()).worldRect();
}

// The winner's sparkle plays on the rays beside the picture, never over the winner text or the
// name under it.
TEST_P(InterfaceLayoutTest, TheWinnersSparkleKeepsClearOfTheTexts) {
  Show(ui->levelWinPanel.get());
  for (const engine::Ref<SceneObject>* rays : {&ui->boyRays, &ui->girlRays}) {
    const engine::Transform& r = support::Must(rays->get()).transform();
    // The rays and the two texts are siblings under one column, so the texts are looked up from
    // the rays' parent.
    const engine::Transform& column = support::Must(r.parent());
    const Rect& sparkle = WorldRectOf(ChildNamed(r, "Sparkle"));
    for (const char* text : {"WinnerText", "Name"}) {
      EXPECT_FALSE(sparkle.Overlaps(WorldRectOf(ChildNamed(column, text))))
          << column.sceneObject().name() << "'s sparkle lies over its " << text;
    }
  }
}

// However few items a player collected, they sit centred under the player's picture.
TEST_P(InterfaceLayoutTest, TheCollectedItemsAreCentredUnderTheirPicture) {
  Show(ui->levelWinPanel.get());
  engine::Transform& grid = ui->boyCollectedTilesGridLayout->transform();
  // As the controller fills it: the template cell hidden, copies of it after.
  SceneObject& cellTemplate = grid.GetChild(0).sceneObject();
  cellTemplate.SetActive(false);
  const float picture = WorldRectOf(ui->winnerBoyImage->sceneObject()).center().x;
  std::vector<SceneObject*> cells;
  // The cells of one round stay for the next, so the rounds add one, one and three copies.
  for (const std::size_t count : {1u, 2u, 5u}) {
    SCOPED_TRACE(count);
    while (cells.size() < count) {
      cells.push_back(&engine::Instantiate(cellTemplate, &grid));
      // The copy comes from a cell that is off, so it is switched on explicitly.
      cells.back()->SetActive(true);
    }
    // Gives the grid a frame to place the new cells before they are measured.
    Tick();
    // Begins inside out, so that the first cell replaces both corners; each further cell can only
    // widen the block. Cells spanning 0 to 100 and 110 to 210 make a block from 0 to 210, centred
    // at 105.
    Rect block{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const SceneObject* cell : cells) {
      const Rect& r = WorldRectOf(*cell);
      block = {glm::min(block.min, r.min), glm::max(block.max, r.max)};
    }
    EXPECT_NEAR(block.center().x, picture, 1.0f);
  }
}

// Where a text's laid-out lines are drawn, in canvas units: their boxes, ascent to descent.
Rect InkOf(const engine::Text& text) {
  const RectTransform& rect = support::Must(text.GetComponent<RectTransform>());
  const Rect& world = rect.worldRect();
  const Vector2 own = rect.size();
  const Vector2 scale{own.x > 0.0f ? world.size().x / own.x : 1.0f,
                      own.y > 0.0f ? world.size().y / own.y : 1.0f};
  Rect ink{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const engine::TextLine& line : text.lines()) {
    if (line.text.empty()) continue;
    ink = {glm::min(ink.min, world.min + line.rect.min * scale),
           glm::max(ink.max, world.min + line.rect.max * scale)};
  }
  return ink;
}

bool HasInk(const Rect& r) {
  return r.max.x > r.min.x && r.max.y > r.min.y;
}

// Items as long as the game's names, in both collected grids of the result: the boy's two rows
// full, the girl's one row.
void FillCollected(UIManager& ui) {
  const std::vector<std::string> names = {"Thunder", "Sunshine", "Umbrella",
                                          "Coffee",  "Lemon",    "Umbrella"};
  for (const auto& [grid, count] : {std::pair{ui.boyCollectedTilesGridLayout.get(), 6u},
                                    std::pair{ui.girlCollectedTilesGridLayout.get(), 3u}}) {
    engine::Transform& cells = support::Must(grid).transform();
    SceneObject& cellTemplate = cells.GetChild(0).sceneObject();
    cellTemplate.SetActive(false);
    for (std::size_t i = 0; i < count; ++i) {
      SceneObject& cell = engine::Instantiate(cellTemplate, &cells);
      support::Must(cell.GetComponentInChildren<engine::Text>(true)).SetText(names[i]);
      cell.SetActive(true);
    }
  }
}

// A label on a button leaves the button's face showing at both ends, past its rounded corners.
TEST_P(InterfaceLayoutTest, EveryButtonsLabelKeepsAMarginInsideIt) {
  constexpr float kMargin = 24.0f;  // canvas units at each end
  Show();
  for (const Element& e : Elements()) {
    const engine::Text* text = e.Get<engine::Text>();
    if (!text || text->text().empty()) continue;
    const Button* button = e.object->GetComponentInParent<Button>();
    if (!button) continue;
    const Rect face = WorldRectOf(button->sceneObject());
    const Rect ink = InkOf(*text);
    // In the button's own units: a screen scaled down to fit scales its margins with it.
    const float margin = kMargin * e.rect->worldScale().x - 0.01f;
    EXPECT_GE(ink.min.x - face.min.x, margin) << e.path << " \"" << text->text() << "\"";
    EXPECT_GE(face.max.x - ink.max.x, margin) << e.path << " \"" << text->text() << "\"";
    EXPECT_GE(ink.min.y, face.min.y) << e.path;
    EXPECT_LE(ink.max.y, face.max.y) << e.path;
  }
}

// Texts the game shows one at a time in one place: never on together.
bool Alternatives(const std::string& a, const std::string& b) {
  const std::vector<std::vector<std::string>> places = {
      {"YouGot", "YourHusbandGot", "YourWifeGot"},
      {"Win", "Lose"},
      {"NextLevel", "Retry"},
  };
  for (const auto& place : places) {
    auto in = [&](const std::string& path) {
      return std::any_of(place.begin(), place.end(), [&](const std::string& name) {
        return path.find("/" + name + "/") != std::string::npos || path.ends_with("/" + name);
      });
    };
    if (in(a) && in(b)) return true;
  }
  return false;
}

// No two texts of one screen run into each other: a label's lines never touch another's.
TEST_P(InterfaceLayoutTest, NoTwoTextsOfAScreenOverlap) {
  Show();
  FillCollected(*ui);
  Tick();
  std::vector<Element> texts = Elements();
  std::erase_if(texts, [](const Element& e) {
    const engine::Text* t = e.Get<engine::Text>();
    return !t || t->text().empty();
  });
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Element& a = texts[i];
      const Element& b = texts[j];
      if (a.screen != b.screen || Alternatives(a.path, b.path)) continue;
      const Rect ra = InkOf(*a.Get<engine::Text>());
      const Rect rb = InkOf(*b.Get<engine::Text>());
      if (!HasInk(ra) || !HasInk(rb)) continue;
      EXPECT_FALSE(ra.Overlaps(rb))
          << a.path << " \"" << a.Get<engine::Text>()->text() << "\" runs into " << b.path << " \""
          << b.Get<engine::Text>()->text() << "\"";
    }
  }
}

// No picture, card or button of a screen is drawn over one of its texts: a title under the
// cards, a name under the items collected.
TEST_P(InterfaceLayoutTest, NothingOfAScreenIsDrawnOverItsTexts) {
  Show();
  FillCollected(*ui);
  Tick();
  const std::vector<Element> elements = Elements();  // in drawing order
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& t = elements[i];
    const engine::Text* text = t.Get<engine::Text>();
    if (!text || text->text().empty()) continue;
    const Rect ink = InkOf(*text);
    if (!HasInk(ink)) continue;
    for (std::size_t j = i + 1; j < elements.size(); ++j) {
      const Element& over = elements[j];
      const engine::Image* image = over.Get<engine::Image>();
      if (!image || !(image->color.a > 0.0f) || over.screen != t.screen) continue;
      if (over.path.starts_with(t.path + "/") || Alternatives(t.path, over.path)) continue;
      EXPECT_FALSE(ink.Overlaps(over.world()))
          << over.path << " is drawn over " << t.path << " \"" << text->text() << "\"";
    }
  }
}

// The labels of a row (the text sizes, the reset question's answers, the collected items' names)
// share one size: the smallest at which each fits.
TEST_P(InterfaceLayoutTest, TheLabelsOfARowShareOneSize) {
  Show();
  FillCollected(*ui);
  Tick();
  int rows = 0;
  for (const Element& e : Elements()) {
    if (!e.Get<engine::TextSizeGroup>()) continue;
    ++rows;
    std::vector<const engine::Text*> labels;
    for (const Element& inner : Elements()) {
      const engine::Text* t = inner.Get<engine::Text>();
      if (t && !t->text().empty() && inner.path.starts_with(e.path + "/")) labels.push_back(t);
    }
    ASSERT_GE(labels.size(), 2u) << e.path;
    int smallestFit = labels.front()->fittedSize();
    for (const engine::Text* t : labels) smallestFit = std::min(smallestFit, t->fittedSize());
    for (const engine::Text* t : labels) {
      EXPECT_EQ(t->usedFontSize(), smallestFit) << e.path << " \"" << t->text() << "\"";
      EXPECT_TRUE(t->fits()) << e.path << " \"" << t->text() << "\"";
    }
  }
  EXPECT_GE(rows, 3) << "the text sizes, the answers and the collected items";
}

// The rays are of the winner text's own colour: their ink, and the sparkle, stay clear of it.
TEST_P(InterfaceLayoutTest, TheWinnerTextIsUncovered) {
  ExpectTheWinnerTextUncovered();
}

void InterfaceLayoutTest::ExpectTheWinnerTextUncovered() {
  // How far the rays' ink reaches from their centre, as a share of half their square.
  constexpr float kRaysInk = 0.64f;
  Show(ui->levelWinPanel.get());
  for (const engine::Ref<SceneObject>* rays : {&ui->boyRays, &ui->girlRays}) {
    const engine::Transform& r = support::Must(rays->get()).transform();
    const engine::Transform& column = support::Must(r.parent());
    const engine::Text& winner =
        support::Must(ChildNamed(column, "WinnerText").GetComponent<engine::Text>());
    const Rect ink = InkOf(winner);
    ASSERT_TRUE(HasInk(ink));
    const Rect& square = WorldRectOf(r.sceneObject());
    const float reach = square.size().y * 0.5f * kRaysInk;
    EXPECT_GE(ink.min.y, square.center().y + reach)
        << column.sceneObject().name() << "'s rays reach into \"" << winner.text() << "\"";
    EXPECT_FALSE(ink.Overlaps(WorldRectOf(ChildNamed(r, "Sparkle"))))
        << column.sceneObject().name() << "'s sparkle lies over \"" << winner.text() << "\"";
  }
}

// The texts a language changes, in the languages beside English: every text fits, the first
// level's hints too, and the winner text stays clear of the rays.
class InterfaceLanguageLayoutTest : public InterfaceLayoutTest {};

TEST_P(InterfaceLanguageLayoutTest, EveryTextFitsItsBox) {
  Show();
  ExpectEveryTextFits();
  for (const auto hint :
       {&InterfaceStyle::Labels::tutorialColumn, &InterfaceStyle::Labels::tutorialPattern,
        &InterfaceStyle::Labels::tutorialEmpty}) {
    SCOPED_TRACE((ui->labels.*hint).key);
    ui->ShowHint(hint);
    ExpectEveryTextFits();
  }
}

TEST_P(InterfaceLanguageLayoutTest, TheWinnerTextIsUncovered) {
  ExpectTheWinnerTextUncovered();
}

std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& param) {
  std::string name = std::string(std::get<0>(param.param).name) + "_" +
                     NameOf(std::get<1>(param.param)) + "_" + std::get<2>(param.param);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

// Every case in every language takes minutes with the sanitizers: there the whole of it runs in
// English, and the texts alone in the other languages. Without them, all of it in all of them.
#if defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(Screens, InterfaceLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::ValuesIn(kTextSizes),
                                            ::testing::Values(kLanguages[0])),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(
    Screens, InterfaceLanguageLayoutTest,
    ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kTextSizes),
                       ::testing::ValuesIn(kLanguages + 1, std::end(kLanguages))),
    CaseName);
#else
INSTANTIATE_TEST_SUITE_P(Screens, InterfaceLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::ValuesIn(kTextSizes),
                                            ::testing::ValuesIn(kLanguages)),
                         CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(InterfaceLanguageLayoutTest);
#endif

}  // namespace
