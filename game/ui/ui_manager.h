#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "game/board/player_gender.h"
#include "game/settings/player_settings.h"
#include "game/ui/interface_style.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class GridLayout;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class TranslucentImage;
}  // namespace engine

struct TileData;
class TurnCue;
class UIPanel;

// The first scene's view of the room, which the main menu shows frosted behind its card.
inline constexpr const char* kMenuViewName = "MenuView";

// The interface controller: every screen of the game and the flow between them. It lives on the
// interface canvas's object, exists once and survives scene loads. It shows the gender choice,
// hands it to the game flow, swaps in the in-game panel, fills and opens the result panel at
// game over, fades to black while a level loads, and presents the item highlight and the
// tutorial texts. The game flow reaches the one instance through `Instance`.
//
// The scene references are set on the component before it first runs. The first run tolerates
// missing buttons and panels; the other steps skip a missing reference rather than fail.
class UIManager : public engine::Component {
 public:
  using Callback = std::function<void()>;

  static inline engine::Ref<UIManager> Instance;
  // The canvas's size in canvas units, kept as the screen changes shape: what screens slide by.
  static inline engine::Vector2 screen{0.0f, 0.0f};
  static constexpr const char* kVibrationKey = player_settings::kVibrationKey;
  static constexpr const char* kSoundKey = player_settings::kSoundKey;

  engine::Ref<engine::Canvas> uiCanvas;
  engine::Ref<engine::Camera> uiCamera;

  // The result panel.
  engine::Ref<UIPanel> levelWinPanel;
  engine::Ref<engine::TranslucentImage> levelWinBg;
  engine::Ref<engine::Text> rewardCoinsText;
  engine::Ref<engine::Button> nextLevelButton;
  engine::Ref<engine::GridLayout> girlCollectedTilesGridLayout;
  engine::Ref<engine::GridLayout> boyCollectedTilesGridLayout;
  engine::Ref<engine::Image> winnerGirlImage;
  engine::Ref<engine::SceneObject> girlRays;
  engine::Ref<engine::SceneObject> girlWinnerText;
  engine::Ref<engine::ParticleSystem> girlWinPartilces;
  engine::Ref<engine::Image> winnerBoyImage;
  engine::Ref<engine::SceneObject> boyRays;
  engine::Ref<engine::SceneObject> boyWinnerText;
  engine::Ref<engine::ParticleSystem> boyWinPartilces;
  engine::Ref<engine::Text> levelWinGirlNameText;
  engine::Ref<engine::Text> levelWinBoyNameText;
  engine::Ref<engine::SceneObject> levelWinHeader;
  engine::Ref<engine::SceneObject> levelLoseHeader;
  engine::Ref<engine::Button> retryButton;

  engine::Ref<UIPanel> ingamePanel;

  // The item highlight.
  engine::Ref<UIPanel> highlightTilePanel;
  engine::Ref<engine::TranslucentImage> highlightPanelBg;
  engine::Ref<engine::SceneObject> youGotImage;
  engine::Ref<engine::SceneObject> yourHusbandGotImage;
  engine::Ref<engine::SceneObject> yourWifeGotImage;
  std::vector<engine::Ref<engine::SceneObject>> sadEmojiImages;
  std::vector<engine::Ref<engine::SceneObject>> happyEmojiImages;
  engine::Ref<engine::Image> tileNameImage;
  engine::Ref<engine::Button> claimItemButton;

  // The gender choice.
  engine::Ref<UIPanel> selectGenderPanel;
  engine::Ref<engine::TranslucentImage> bgTranslucentImage;
  engine::Ref<engine::Image> selectBoyImage;
  engine::Ref<engine::Image> selectGirlImage;
  engine::Ref<engine::Button> selectBoyButton;
  engine::Ref<engine::Button> selectGirlButton;
  // The characters' names under their pictures on the selection cards.
  engine::Ref<engine::Text> selectBoyNameText;
  engine::Ref<engine::Text> selectGirlNameText;

  // The tutorial texts.
  engine::Ref<engine::Text> tutorialText;
  engine::Ref<engine::Image> tutorialBgImage;
  engine::Ref<engine::SceneObject> finalTutorialText;
  // How long the closing tutorial message shows, in seconds.
  float finalTutorialTime = 1.5f;

  engine::Ref<engine::Image> blackFadeImage;

  // Home buttons of the in-game and result panels: both go back to scene 0. Optional.
  engine::Ref<engine::Button> ingameHomeButton;
  engine::Ref<engine::Button> winPanelHomeButton;
  // The thin bar of the in-game panel that fills with the user's complete columns: its right
  // anchor is the progress. Optional.
  engine::Ref<engine::RectTransform> levelProgressFill;
  // The computer's board, beside the user's; and the level, over both.
  engine::Ref<engine::RectTransform> opponentProgressFill;
  engine::Ref<engine::Text> ingameLevelText;
  engine::Ref<TurnCue> turnCue;

  // The main menu, shown when a home button brings the player back to scene 0: the level to
  // play, the coins and a Play button that loads the level. Optional.
  engine::Ref<UIPanel> mainMenuPanel;
  engine::Ref<engine::TranslucentImage> mainMenuBg;
  engine::Ref<engine::Text> mainMenuLevelText;
  engine::Ref<engine::Text> mainMenuCoinsText;
  // The coin before the count; the two are centred together under the level. Optional.
  engine::Ref<engine::RectTransform> mainMenuCoinImage;
  float mainMenuCoinGap = 24.0f;  // canvas units between the coin and the count
  engine::Ref<engine::Button> playButton;
  // Shown on the main menu while a match is left unfinished: it plays the match on from where it
  // stood. Play then starts the level afresh and forgets that match. Optional.
  engine::Ref<engine::Button> continueButton;
  // Asked when Play would throw away the match that Continue offers.
  engine::Ref<UIPanel> discardQuestionPanel;
  engine::Ref<engine::TranslucentImage> discardQuestionBg;
  engine::Ref<engine::Button> keepMatchButton;
  engine::Ref<engine::Button> discardMatchButton;
  // While Continue shows, Play makes room for it: moved by this offset and in this colour.
  engine::Vector2 playOffsetBesideContinue{0.0f, 0.0f};
  engine::Color playColorBesideContinue{1.0f, 1.0f, 1.0f, 1.0f};
  // The game's languages (the content's, which outlive the canvas) and the one the texts are
  // in, an index into them. Without languages (a canvas made by hand) the texts stay as made.
  const std::vector<Language>* languages = nullptr;
  std::size_t language = 0;
  // The words the controller makes its texts of, in that language: "Level" before the level
  // number, the hints, the turn.
  InterfaceStyle::Labels labels;

  // Raised when the claim button of the highlight panel is pressed; its listeners are removed
  // after each raise.
  engine::Event<> OnItemClaimButtonClicked;

  // The coin count of the level manager (0 without one); setting it stores and flushes it.
  std::int32_t Coins() const;
  void SetCoins(std::int32_t value);

  // Raised by the game flow at game over, true for the user's win.
  void OnLevelCompleteHandler(bool win);
  // Fades the black image in (out) over `transitionTime` seconds, then calls back. The fade out
  // always starts from fully black.
  void ShowFadePanel(float transitionTime, Callback callback = {});
  void HideFadePanel(float transitionTime, Callback callback = {});
  engine::Tween moveTo(engine::RectTransform& rt, engine::Vector2 targetPos, float transitionTime);
  // The level progress bar, 0 to 1.
  void SetProgress(float progress);

  // Opens the highlight panel with the item's name picture; the claim button shows only when the
  // user's gender unlocked the item.
  virtual void ShowHighlightPanel(PlayerGender unlockedByGender, PlayerGender playerGender,
                                  const engine::Sprite* tileNameSprite);
  virtual void HideHighlightPanel(bool disableInstantly);

  // The same, with the item's name in the player's language, which follows a change of it.
  void ShowHighlightPanel(PlayerGender unlockedByGender, PlayerGender playerGender,
                          const TileData& item);

  // Says every text of the interface in `languages[index]` (English for an index past them): the
  // canvas's labels, the level, the turn, the hint and the item shown, the collected items.
  void UseLanguage(std::size_t index);

  virtual void ShowTutorialText(std::string text);
  // Shows the labels' hint `which`, said again when the language changes.
  void ShowHint(Wording InterfaceStyle::Labels::*which);
  virtual void HideTutorialText();
  // Shows the closing tutorial message for finalTutorialTime seconds.
  virtual void ShowFinalTutorialText();

  // What the home buttons do: fades to black (`button`, if set, takes no taps meanwhile), puts
  // every screen of the match away, runs `behindTheBlack` and loads the main menu.
  void GoHome(const engine::Ref<engine::Button>& button, Callback behindTheBlack = {});

  // The player's vibration setting, a preference saved at once (on unless turned off).
  bool Vibration() const;
  void SetVibration(bool on);
  // The player's sound setting, a preference like vibration (on unless turned off).
  bool Sound() const;
  void SetSound(bool on);
  // The level's two characters on the selection cards and the result screen, pictures and
  // names, as their records say now: again after their portraits are drawn.
  void ShowCharacters();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Initialise();
  void SubscribeToGameManagerEvents();
  void OnSelectGender(PlayerGender gender);
  // The next-level and retry steps: both reload the level scene.
  void NextLevelClicked(const engine::Ref<engine::Button>& button);
  // Play on the main menu: the same steps, closing the menu.
  void PlayClicked();
  // Play's own work: the unfinished match forgotten, the level loaded from its start.
  void StartAfresh();
  // Continue on the main menu: loads the level and rebuilds the unfinished match in it.
  void ContinueClicked();
  void ResumeMatch();
  // The record did not replay: it is set aside and the level is loaded again, afresh.
  void ResumeFailed(const std::string& why);
  // Fades to black, closes `panel`, then loads the level scene; `button` is off meanwhile.
  void LoadLevelFrom(const engine::Ref<engine::Button>& button, const engine::Ref<UIPanel>& panel);
  void ShowMainMenu();
  void CentreCoinRow(engine::Text& coins);
  void HomeClicked(const engine::Ref<engine::Button>& button);
  void LoadLevel();
  void LoadMainMenu();
  void OnLevelLoaded();
  void OnMainMenuLoaded();
  void SetBoyWinEffects(bool playerWon);
  void SetGirlWinEffects(bool playerWon);
  void SetFadeImageOpacity(float val);
  // The black image from `from` to `to` opacity; it is on while not fully clear.
  void FadeBlack(float from, float to, float transitionTime, Callback callback);
  void ShowReward(bool win);
  void ShowProgressOfUserBoard();
  // "Level 3": the level label and the number.
  std::string LevelText(int level) const;
  // Shows the level being played on `text`, keeping its number in `shown`.
  void ShowLevel(const engine::Ref<engine::Text>& text, int& shown);

  void ClaimItemButtonClicked();
  void EnableRandomEmoji(const std::vector<engine::Ref<engine::SceneObject>>& emojis);
  void DisableEmojis(const std::vector<engine::Ref<engine::SceneObject>>& emojis);
  void SetCollectedTiles(const std::vector<const TileData*>* tileDatas,
                         engine::GridLayout* gridLayout);
  void SetBoyCollectedTiles(const std::vector<const TileData*>* tileDatas);
  void SetGirlCollectedTiles(const std::vector<const TileData*>* tileDatas);
  void SetCollectedTileData(engine::SceneObject& collectedTile, const TileData& tileData);

  // The listeners this controller holds on the level manager's load event.
  engine::ListenerId levelLoadedListener_ = 0;
  engine::ListenerId mainMenuLoadedListener_ = 0;
  // What is shown in words, to say again in another language: the level numbers on the main
  // menu and in the match, the hint, the item highlighted and the collected items.
  int menuLevelShown_ = 0;
  int ingameLevelShown_ = 0;
  Wording InterfaceStyle::Labels::*hint_ = nullptr;
  const TileData* highlighted_ = nullptr;
  std::vector<const TileData*> boyCollected_;
  std::vector<const TileData*> girlCollected_;
  // The level being loaded is to go on with the unfinished match.
  bool resumeOnLoad_ = false;
  // Play's own place and colour, for the menu without Continue.
  engine::Vector2 playPosition_{0.0f, 0.0f};
  engine::Color playColor_{1.0f, 1.0f, 1.0f, 1.0f};
};
