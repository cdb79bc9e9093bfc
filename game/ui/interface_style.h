#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"
#include "game/ui/ui_panel.h"

struct EffectsStyle;

// How one screen slides: in from beyond the `from` edge (towards the opposite one), out towards
// `hideTo`.
struct PanelStyle {
  UIPanel::Direction from = UIPanel::Direction::Down;
  UIPanel::Direction hideTo = UIPanel::Direction::Down;
  float transitionTime = 0.3f;
  engine::Ease ease = engine::Ease::OutBack;
};

// One element of a screen's entrance, played in order after the screen's slide.
struct EntranceStyle {
  float transitionTime = 0.3f;
  engine::Ease ease = engine::Ease::OutBack;
};

// Every value of the first scene's interface: colours, sizes, times, eases, the screens' slides,
// the labels and the glyph pictures. Read from interface.json with the rest of the content, so
// the look is tuned there and never in code. Sizes are canvas units of the 1080 x 1920
// reference canvas; font sizes too.
// A text the player reads, with its key in the language files: a change of language finds it
// by the key and says it anew.
struct Wording {
  explicit Wording(const char* labelKey, std::string said = {})
      : key(labelKey), text(std::move(said)) {}
  const char* key;
  std::string text;
  operator const std::string&() const { return text; }
};

// Stands for a character's name in a label.
inline constexpr const char* kNamePlaceholder = "{name}";

struct InterfaceStyle {
  struct Colors {
    engine::Color backdrop;         // tint of the frosted screen backgrounds
    engine::Color card;             // the cards that hold a screen's content
    engine::Color title;            // headers and large numbers
    engine::Color body;             // other texts on cards
    engine::Color primaryButton;    // play, next level, claim
    engine::Color secondaryButton;  // retry, home
    engine::Color buttonText;
    engine::Color accent;  // the winner's rays, the coin glyph
    engine::Color progressTrack;
    engine::Color progressFill;
    engine::Color tutorialBox;
    engine::Color tutorialText;
    engine::Color fade;          // the loading fade, drawn opaque
    engine::Color shadow;        // under cards and buttons
    engine::Color switchOn;      // a setting's switch that is on, and the chosen text size
    engine::Color switchOff;     // a switch that is off, and the text sizes not chosen
    engine::Color danger;        // the button that resets the progress
    engine::Color userTurn;      // the turn label, the lit board and the progress of the user
    engine::Color computerTurn;  // the same for the computer
  } colors;

  struct Sizes {
    // Canvas units per density-independent pixel on the reference phone: 1080 units across a
    // 360 dp wide screen.
    float unitsPerDp = 3.0f;
    float margin = 48.0f;
    float cornerRadius = 36.0f;
    float buttonWidth = 560.0f;
    float buttonHeight = 168.0f;
    float homeButtonSize = 156.0f;
    float portraitSize = 360.0f;        // on the selection cards
    float winnerPortraitSize = 260.0f;  // on the result, with the rays behind
    float selectionCardWidth = 440.0f;
    float selectionCardHeight = 620.0f;
    float itemPictureSize = 420.0f;
    float emojiSize = 150.0f;
    float collectedCellSize = 120.0f;
    float progressBarHeight = 18.0f;
    float tutorialBoxWidth = 300.0f;
    float tutorialBoxHeight = 300.0f;
    float textBandHeight = 200.0f;  // titles, captions and headers across a screen
    float menuCardWidth = 760.0f;
    float menuCardHeight = 480.0f;
    float coinSize = 110.0f;
    float settingsRowHeight = 170.0f;  // one setting: its name and its switch or choices
    float switchWidth = 200.0f;
    // The smallest canvas a screen is laid out on: on a smaller one (a wide screen's short
    // height, a sliver of a split screen) the screen is laid out this large and scaled down whole.
    float screenFitWidth = 940.0f;
    float screenFitHeight = 1660.0f;
    float screenMaxAspect = 1.4f;  // a screen's parts spread at most this much wider than tall
    float largeTextScale = 1.15f;  // the text sizes beside normal, against normal
    float largerTextScale = 1.3f;
    float shadowSoftness = 28.0f;  // how far a card's shadow fades out each side of its edge
    float shadowDrop = 14.0f;      // how far below its card a shadow lies
    int titleFontSize = 96;
    int bodyFontSize = 56;
    int buttonFontSize = 64;
    int captionFontSize = 84;
  } sizes;

  struct Screens {
    PanelStyle mainMenu;
    PanelStyle selectGender;
    PanelStyle ingame;
    PanelStyle highlight;
    PanelStyle result;
    PanelStyle settings;
    PanelStyle pause;
  } screens;

  // How a button answers a press, and how it looks while it takes none.
  struct Buttons {
    engine::Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    engine::Color disabledTint{0.6f, 0.6f, 0.6f, 0.55f};
    float pressedScale = 0.94f;
    float pressSeconds = 0.08f;
  } buttons;

  // The selection cards and the result's elements come in one after another.
  EntranceStyle entrance;
  float entranceBranchTime = 0.12f;  // the next element starts this long after one begins
  float raysDegreesPerSecond = 45.0f;
  float sparkleFramesPerSecond = 8.0f;
  float finalTutorialSeconds = 1.5f;

  // Every text of the interface in one language: those of interface.json, the English, or of a
  // file of languages/ (LanguageContent).
  struct Labels {
    Wording title{"title"};              // the game's name, on the main menu
    Wording chooseTitle{"chooseTitle"};  // over the gender choice
    Wording play{"play"};
    Wording continueMatch{"continue"};  // on the main menu while a match is left unfinished
    Wording level{"level"};             // before the level number: "Level 3"
    Wording nextLevel{"nextLevel"};
    Wording retry{"retry"};
    Wording claim{"claim"};
    Wording winHeader{"winHeader"};
    Wording loseHeader{"loseHeader"};
    Wording winnerText{"winnerText"};  // at the user's own character on the result screen
    Wording finalTutorial{"finalTutorial"};
    Wording settings{"settings"};
    Wording sound{"sound"};
    Wording vibration{"vibration"};
    Wording textSize{"textSize"};
    Wording textNormal{"textNormal"};
    Wording textLarge{"textLarge"};
    Wording textLarger{"textLarger"};
    Wording resetProgress{"resetProgress"};  // the settings' button
    Wording resetQuestion{"resetQuestion"};  // the question it asks first
    Wording reset{"reset"};
    Wording cancel{"cancel"};
    Wording paused{"paused"};
    Wording resume{"resume"};
    Wording home{"home"};
    Wording saveProblem{"saveProblem"};  // shown while progress cannot be saved
    Wording yourTurn{"yourTurn"};        // while the user may move
    Wording theirTurn{
        "theirTurn"};  // in the computer's turn; "{name}" stands for its character's name
    Wording discardQuestion{
        "discardQuestion"};                    // asked before Play throws away an unfinished match
    Wording startAfresh{"startAfresh"};        // its answer that does
    Wording tutorialColumn{"tutorialColumn"};  // the first level's hints: where to push
    Wording tutorialPattern{"tutorialPattern"};  // the column the tile in hand completes
    Wording tutorialEmpty{"tutorialEmpty"};      // an empty tile, which goes anywhere
    Wording youGot{"youGot"};                    // the highlight's caption: the user's item
    Wording yourHusbandGot{"yourHusbandGot"};    // the computer's, played by the boy
    Wording yourWifeGot{"yourWifeGot"};          // the computer's, played by the girl
    Wording languageTitle{"language"};           // over the settings' choice of language
    Wording languageName{"languageName"};        // the language in itself: "Deutsch"
    // In a box before the game starts: another run holds the data folder, named by {folder}.
    Wording folderInUse{"folderInUse"};
  } labels;

  // The winner's burst on the result screen and its palettes (effects.json); set with the
  // content, which outlives every screen.
  const EffectsStyle* effects = nullptr;

  // Glyphs of the icon font, made into sprites once with the content.
  struct Glyphs {
    std::vector<const engine::Sprite*> happyEmojis;
    std::vector<const engine::Sprite*> sadEmojis;
    std::vector<const engine::Sprite*> sparkleFrames;
    const engine::Sprite* rays = nullptr;
    const engine::Sprite* coin = nullptr;
    const engine::Sprite* home = nullptr;
    const engine::Sprite* play = nullptr;           // on the buttons that start a level: play, next
    const engine::Sprite* continueMatch = nullptr;  // on Continue, unlike Play
    const engine::Sprite* retry = nullptr;
    const engine::Sprite* settings = nullptr;  // the gear that opens the settings
    const engine::Sprite* close = nullptr;     // closes the settings
  } glyphs;
};

// Every wording of the labels, in the order the files list them.
inline constexpr Wording InterfaceStyle::Labels::*kLabelWordings[] = {
    &InterfaceStyle::Labels::title,
    &InterfaceStyle::Labels::chooseTitle,
    &InterfaceStyle::Labels::play,
    &InterfaceStyle::Labels::continueMatch,
    &InterfaceStyle::Labels::level,
    &InterfaceStyle::Labels::nextLevel,
    &InterfaceStyle::Labels::retry,
    &InterfaceStyle::Labels::claim,
    &InterfaceStyle::Labels::winHeader,
    &InterfaceStyle::Labels::loseHeader,
    &InterfaceStyle::Labels::winnerText,
    &InterfaceStyle::Labels::finalTutorial,
    &InterfaceStyle::Labels::settings,
    &InterfaceStyle::Labels::sound,
    &InterfaceStyle::Labels::vibration,
    &InterfaceStyle::Labels::textSize,
    &InterfaceStyle::Labels::textNormal,
    &InterfaceStyle::Labels::textLarge,
    &InterfaceStyle::Labels::textLarger,
    &InterfaceStyle::Labels::resetProgress,
    &InterfaceStyle::Labels::resetQuestion,
    &InterfaceStyle::Labels::reset,
    &InterfaceStyle::Labels::cancel,
    &InterfaceStyle::Labels::paused,
    &InterfaceStyle::Labels::resume,
    &InterfaceStyle::Labels::home,
    &InterfaceStyle::Labels::saveProblem,
    &InterfaceStyle::Labels::yourTurn,
    &InterfaceStyle::Labels::theirTurn,
    &InterfaceStyle::Labels::discardQuestion,
    &InterfaceStyle::Labels::startAfresh,
    &InterfaceStyle::Labels::tutorialColumn,
    &InterfaceStyle::Labels::tutorialPattern,
    &InterfaceStyle::Labels::tutorialEmpty,
    &InterfaceStyle::Labels::youGot,
    &InterfaceStyle::Labels::yourHusbandGot,
    &InterfaceStyle::Labels::yourWifeGot,
    &InterfaceStyle::Labels::languageTitle,
    &InterfaceStyle::Labels::languageName,
    &InterfaceStyle::Labels::folderInUse,
};

// One language the game speaks: its code ("en", "de", "pt-BR") and every label in it. The
// label languageName is its name in itself, for the choice in the settings.
struct Language {
  std::string code;
  InterfaceStyle::Labels labels;
};

// The labels' wording under `key`; null for a key no label has.
inline const Wording* FindWording(const InterfaceStyle::Labels& labels, std::string_view key) {
  for (const auto member : kLabelWordings) {
    if (key == (labels.*member).key) return &(labels.*member);
  }
  return nullptr;
}

// The pill that names whose turn it is.
inline engine::Vector2 TurnPillSize(const InterfaceStyle& style) {
  return {style.sizes.buttonWidth * 0.62f, style.sizes.buttonHeight * 0.6f};
}

// The hints of the first level stand at the left beside the boards, half a margin from the
// screen's edge: the boards keep clear of this much of each side.
inline float HintColumnWidth(const InterfaceStyle& style) {
  return style.sizes.margin / 2.0f + style.sizes.tutorialBoxWidth;
}

// On a wide screen the match's interface stands in a column at each side of the table, this
// many canvas units wide with its margins: the home button, the turn cue and the hints at the
// left, the gear, the level and the progress at the right. The board view keeps clear of both.
inline float HudColumnWidth(const InterfaceStyle& style) {
  const auto& s = style.sizes;
  return 2.0f * s.margin + std::max({s.homeButtonSize, s.tutorialBoxWidth, TurnPillSize(style).x});
}
