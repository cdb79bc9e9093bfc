// The item highlight and the result screens of the interface canvas.
#include <string>
#include <tuple>

#include <tuple>
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/math/quaternion.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_size_group.h"
#include "engine/ui/translucent_image.h"
#include "game/presentation/confetti.h"
#include "game/presentation/gif_player.h"
#include "game/presentation/rotator.h"

#include "game/scenes/interface_canvas.h"
#include "game/scenes/interface_parts.h"
#include "game/scenes/interface_screens.h"
#include "game/ui/interface_style.h"
#include "game/ui/reveal_burst.h"
#include "game/ui/ui_animation_action.h"
#include "game/ui/ui_animation_seqeunce.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_panel.h"

using engine::Ref;
using engine::SceneObject;
using namespace interface_parts;

namespace interface_screens {

namespace {

// The glyph's rays reach out past the picture in front of them: the tile's ink is about 64% of
// its size.
constexpr float kRaysScale = 1.9f;
// How far the rays' ink reaches from their centre, as a share of half their square.
constexpr float kRaysInk = 0.64f;

// One picture per glyph, all in one place; the controller shows one of them at a time.
std::vector<Ref<SceneObject>> Emojis(const char* name, SceneObject& parent,
                                     const std::vector<const engine::Sprite*>& glyphs, float size) {
  std::vector<Ref<SceneObject>> made;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    std::string id = name;
    id += std::to_string(i);
    made.emplace_back(
        Picture(id, parent, At(0.5f, 0.5f, {size, size}), engine::colors::white, glyphs[i])
            .sceneObject());
  }
  return made;
}

// The glints take their numbers from their own seed, not from the game's generator, so adding
// them leaves what the computer draws as it was.
void FixedSeed(engine::ParticleSystem& system) {
  system.useAutoRandomSeed = false;
  system.randomSeed = 7;
}

// Paper thrown up from the winner's picture when the result has come in, in the level's
// colours, with a flash of glints at its heart.
engine::ParticleSystem& WinBurst(SceneObject& parent, const InterfaceStyle& style) {
  SceneObject& object = Group("Particles", parent, At(0.5f, 0.5f, {0.0f, 0.0f}));
  object.SetActive(false);
  // The cone's forward turned to point up the screen.
  object.transform().SetLocalRotation(engine::AngleAxis(-90.0f, engine::vec3::right));
  auto& burst = object.AddComponent<engine::ParticleSystem>();
  if (style.effects) {
    object.AddComponent<LevelPalette>().effects = style.effects;
    SetUpPaper(burst, style.effects->winnerPaper, *style.effects);
    SceneObject& glints = Group("Glints", object, At(0.5f, 0.5f, {0.0f, 0.0f}));
    auto& sparks = glints.AddComponent<engine::ParticleSystem>();
    SetUpGlints(sparks, style.effects->winnerGlints);
    FixedSeed(sparks);
  } else {
    burst.playOnAwake = false;
  }
  object.SetActive(true);
  return burst;
}

// The rays behind a winner's picture turn, with a sparkle playing on the picture's shoulder that
// stays where it is as they turn. The rays reach past the picture only as far as a column's room
// to the screen's edge allows on the narrowest phones, sparkle included.
SceneObject& Rays(SceneObject& parent, const InterfaceStyle& style) {
  const float size = style.sizes.winnerPortraitSize * kRaysScale;
  SceneObject& r = Group("Rays", parent, At(0.5f, 0.5f, {size, size}));
  r.SetActive(false);
  engine::Image& rays = Picture("Spin", r, Fill(), style.colors.accent, style.glyphs.rays);
  auto& spin = rays.sceneObject().AddComponent<Rotator>();
  spin.rotationAxis = {0.0f, 0.0f, 1.0f};
  spin.rotationSpeed = style.raysDegreesPerSecond;

  // On the picture's lower right shoulder: clear of the winner text above and the name below.
  const float sparkleSize = style.sizes.winnerPortraitSize * 0.45f;
  SceneObject& sparkle = Group("Sparkle", r, At(0.86f, 0.4f, {sparkleSize, sparkleSize}));
  sparkle.SetActive(false);
  auto& sprite = sparkle.AddComponent<engine::SpriteRenderer>();
  sprite.color = engine::colors::white;
  sprite.size = {sparkleSize, sparkleSize};
  auto& loop = sparkle.AddComponent<GIFPlayer>();
  loop.sprites = style.glyphs.sparkleFrames;
  loop.playbackSpeed = style.sparkleFramesPerSecond;
  loop.sr = sprite;
  sparkle.SetActive(true);
  return r;
}

struct Side {
  Ref<engine::Image>* picture;
  Ref<SceneObject>* rays;
  Ref<SceneObject>* winnerText;
  Ref<engine::ParticleSystem>* particles;
  Ref<engine::Text>* name;
  Ref<engine::GridLayout>* grid;
};

// A character's column: its picture over its name at `x` across the characters' band, what it
// collected at the same `x` across the grids' band; at `wideX` on a wide screen.
void Character(const char* name, float x, float wideX, SceneObject& characters, SceneObject& grids,
               const Side& side, const InterfaceStyle& style) {
  const auto& s = style.sizes;
  const auto& c = style.colors;
  const auto columnAt = [&](float across) {
    return Box{.anchor = {across, 0.5f}, .size = {s.winnerPortraitSize, 0.0f}, .stretchY = true};
  };
  SceneObject& column = Group(name, characters, columnAt(x));
  PlaceByShape(column, columnAt(x), columnAt(wideX));
  *side.rays = Rays(column, style);
  *side.picture =
      Picture("Picture", column, At(0.5f, 0.5f, {s.winnerPortraitSize, s.winnerPortraitSize}),
              engine::colors::white);
  *side.particles = WinBurst(column, style);
  const float half = s.winnerPortraitSize / 2.0f;
  // Above the reach of the rays' ink, which is of the text's own colour.
  const float winnerHeight = 110.0f;
  const float raysReach = half * kRaysScale * kRaysInk;
  *side.winnerText = Label("WinnerText", column,
                           At(0.5f, 0.5f, {s.winnerPortraitSize * 1.3f, winnerHeight},
                              {0.0f, raysReach + 12.0f + winnerHeight / 2.0f}),
                           style.labels.winnerText, Look(s.captionFontSize, c.accent))
                         .sceneObject();
  *side.name = Label("Name", column,
                     At(0.5f, 0.5f, {s.winnerPortraitSize * 1.3f, 100.0f}, {0.0f, -half - 60.0f}),
                     "", Look(s.bodyFontSize, c.card));

  // Up to two rows of three collected items under the picture.
  const float cell = s.collectedCellSize;
  const engine::Vector2 cellSize{cell, cell * 1.45f};
  const float spacing = 14.0f;
  const engine::Vector2 gridSize{3.0f * cell + 2.0f * spacing, 2.0f * cellSize.y + spacing};
  SceneObject& g = Group(name, grids, At(x, 0.5f, gridSize));
  PlaceByShape(g, At(x, 0.5f, gridSize), At(wideX, 0.5f, gridSize));
  g.SetActive(false);
  auto& grid = g.AddComponent<engine::GridLayout>();
  grid.SetColumns(3);
  grid.SetCentred(true);  // one or two items sit under the middle of the picture
  grid.SetCellSize(cellSize);
  grid.SetSpacing({spacing, spacing});
  g.SetActive(true);
  SceneObject& template_cell = Group("Cell", g, At(0.5f, 0.5f, cellSize));
  Picture("Picture", template_cell, At(0.5f, 1.0f, {cell, cell}, {0.0f, -cell / 2.0f}),
          engine::colors::white);
  // As wide as its cell, so neighbouring names keep the grid's spacing between them.
  Label("Name", template_cell,
        At(0.5f, 0.0f, {cell, cellSize.y - cell}, {0.0f, (cellSize.y - cell) / 2.0f}), "",
        Look(s.bodyFontSize / 2, c.card));
  *side.grid = grid;
}

// An entry of the result's entrance: the element comes in as `action` says.
Ref<engine::Component> Entrance(SceneObject& element, UIAnimationAction::AnimationAction action,
                                UIActionType type, const InterfaceStyle& style) {
  auto& entry = element.AddComponent<UIAnimationAction>();
  entry.animationAction = action;
  entry.actionType = type;
  entry.easingCurve = style.entrance.ease;
  entry.SetTransitionTime(style.entrance.transitionTime);
  entry.SetBranchTime(style.entranceBranchTime);
  return Ref<engine::Component>(static_cast<engine::Component&>(entry));
}

}  // namespace

void Highlight(UIManager& ui, SceneObject& root, const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  const FrostedScreen screen = Frosted("Highlight", root, style.screens.highlight, style);
  SceneObject& p = screen.object();
  ui.highlightPanelBg = screen.background;
  // The item itself shows in the middle, drawn by the highlight camera at a share of the screen's
  // height; the caption and the reaction sit above it, its name and Claim below. A wide screen
  // is laid out no taller than a 1080-high one, and the rows close up round the item.
  const float wideHeight = 1080.0f;
  screen.FitWide({s.screenFitWidth, wideHeight});
  const auto shaped = [](SceneObject& element, const Box& upright, const Box& wide) {
    PlaceByShape(element, upright, wide);
    return &element;
  };
  const Box caption = Band(0.84f, s.textBandHeight, s.margin);
  const Box wideCaption = Band(0.91f, s.textBandHeight * 0.75f, s.margin);
  const TextLook captionLook = Look(s.captionFontSize, c.card);
  for (auto [object, name, text] :
       {std::tuple{&ui.youGotImage, "YouGot", &style.labels.youGot},
        std::tuple{&ui.yourHusbandGotImage, "YourHusbandGot", &style.labels.yourHusbandGot},
        std::tuple{&ui.yourWifeGotImage, "YourWifeGot", &style.labels.yourWifeGot}}) {
    *object =
        *shaped(Label(name, p, caption, *text, captionLook).sceneObject(), caption, wideCaption);
  }
  const engine::Vector2 emoji{s.emojiSize, s.emojiSize};
  SceneObject& reaction = Group("Reaction", p, At(0.5f, 0.72f, emoji));
  shaped(reaction, At(0.5f, 0.72f, emoji), At(0.5f, 0.765f, emoji));
  ui.happyEmojiImages = Emojis("Happy", reaction, style.glyphs.happyEmojis, s.emojiSize);
  ui.sadEmojiImages = Emojis("Sad", reaction, style.glyphs.sadEmojis, s.emojiSize);
  const engine::Vector2 nameSize{s.itemPictureSize * 1.6f, 130.0f};
  ui.tileNameImage = Picture("TileName", p, At(0.5f, 0.3f, nameSize), c.card);
  shaped(ui.tileNameImage->sceneObject(), At(0.5f, 0.3f, nameSize), At(0.5f, 0.27f, nameSize));
  ui.claimItemButton = WideButton("Claim", p, 0.16f, c.primaryButton, style.labels.claim, style);
  const engine::Vector2 claimSize{s.buttonWidth, s.buttonHeight};
  shaped(ui.claimItemButton->sceneObject(), At(0.5f, 0.16f, claimSize), At(0.5f, 0.12f, claimSize));
  ui.highlightTilePanel = screen.panel;
}

void Result(UIManager& ui, SceneObject& root, const InterfaceStyle& style) {
  const auto& c = style.colors;
  const auto& s = style.sizes;
  const FrostedScreen screen = Frosted("Result", root, style.screens.result, style);
  SceneObject& p = screen.object();
  UIPanel& panel = screen.panel;
  ui.levelWinBg = screen.background;

  // Upright, one thing over another: the header, the two characters, what they collected, the
  // reward and the buttons. Wide, the characters and their items stand in columns at the sides
  // and the header, the reward and the buttons between them, so the screen needs less height.
  constexpr float kBoyX = 0.27f, kGirlX = 0.73f, kWideBoyX = 0.17f, kWideGirlX = 0.83f;
  const engine::Vector2 wide{1610.0f, 1150.0f};
  screen.FitWide(wide);
  // Between the columns, clear of the rays at their widest.
  const float middle = wide.x * (kWideGirlX - kWideBoyX) - s.winnerPortraitSize * kRaysScale;
  // Upright, clear of the home button in the corner at either end, so a long header shrinks
  // rather than runs under it.
  const Box upright = Band(0.87f, s.textBandHeight, s.margin + s.homeButtonSize + s.margin / 2.0f);
  SceneObject& header = Group("Header", p, upright);
  PlaceByShape(header, upright, At(0.5f, 0.84f, {middle, s.textBandHeight}));
  const TextLook title = Look(s.titleFontSize, c.accent);
  ui.levelWinHeader = Label("Win", header, Fill(), style.labels.winHeader, title).sceneObject();
  if (style.effects) {
    // A win's header bursts into glints as the entrance brings it in.
    SceneObject& glints = Group("Glints", *ui.levelWinHeader, At(0.5f, 0.5f, {0.0f, 0.0f}));
    glints.SetActive(false);
    auto& sparks = glints.AddComponent<engine::ParticleSystem>();
    SetUpGlints(sparks, style.effects->winnerGlints);
    FixedSeed(sparks);
    glints.AddComponent<RevealBurst>();
    glints.SetActive(true);
  }
  ui.levelLoseHeader = Label("Lose", header, Fill(), style.labels.loseHeader, title).sceneObject();

  const float charactersHeight = s.portraitSize + 300.0f;
  SceneObject& characters = Group("Characters", p, Band(0.64f, charactersHeight));
  PlaceByShape(characters, Band(0.64f, charactersHeight), Band(0.6f, charactersHeight));
  const float gridsHeight = 2.0f * 1.45f * s.collectedCellSize + 14.0f;
  SceneObject& grids = Group("Collected", p, Band(0.38f, gridsHeight));
  PlaceByShape(grids, Band(0.38f, gridsHeight), Band(0.2f, gridsHeight));
  // Every collected item's name at one size, the boy's and the girl's alike.
  grids.AddComponent<engine::TextSizeGroup>();
  Character("Boy", kBoyX, kWideBoyX, characters, grids,
            {&ui.winnerBoyImage, &ui.boyRays, &ui.boyWinnerText, &ui.boyWinPartilces,
             &ui.levelWinBoyNameText, &ui.boyCollectedTilesGridLayout},
            style);
  Character("Girl", kGirlX, kWideGirlX, characters, grids,
            {&ui.winnerGirlImage, &ui.girlRays, &ui.girlWinnerText, &ui.girlWinPartilces,
             &ui.levelWinGirlNameText, &ui.girlCollectedTilesGridLayout},
            style);

  SceneObject& reward = Group("Reward", p, At(0.5f, 0.22f, {600.0f, 130.0f}));
  PlaceByShape(reward, At(0.5f, 0.22f, {600.0f, 130.0f}), At(0.5f, 0.35f, {600.0f, 130.0f}));
  const float coin = s.coinSize;
  Picture("Coin", reward, At(0.5f, 0.5f, {coin, coin}, {-110.0f, 0.0f}), engine::colors::white,
          style.glyphs.coin);
  ui.rewardCoinsText = Label("Coins", reward, At(0.5f, 0.5f, {280.0f, 130.0f}, {90.0f, 0.0f}), "",
                             {.size = s.titleFontSize,
                              .color = c.accent,
                              .horizontal = engine::HorizontalAlignment::Left});

  // At the foot either way: wide, between the two columns of items. Its entrance slides it by
  // whole heights, which a change of placement would undo.
  SceneObject& buttons = Group("Buttons", p, Band(0.1f, s.buttonHeight, s.margin));
  const Box centre = At(0.5f, 0.5f, {s.buttonWidth, s.buttonHeight});
  ui.nextLevelButton = IconTextButton("NextLevel", buttons, centre, c.primaryButton,
                                      style.glyphs.play, style.labels.nextLevel, style);
  ui.retryButton = IconTextButton("Retry", buttons, centre, c.secondaryButton, style.glyphs.retry,
                                  style.labels.retry, style);
  // In the screen's own corner, at full size however the rest is scaled to fit.
  ui.winPanelHomeButton =
      GlyphButton("Home", panel.sceneObject(), TopLeft(s.homeButtonSize, s.margin),
                  c.secondaryButton, style.glyphs.home, style);

  // The header, the two characters, what they collected, the reward, then the buttons; the
  // winner's rays and burst come once the last is in.
  using Action = UIAnimationAction::AnimationAction;
  auto& entrance = p.AddComponent<UIAnimationSeqeunce>();
  entrance.animationSequence = {Entrance(header, Action::ScaleUp, UIActionType::Branch, style),
                                Entrance(characters, Action::ScaleUp, UIActionType::Branch, style),
                                Entrance(grids, Action::ScaleUp, UIActionType::Branch, style),
                                Entrance(reward, Action::ScaleUp, UIActionType::Branch, style),
                                Entrance(buttons, Action::MoveUp, UIActionType::Append, style)};
  panel.animationSeqeunce = Ref<engine::Component>(static_cast<engine::Component&>(entrance));
  ui.levelWinPanel = panel;
}

}  // namespace interface_screens
