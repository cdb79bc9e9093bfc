#include "game/scenes/interface_canvas.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translucent_image.h"
#include "game/scenes/interface_parts.h"
#include "game/scenes/interface_screens.h"
#include "game/sound/sound_effects.h"
#include "game/ui/interface_style.h"
#include "game/ui/keyboard_focus.h"
#include "game/ui/save_warning.h"
#include "game/ui/turn_cue.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"
#include "game/ui/ui_reveal_handler.h"
#include "game/ui/ui_reveal_sequencer.h"

using engine::SceneObject;
using namespace interface_parts;

namespace interface_screens {

namespace {

UIRevealHandler& Reveal(SceneObject& element, UIRevealHandler::RevealType type,
                        const InterfaceStyle& style) {
  auto& reveal = element.AddComponent<UIRevealHandler>();
  reveal.revealType = type;
  reveal.transitionTime = style.entrance.transitionTime;
  reveal.easingCurve = style.entrance.ease;
  return reveal;
}

}  // namespace

void MainMenu(UIManager& ui, SceneObject& root, const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  const FrostedScreen screen = Frosted("MainMenu", root, style.screens.mainMenu, style);
  SceneObject& p = screen.object();
  // Upright, the title over the card over Play; wide, Play beside the card, under the title.
  const engine::Vector2 cardSize{s.menuCardWidth, s.menuCardHeight};
  const engine::Vector2 wide{cardSize.x + s.buttonWidth + 4.0f * s.margin,
                             s.textBandHeight + cardSize.y + 6.0f * s.margin};
  screen.FitWide(wide);
  const float wideCardX = (s.margin + cardSize.x / 2.0f) / wide.x;
  const float wideButtonX = 1.0f - (s.margin + s.buttonWidth / 2.0f) / wide.x;
  const float wideRowY = (2.0f * s.margin + cardSize.y / 2.0f) / wide.y;
  engine::Text& title = Label("Title", p, Band(0.8f, s.textBandHeight, s.margin),
                              style.labels.title, Look(s.titleFontSize * 3 / 2, c.accent));
  PlaceByShape(
      title.sceneObject(), Band(0.8f, s.textBandHeight, s.margin),
      Band(1.0f - (s.margin + s.textBandHeight / 2.0f) / wide.y, s.textBandHeight, s.margin));

  engine::Image& card = Card("Card", p, At(0.5f, 0.52f, cardSize), c.card, style);
  PlaceByShape(card.sceneObject(), At(0.5f, 0.52f, cardSize), At(wideCardX, wideRowY, cardSize));
  SceneObject& k = card.sceneObject();
  ui.mainMenuLevelText = Label("Level", k, Band(0.72f, 160.0f, s.margin), style.labels.level,
                               Look(s.titleFontSize, c.title));
  // The coin and the count make one row, centred under the level by the controller whenever the
  // count changes (UIManager::CentreCoinRow): only their height is set here.
  ui.mainMenuCoinImage = Picture("Coin", k, At(0.5f, 0.3f, {s.coinSize, s.coinSize}),
                                 engine::colors::white, style.glyphs.coin)
                             .sceneObject()
                             .GetComponent<engine::RectTransform>();
  ui.mainMenuCoinGap = s.margin / 2.0f;
  ui.mainMenuCoinsText = Label(
      "Coins", k, At(0.5f, 0.3f, {300.0f, 120.0f}), "0",
      {.size = s.titleFontSize, .color = c.title, .horizontal = engine::HorizontalAlignment::Left});
  // An unfinished match puts Continue where Play stands, and Play, plainer, under it: both
  // in a group, so the one placement by the screen's shape carries them.
  const engine::Vector2 buttonSize{s.buttonWidth, s.buttonHeight};
  SceneObject& start = Group("Start", p, At(0.5f, 0.22f, buttonSize));
  PlaceByShape(start, At(0.5f, 0.22f, buttonSize),
               At(wideButtonX, wideRowY + (s.buttonHeight + s.margin) / 2.0f / wide.y, buttonSize));
  const Box inStart = At(0.5f, 0.5f, buttonSize);
  ui.playButton = IconTextButton("Play", start, inStart, c.primaryButton, style.glyphs.play,
                                 style.labels.play, style);
  ui.continueButton = IconTextButton("Continue", start, inStart, c.primaryButton,
                                     style.glyphs.continueMatch, style.labels.continueMatch, style);
  ui.continueButton->sceneObject().SetActive(false);
  ui.playOffsetBesideContinue = {0.0f, -(s.buttonHeight + s.margin)};
  ui.playColorBesideContinue = c.secondaryButton;
  ui.mainMenuPanel = screen.panel;
  ui.mainMenuBg = screen.background;
  // Play with a match left unfinished asks before the match is thrown away.
  const Question ask = AskFirst("DiscardQuestion", root, style.labels.discardQuestion,
                                style.labels.startAfresh, c.primaryButton, style);
  ui.discardQuestionPanel = ask.panel;
  ui.discardQuestionBg = ask.background;
  ui.keepMatchButton = ask.cancel;
  ui.discardMatchButton = ask.confirm;
}

void SelectGender(UIManager& ui, SceneObject& root, const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  const FrostedScreen screen = Frosted("SelectGender", root, style.screens.selectGender, style);
  SceneObject& p = screen.object();
  ui.bgTranslucentImage = screen.background;
  constexpr float kTitleY = 0.78f, kCardsY = 0.47f;
  // As short as the cards can stand under the title with a margin between.
  screen.FitHeight((s.selectionCardHeight / 2.0f + s.textBandHeight / 2.0f + s.margin) /
                   (kTitleY - kCardsY));
  engine::Text& title = Label("Title", p, Band(kTitleY, s.textBandHeight, s.margin),
                              style.labels.chooseTitle, Look(s.titleFontSize, c.card));

  const engine::Vector2 cardSize{s.selectionCardWidth, s.selectionCardHeight};
  auto card = [&](const char* name, float x, engine::Ref<engine::Image>& portrait,
                  engine::Ref<engine::Text>& label) {
    engine::Button& button = TextButton(name, p, At(x, kCardsY, cardSize), c.card, "", style);
    portrait = Picture("Portrait", button.sceneObject(),
                       At(0.5f, 0.55f, {s.portraitSize, s.portraitSize}), engine::colors::white);
    // The character's name fills the card's foot, under the picture.
    label = Label(
        "Name", button.sceneObject(),
        At(0.5f, 0.13f,
           {s.selectionCardWidth - 2.0f * s.margin, static_cast<float>(s.bodyFontSize) * 2.0f}),
        "", Look(s.titleFontSize * 3 / 4, c.title));
    return &button;
  };
  ui.selectBoyButton = *card("Boy", 0.25f, ui.selectBoyImage, ui.selectBoyNameText);
  ui.selectGirlButton = *card("Girl", 0.75f, ui.selectGirlImage, ui.selectGirlNameText);

  // The title grows in after the slide, then the boy comes in from the left and the girl from
  // the right.
  auto& reveals = screen.panel.sceneObject().AddComponent<UIRevealSequencer>();
  reveals.uIRevealers = {
      Reveal(title.sceneObject(), UIRevealHandler::RevealType::ScaleUp, style),
      Reveal(ui.selectBoyButton->sceneObject(), UIRevealHandler::RevealType::MoveRight, style),
      Reveal(ui.selectGirlButton->sceneObject(), UIRevealHandler::RevealType::MoveLeft, style)};
  ui.selectGenderPanel = screen.panel;
}

void Ingame(UIManager& ui, SceneObject& root, const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  UIPanel& panel = Screen("Ingame", root, style.screens.ingame);
  SceneObject& p = panel.sceneObject();
  // Nothing here takes a tap but the home button: the boards below are played through it.
  ui.ingameHomeButton = GlyphButton("Home", p, TopLeft(s.homeButtonSize, s.margin),
                                    c.secondaryButton, style.glyphs.home, style);
  // The level over the two boards' progress, the user's at the left and the computer's at the
  // right, each in its player's turn colour: between the home button and the gear on an upright
  // screen, and in the right-hand column under the gear on a wide one, clear of the table.
  const float clear = 2.0f * s.margin + s.homeButtonSize;
  SceneObject& standing = Group("Standing", p, Fill());
  const float column = HudColumnWidth(style) - 2.0f * s.margin;
  PlaceByShape(standing,
               {.anchor = {0.5f, 1.0f},
                .size = {0.0f, s.homeButtonSize},
                .offset = {0.0f, -(s.margin + s.homeButtonSize / 2.0f)},
                .stretchX = true,
                .inset = clear},
               At(1.0f, 1.0f, {column, s.homeButtonSize},
                  {-(s.margin + column / 2.0f), -(clear + s.homeButtonSize / 2.0f)}));
  ui.ingameLevelText = Label("Level", standing, Band(0.75f, s.homeButtonSize * 0.5f),
                             style.labels.level, Look(s.bodyFontSize, c.buttonText));
  SceneObject& row = Group("Progress", standing, Band(0.3f, s.progressBarHeight));
  // Each bar takes its part of the row, `left` to `right`; a gap is left in the middle.
  auto bar = [&](const char* name, float left, float right, engine::Color color) {
    engine::Image& track = Picture(name, row, Fill(), c.progressTrack);
    auto& rect = *track.sceneObject().GetComponent<engine::RectTransform>();
    rect.SetAnchors({left, 0.0f}, {right, 1.0f});
    track.cornerRadius = s.progressBarHeight / 2.0f;
    engine::Image& fill = Picture("Fill", track.sceneObject(), Fill(), color);
    fill.cornerRadius = s.progressBarHeight / 2.0f;
    auto& fillRect = *fill.sceneObject().GetComponent<engine::RectTransform>();
    fillRect.SetAnchorMax({0.0f, 1.0f});
    return &fillRect;
  };
  ui.levelProgressFill = bar("You", 0.0f, 0.48f, c.userTurn);
  ui.opponentProgressFill = bar("Them", 0.52f, 1.0f, c.computerTurn);

  // Whose turn it is: by the user's seat at the foot of the screen, or under the home button by
  // the computer's.
  const engine::Vector2 pillSize = TurnPillSize(style);
  engine::Image& pill = Card("TurnCue", p, At(0.0f, 0.0f, pillSize), c.userTurn, style);
  pill.cornerRadius = pillSize.y / 2.0f;
  TurnCue& cue = ui.sceneObject().AddComponent<TurnCue>();
  cue.pill = pill.sceneObject().GetComponent<engine::RectTransform>();
  cue.pillImage = pill;
  cue.label = Label("Text", pill.sceneObject(),
                    {.stretchX = true, .stretchY = true, .inset = s.margin / 3.0f}, "",
                    Look(s.bodyFontSize, c.buttonText));
  const float pillX = s.margin + pillSize.x / 2.0f;
  cue.userPlace = {
      .anchor = {0.0f, 0.0f}, .offset = {pillX, s.margin + pillSize.y / 2.0f}, .color = c.userTurn};
  cue.computerPlace = {.anchor = {0.0f, 1.0f},
                       .offset = {pillX, -(2.0f * s.margin + s.homeButtonSize + pillSize.y / 2.0f)},
                       .color = c.computerTurn};
  cue.yourTurn = style.labels.yourTurn.text;
  cue.theirTurn = style.labels.theirTurn.text;
  pill.sceneObject().SetActive(false);
  ui.turnCue = cue;

  // The hints come on the first level, whose boards are narrow: they stand at the left, over the
  // table beside the boards, where they cover neither board, the tile in hand nor a face.
  const engine::Vector2 hintSize{s.tutorialBoxWidth, s.tutorialBoxHeight};
  Box box = At(0.0f, 0.5f, hintSize, {HintColumnWidth(style) - hintSize.x / 2.0f, 0.0f});
  engine::Image& tutorialBox = Card("TutorialBox", p, box, c.tutorialBox, style);
  ui.tutorialBgImage = tutorialBox;
  ui.tutorialText = Label("TutorialText", tutorialBox.sceneObject(),
                          {.stretchX = true, .stretchY = true, .inset = s.margin / 2.0f}, "",
                          Look(s.bodyFontSize, c.tutorialText));

  // At the match's end, over the table; on a wide screen between the side columns.
  engine::Image& final =
      Card("FinalTutorial", p, Band(0.62f, 260.0f, s.margin), c.tutorialBox, style);
  PlaceByShape(final.sceneObject(), Band(0.62f, 260.0f, s.margin),
               Band(0.62f, 260.0f, HudColumnWidth(style)));
  Label("Text", final.sceneObject(), {.stretchX = true, .stretchY = true, .inset = s.margin / 2.0f},
        style.labels.finalTutorial, Look(s.captionFontSize, c.accent));
  ui.finalTutorialText = final.sceneObject();
  ui.finalTutorialTime = style.finalTutorialSeconds;
  ui.ingamePanel = panel;
}

}  // namespace interface_screens

UIManager& BuildInterfaceCanvas(const InterfaceStyle& style,
                                const std::vector<Language>* languages) {
  SceneObject& root = engine::CreateObject("InterfaceCanvas");
  root.AddComponent<engine::RectTransform>();
  auto& canvas = root.AddComponent<engine::Canvas>();
  auto& ui = root.AddComponent<UIManager>();
  // The first controller stays, and this one goes as it wakes: nothing to build for it.
  if (UIManager::Instance && UIManager::Instance.get() != &ui) return ui;
  ui.uiCanvas = canvas;
  ui.labels = style.labels;
  ui.languages = languages;
  root.AddComponent<ButtonTapSound>();
  root.AddComponent<KeyboardFocus>();

  // In drawing order: a later screen shows over an earlier one.
  interface_screens::MainMenu(ui, root, style);
  interface_screens::SelectGender(ui, root, style);
  interface_screens::Ingame(ui, root, style);
  interface_screens::Highlight(ui, root, style);
  interface_screens::Result(ui, root, style);
  interface_screens::Settings(ui, root, style);

  // Over every screen, at the foot, clear of the buttons.
  const auto& s = style.sizes;
  engine::Image& warning =
      Card("SaveWarning", root, Band(0.03f, static_cast<float>(s.bodyFontSize) * 1.8f, s.margin),
           style.colors.danger, style);
  warning.raycastTarget = false;  // a warning, not a wall: taps reach what lies under it
  Label("Text", warning.sceneObject(), {.stretchX = true, .stretchY = true, .inset = s.margin / 2},
        style.labels.saveProblem, Look(s.bodyFontSize, style.colors.card));
  warning.sceneObject().SetActive(false);
  root.AddComponent<SaveWarning>().banner = warning.sceneObject();

  engine::Image& black = Picture("BlackFade", root, Fill(), style.colors.fade);
  black.raycastTarget = true;  // no tap reaches a screen while it loads
  ui.blackFadeImage = black;
  return ui;
}
