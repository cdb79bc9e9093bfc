/*
 * Moves the player between the main menu, the character choice, the match display and the result
 * panel, hiding scene loads behind a black fade. A press that leaves a screen fades to black,
 * closes the old panels and then asks the LevelManager for a scene; the listener added for that
 * load opens the next screen and lifts the black. State that must survive the load, such as
 * resumeOnLoad_ and the listener ids, is kept in members. Panels and buttons may be absent, and
 * the helpers at the top take care of that.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/blur_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/translucent_image.h"
#include "game/analytics/ga_event_manager.h"
#include "game/board/board.h"
#include "game/board/tile_data.h"
#include "game/levels/level_data.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/match/match_record_file.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/confetti.h"
#include "game/ui/ui_panel.h"

using engine::Ref;
using engine::SceneObject;
using engine::Tweens;

namespace {

// The bar is filled by moving its right anchor: 0.4 ends it at 40% of its parent's width.
void SetFill(engine::RectTransform* fill, float progress) {
  if (!fill) return;
  // Not-a-number is caught first because std::clamp would hand it straight through to the anchor.
  const float p = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
  fill->SetAnchorMax({p, fill->anchorMax().y});
}

// The share of a board's columns that are complete; nothing without columns.
std::optional<float> Completed(const Board* board) {
  if (!board || board->columns.empty()) return std::nullopt;
  // Two complete columns of five give 0.4; without the casts the integer division would give 0
  // until the board was full.
  return static_cast<float>(board->collectedTiles.size()) /
         static_cast<float>(board->columns.size());
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->SetActive(active);
}

// Takes any component and switches the whole object it sits on.
template <class T>
void SetActiveOf(const Ref<T>& component, bool active) {
  if (T* c = component.get()) c->sceneObject().SetActive(active);
}

// A missing panel still runs the callback, at once, so a chain that waits for the panel (the level
// load in LoadLevelFrom, for one) does not stall.
void Toggle(const Ref<UIPanel>& panel, bool show, UIPanel::Callback callback = {}) {
  if (UIPanel* p = panel.get()) {
    p->TogglePanel(show, std::move(callback));
  } else if (callback) {
    callback();
  }
}

void CloseAtOnce(const Ref<UIPanel>& panel) {
  if (UIPanel* p = panel.get()) p->TogglePanel(0.0f, false);
}

// A screen opened behind the black is in place before the black lifts: one sliding in as it
// lifts would show a band of the table in the clear beside its frosted background.
void OpenAtOnce(const Ref<UIPanel>& panel) {
  if (UIPanel* p = panel.get()) p->TogglePanel(0.0f, true);
}

void SetInteractable(const Ref<engine::Button>& button, bool on) {
  if (engine::Button* b = button.get()) b->SetInteractable(on);
}

// Adds to the listeners already there, so wiring the same button twice would make one press act
// twice.
void AddClick(const Ref<engine::Button>& button, std::function<void()> listener) {
  if (engine::Button* b = button.get()) b->onClick.AddListener(std::move(listener));
}

}  // namespace

void UIManager::Awake() {
  // A controller that comes with a later load of the first scene leaves the first one in charge.
  engine::KeepSingleInstance(Instance, *this);
}

void UIManager::Start() {
  // A controller that is not the one in charge must not wire the shared buttons or listen for
  // loads.
  if (Instance.get() != this) return;
  if (LevelManager* levels = LevelManager::Instance.get()) {
    // Held as a Ref and tested at each call, since the listener sits on the LevelManager and may
    // be called after this controller is destroyed.
    const Ref<UIManager> self(this);
    // Added first and never removed, so it runs before any listener added later.
    levels->OnLevelLoaded.AddListener([self] {
      if (self) self->SubscribeToGameManagerEvents();
    });
  }
  GAEventManager::Init();
  Initialise();
}

void UIManager::Update() {
  // The canvas follows the screen's shape; so does what the screens slide by.
  if (const engine::Canvas* canvas = uiCanvas.get()) screen = canvas->size();
  if (!engine::Input::GetKeyDown(engine::Key::R)) return;
  // A development aid: start over as at launch, with the progress kept in the preferences.
  engine::Destroy(sceneObject());
  if (LevelManager* levels = LevelManager::Instance.get()) {
    levels->LoadLevel(0);
    engine::Destroy(levels->sceneObject());
  }
}

// The balance lives in the LevelManager; without one it reads as 0 and SetCoins does nothing.
std::int32_t UIManager::Coins() const {
  return LevelManager::Instance ? LevelManager::Instance->Coins() : 0;
}

void UIManager::SetCoins(std::int32_t value) {
  if (LevelManager* levels = LevelManager::Instance.get()) levels->SetCoins(value);
}

// The settings are the player's, kept apart from the screens (game/settings); these read them.
bool UIManager::Vibration() const {
  return player_settings::Vibration();
}

void UIManager::SetVibration(bool on) {
  player_settings::SetVibration(on);
}

bool UIManager::Sound() const {
  return player_settings::Sound();
}

void UIManager::SetSound(bool on) {
  player_settings::SetSound(on);
}

void UIManager::Initialise() {
  if (engine::Canvas* canvas = uiCanvas.get()) screen = canvas->size();
  SetCoins(Coins());
  SetVibration(Vibration());
  // The controller's own widgets, whatever a subclass does with the game's calls.
  UIManager::HideTutorialText();
  SetActive(finalTutorialText, false);

  const Ref<UIManager> self(this);
  AddClick(nextLevelButton, [self] {
    if (self) self->NextLevelClicked(self->nextLevelButton);
  });
  AddClick(retryButton, [self] {
    if (self) self->NextLevelClicked(self->retryButton);
  });
  AddClick(selectBoyButton, [self] {
    if (self) self->OnSelectGender(PlayerGender::Male);
  });
  AddClick(selectGirlButton, [self] {
    if (self) self->OnSelectGender(PlayerGender::Female);
  });
  AddClick(claimItemButton, [self] {
    if (self) self->ClaimItemButtonClicked();
  });
  AddClick(ingameHomeButton, [self] {
    if (self) self->HomeClicked(self->ingameHomeButton);
  });
  AddClick(winPanelHomeButton, [self] {
    if (self) self->HomeClicked(self->winPanelHomeButton);
  });
  AddClick(playButton, [self] {
    if (self) self->PlayClicked();
  });
  AddClick(continueButton, [self] {
    if (self) self->ContinueClicked();
  });
  AddClick(keepMatchButton, [self] {
    if (self) Toggle(self->discardQuestionPanel, false);
  });
  AddClick(discardMatchButton, [self] {
    if (self) self->StartAfresh();
  });

  // Remembers how Play is laid out when alone. This must happen before ShowMainMenu runs below,
  // because that call may move and recolour the button.
  if (const engine::Button* play = playButton.get()) {
    if (const auto* rect = play->GetComponent<engine::RectTransform>()) {
      playPosition_ = rect->anchoredPosition();
    }
    if (const auto* face = play->GetComponent<engine::Image>()) playColor_ = face->color;
  }
  // A time of 0 clears the black within this call, with no tween.
  HideFadePanel(0.0f);
  CloseAtOnce(levelWinPanel);
  CloseAtOnce(ingamePanel);
  CloseAtOnce(mainMenuPanel);
  if (discardQuestionPanel) CloseAtOnce(discardQuestionPanel);
  UIManager::HideHighlightPanel(true);
  if (selectGenderPanel) CloseAtOnce(selectGenderPanel);
  const LevelManager* levels = LevelManager::Instance.get();
  // The first screen is the menu when the game was launched there, otherwise the character choice
  // if there is one.
  if (levels && levels->launchedToMainMenu) {
    ShowMainMenu();
  } else if (selectGenderPanel) {
    Toggle(selectGenderPanel, true);
  }
}

// Next and Retry share this path: LoadLevel loads whatever the LevelManager holds as the current
// level, so the button pressed does not pick it.
void UIManager::NextLevelClicked(const Ref<engine::Button>& button) {
  LoadLevelFrom(button, levelWinPanel);
}

void UIManager::PlayClicked() {
  const engine::Button* b = playButton.get();
  // Drops a press while a load is already on its way, before the question could open over the
  // fade.
  if (b && !b->interactable()) return;
  // The match Continue offers is the player's: it goes only once they say so.
  if (discardQuestionPanel && HasMatchRecord()) {
    if (engine::TranslucentImage* frost = discardQuestionBg.get(); frost && mainMenuBg) {
      // The question borrows the menu's blur source at each opening, as ShowMainMenu sets that
      // source anew at each showing.
      frost->source = mainMenuBg->source;
    }
    Toggle(discardQuestionPanel, true);
    return;
  }
  // Reached with no unfinished match, or when there is no question panel; in that second case the
  // record is discarded without asking.
  StartAfresh();
}

void UIManager::StartAfresh() {
  Toggle(discardQuestionPanel, false);
  DiscardMatchRecord();
  // Makes OnLevelLoaded open the character choice rather than try to resume.
  resumeOnLoad_ = false;
  // One choice per visit of the menu: the other button waits for the menu's next showing.
  SetInteractable(continueButton, false);
  LoadLevelFrom(playButton, mainMenuPanel);
}

void UIManager::ContinueClicked() {
  const engine::Button* b = continueButton.get();
  if (b && !b->interactable()) return;
  // Set before the load begins; OnLevelLoaded reads it once the scene is there and clears it.
  resumeOnLoad_ = true;
  SetInteractable(playButton, false);
  LoadLevelFrom(continueButton, mainMenuPanel);
}

// The steps are chained by callbacks: 0.3 s to black, then the panel closes, then the scene loads.
// The button works again only when its panel has closed.
void UIManager::LoadLevelFrom(const Ref<engine::Button>& button, const Ref<UIPanel>& panel) {
  engine::Button* b = button.get();
  // Disabled while the fade runs: a second click must not start a second load.
  if (b && !b->interactable()) return;
  SetInteractable(button, false);
  const Ref<UIManager> self(this);
  const Ref<engine::Button> pressed = button;
  const Ref<UIPanel> closing = panel;
  ShowFadePanel(0.3f, [self, pressed, closing] {
    if (!self) return;
    Toggle(closing, false, [self, pressed] {
      SetInteractable(pressed, true);
      if (self) self->LoadLevel();
    });
  });
}

void UIManager::HomeClicked(const Ref<engine::Button>& button) {
  GoHome(button);
}

// Leaves a match for the menu. The optional callback runs when the screen is fully black and
// before the menu's scene is asked for, so a change it makes to the coins or the level is in place
// when ShowMainMenu reads them.
void UIManager::GoHome(const Ref<engine::Button>& button, Callback behindTheBlack) {
  engine::Button* b = button.get();
  if (b && !b->interactable()) return;
  SetInteractable(button, false);
  const Ref<UIManager> self(this);
  const Ref<engine::Button> pressed = button;
  ShowFadePanel(0.3f, [self, pressed, behindTheBlack = std::move(behindTheBlack)] {
    SetInteractable(pressed, true);
    if (!self) return;
    if (behindTheBlack) behindTheBlack();
    // Behind the black: nothing of the match stays on the screen.
    CloseAtOnce(self->ingamePanel);
    CloseAtOnce(self->levelWinPanel);
    self->UIManager::HideHighlightPanel(true);
    self->UIManager::HideTutorialText();
    self->LoadMainMenu();
  });
}

void UIManager::OnSelectGender(PlayerGender gender) {
  if (GameManager* flow = GameManager::Instance.get()) {
    flow->SelectGender(gender);
  } else {
    engine::Log::Warning("interface: no game flow to take the gender choice");
  }
  // Both bars start empty; they could still show the standing of the match before.
  SetProgress(0.0f);
  SetFill(opponentProgressFill.get(), 0.0f);
  ShowLevel(ingameLevelText, ingameLevelShown_);
  // Both buttons stay off while the panel closes, so a second tap cannot choose again; the
  // callback below turns them on for the next level.
  SetInteractable(selectBoyButton, false);
  SetInteractable(selectGirlButton, false);
  const Ref<UIManager> self(this);
  Toggle(selectGenderPanel, false, [self] {
    if (!self) return;
    SetInteractable(self->selectBoyButton, true);
    SetInteractable(self->selectGirlButton, true);
  });
  Toggle(ingamePanel, true);
}

// Runs at every scene load, ahead of the listener LoadLevel adds, so the characters and blur
// sources are set before the next screen opens.
void UIManager::SubscribeToGameManagerEvents() {
  GameManager* flow = GameManager::Instance.get();
  if (!flow) return;  // not a level scene
  // Puts away the rays and winner texts that the previous match's result switched on.
  SetActive(girlRays, false);
  SetActive(girlWinnerText, false);
  SetActive(boyRays, false);
  SetActive(boyWinnerText, false);
  const Ref<UIManager> self(this);
  flow->OnLevelComplete.AddListener([self](bool win) {
    if (self) self->OnLevelCompleteHandler(win);
  });

  Ref<engine::BlurSource> blur;
  if (CameraController* camera = CameraController::Instance.get()) {
    blur = camera->sceneObject().GetComponent<engine::BlurSource>();
  }
  // All three backgrounds follow the level camera's blur. Without a camera controller the
  // reference is empty, which also drops the source of the scene before.
  for (const Ref<engine::TranslucentImage>* image :
       {&highlightPanelBg, &levelWinBg, &bgTranslucentImage}) {
    if (engine::TranslucentImage* i = image->get()) i->source = blur;
  }

  ShowCharacters();
}

// Fills the choice and result screens from the level's two characters; a character the level lacks
// leaves its picture and name as they were.
void UIManager::ShowCharacters() {
  const BoardManager* match = BoardManager::Instance.get();
  const LevelData* level = match ? match->LevelData() : nullptr;
  if (!level) return;
  if (engine::Image* boy = selectBoyImage.get(); boy && level->maleCharacter) {
    boy->sprite = level->maleCharacter->genderSelectionSprite;
  }
  if (engine::Image* girl = selectGirlImage.get(); girl && level->femaleCharacter) {
    girl->sprite = level->femaleCharacter->genderSelectionSprite;
  }
  for (engine::Text* boy : {levelWinBoyNameText.get(), selectBoyNameText.get()}) {
    if (boy && level->maleCharacter) boy->SetText(level->maleCharacter->name);
  }
  for (engine::Text* girl : {levelWinGirlNameText.get(), selectGirlNameText.get()}) {
    if (girl && level->femaleCharacter) girl->SetText(level->femaleCharacter->name);
  }
  // The result screen copies its pictures from the choice screen, so this has to follow the
  // assignments above.
  if (engine::Image* boy = winnerBoyImage.get(); boy && selectBoyImage) {
    boy->sprite = selectBoyImage->sprite;
  }
  if (engine::Image* girl = winnerGirlImage.get(); girl && selectGirlImage) {
    girl->sprite = selectGirlImage->sprite;
  }
}

void UIManager::OnLevelCompleteHandler(bool win) {
  Toggle(ingamePanel, false);
  const BoardManager* match = BoardManager::Instance.get();
  SetCollectedTiles(match ? match->GetBoyCollectedTiles() : nullptr,
                    boyCollectedTilesGridLayout.get());
  SetCollectedTiles(match ? match->GetGirlCollectedTiles() : nullptr,
                    girlCollectedTilesGridLayout.get());
  SetActiveOf(nextLevelButton, win);
  SetActive(levelWinHeader, win);
  SetActiveOf(retryButton, !win);
  SetActive(levelLoseHeader, !win);
  const bool userIsBoy = match && match->OurPlayer() == PlayerGender::Male;
  // Turns "did the user win" into "did the boy win": a user playing the girl who loses gives win
  // false and userIsBoy false, so boyWon is true.
  const bool boyWon = win ? userIsBoy : !userIsBoy;

  const Ref<UIManager> self(this);
  // The result panel waits a second after the match display starts to close, and the winner's
  // effects wait until the panel has opened.
  Tweens().DelayedCall(1.0f, [self, boyWon, win] {
    if (!self) return;
    Toggle(self->levelWinPanel, true, [self, boyWon, win] {
      if (!self) return;
      if (boyWon) {
        self->SetBoyWinEffects(win);
      } else {
        self->SetGirlWinEffects(win);
      }
    });
  });
  // Runs now rather than after the delay, so the amount is in the text before the panel comes into
  // view.
  ShowReward(win);
}

void UIManager::ShowReward(bool win) {
  const BoardManager* match = BoardManager::Instance.get();
  const LevelData* level = match ? match->LevelData() : nullptr;
  // Paid already, with the next level, in the save of the level's end (GameManager::GameOver).
  const std::int32_t reward = CoinsWon(level, win);
  if (engine::Text* text = rewardCoinsText.get()) {
    std::string shown = "+";  // appended, not "+" + s: GCC 12 warns falsely on that at -O3
    shown += std::to_string(reward);
    text->SetText(std::move(shown));
  }
}

namespace {

// The winner's burst takes the level's colours as it starts.
void PlayInLevelColours(engine::ParticleSystem* particles) {
  if (!particles) return;
  // The palette is optional: a burst without one plays in the colours it was set up with.
  if (auto* palette = particles->GetComponent<LevelPalette>()) palette->Apply();
  particles->Play();
}

}  // namespace

void UIManager::SetBoyWinEffects(bool playerWon) {
  SetActive(boyRays, true);
  SetActive(boyWinnerText, playerWon);
  SetActive(girlWinnerText, !playerWon);
  PlayInLevelColours(boyWinPartilces.get());
}

void UIManager::SetGirlWinEffects(bool playerWon) {
  SetActive(girlRays, true);
  SetActive(girlWinnerText, playerWon);
  SetActive(boyWinnerText, !playerWon);
  PlayInLevelColours(girlWinPartilces.get());
}

void UIManager::ShowFadePanel(float transitionTime, Callback callback) {
  SetActiveOf(blackFadeImage, true);
  FadeBlack(0.0f, 1.0f, transitionTime, std::move(callback));
}

void UIManager::HideFadePanel(float transitionTime, Callback callback) {
  FadeBlack(1.0f, 0.0f, transitionTime, std::move(callback));
}

void UIManager::FadeBlack(float from, float to, float transitionTime, Callback callback) {
  // Nothing is animated for a time of 0: the callback runs before this returns.
  if (transitionTime == 0.0f) {
    SetFadeImageOpacity(to);
    if (callback) callback();
    return;
  }
  const Ref<UIManager> self(this);
  Tweens()
      .Value(from, to, transitionTime,
             [self](float value) {
               if (self) self->SetFadeImageOpacity(value);
             })
      .SetTarget(sceneObject())
      // Real time: the fade also leaves a match held by the pause screen.
      .SetUnscaledTime()
      .OnComplete([self, to, callback = std::move(callback)] {
        // Writes the end value itself, because SetFadeImageOpacity switches the image off only at
        // exactly 0.
        if (self) self->SetFadeImageOpacity(to);
        if (callback) callback();
      });
}

void UIManager::SetFadeImageOpacity(float val) {
  engine::Image* image = blackFadeImage.get();
  if (!image) return;
  image->color.a = val;
  image->sceneObject().SetActive(val != 0.0f);
}

// The listener is added before the load is asked for, so the load's end cannot be missed. Its id
// is kept so that OnLevelLoaded can remove it.
void UIManager::LoadLevel() {
  LevelManager* levels = LevelManager::Instance.get();
  if (!levels) return;
  const Ref<UIManager> self(this);
  levelLoadedListener_ = levels->OnLevelLoaded.AddListener([self] {
    if (self) self->OnLevelLoaded();
  });
  levels->LoadCurrentLevel();
}

void UIManager::OnLevelLoaded() {
  if (LevelManager* levels = LevelManager::Instance.get()) {
    // Good for one load only: left in place, it would also answer the load of the main menu and
    // open the character choice there.
    levels->OnLevelLoaded.RemoveListener(levelLoadedListener_);
  }
  levelLoadedListener_ = 0;
  if (resumeOnLoad_) {
    resumeOnLoad_ = false;
    ResumeMatch();
    return;
  }
  OpenAtOnce(selectGenderPanel);
  HideFadePanel(0.3f);
}

void UIManager::ResumeMatch() {
  // A damaged record is set aside as it is read (one that cannot be read is left alone); the
  // level then starts as after Play.
  const std::optional<MatchRecord> record = ReadMatchRecord();
  if (!record) {
    OpenAtOnce(selectGenderPanel);
    HideFadePanel(0.3f);
    return;
  }
  GameManager* flow = GameManager::Instance.get();
  if (!flow) {
    ResumeFailed("the level scene has no game flow");
    return;
  }
  const Ref<UIManager> self(this);
  // An empty error means the match is restored. The bars, the level and the panel are then set
  // while the screen is still black, and the fade lifts last.
  flow->ResumeMatch(*record, [self](const std::string& error) {
    if (!self) return;
    if (!error.empty()) {
      self->ResumeFailed(error);
      return;
    }
    self->ShowProgressOfUserBoard();
    self->ShowLevel(self->ingameLevelText, self->ingameLevelShown_);
    if (UIPanel* ingame = self->ingamePanel.get()) ingame->TogglePanel(0.0f, true);
    self->HideFadePanel(0.3f);
  });
}

// OnLevelLoaded cleared resumeOnLoad_ before the resume began, so the load started here ends at
// the character choice and cannot loop into a second attempt.
void UIManager::ResumeFailed(const std::string& why) {
  SetAsideMatchRecord(why);
  // The half-played scene goes; a new one comes with its gender choice, behind the black.
  SetFadeImageOpacity(1.0f);
  LoadLevel();
}

// Works like LoadLevel, but with a listener and an id of its own, so that the end of this load
// opens the menu. The menu lives in scene 0, which LoadLevel(0) asks for.
void UIManager::LoadMainMenu() {
  LevelManager* levels = LevelManager::Instance.get();
  if (!levels) return;
  const Ref<UIManager> self(this);
  mainMenuLoadedListener_ = levels->OnLevelLoaded.AddListener([self] {
    if (self) self->OnMainMenuLoaded();
  });
  levels->LoadLevel(0);
}

void UIManager::OnMainMenuLoaded() {
  if (LevelManager* levels = LevelManager::Instance.get()) {
    levels->OnLevelLoaded.RemoveListener(mainMenuLoadedListener_);
  }
  mainMenuLoadedListener_ = 0;
  // The match ran on behind the black until its scene went: a column it completed then opened
  // the highlight or a hint again, which must not stay over the menu.
  UIManager::HideHighlightPanel(true);
  UIManager::HideTutorialText();
  // Comes before ShowMainMenu, whose own Toggle asks for the panel without a time of 0.
  OpenAtOnce(mainMenuPanel);
  ShowMainMenu();
  HideFadePanel(0.3f);
}

void UIManager::ShowMainMenu() {
  ShowLevel(mainMenuLevelText, menuLevelShown_);
  if (engine::Text* coins = mainMenuCoinsText.get()) {
    coins->SetText(std::to_string(Coins()));
    CentreCoinRow(*coins);
  }
  // Without a Continue button an unfinished match changes nothing here, and Play keeps its own
  // place and colour.
  const bool unfinished = continueButton && HasMatchRecord();
  SetActiveOf(continueButton, unfinished);
  // Ends the lock set by StartAfresh or ContinueClicked, which turn off the button that was not
  // chosen.
  SetInteractable(continueButton, true);
  SetInteractable(playButton, true);
  if (engine::Button* play = playButton.get()) {
    if (auto* rect = play->GetComponent<engine::RectTransform>()) {
      // Worked out from the remembered place, not the current one, so showing the menu again and
      // again does not push Play further each time.
      rect->SetAnchoredPosition(unfinished ? playPosition_ + playOffsetBesideContinue
                                           : playPosition_);
    }
    if (auto* face = play->GetComponent<engine::Image>()) {
      face->color = unfinished ? playColorBesideContinue : playColor_;
    }
  }
  // Frosted over the first scene's view of the room, where it has one.
  if (engine::TranslucentImage* background = mainMenuBg.get()) {
    // Looked up at each showing, since a view found earlier may have gone with its scene.
    const engine::SceneObject* view = engine::FindObject(kMenuViewName);
    background->source = view ? view->GetComponent<engine::BlurSource>() : nullptr;
  }
  Toggle(mainMenuPanel, true);
}

void UIManager::CentreCoinRow(engine::Text& coins) {
  engine::RectTransform* coin = mainMenuCoinImage.get();
  auto* label = coins.GetComponent<engine::RectTransform>();
  if (!coin || !label) return;
  // The count is set from the left of its box; the coin, the gap and the count's own width make
  // the row, and the row's middle goes under the middle of the card.
  const float coinWidth = coin->size().x;
  // Uses the width of the laid-out digits, not of their box, so the new count must be set first,
  // as ShowMainMenu does.
  const float row = coinWidth + mainMenuCoinGap + coins.layout().width;
  // A coin 40 wide, a gap of 10 and digits 50 wide make a row of 100 from -50 to 50: the coin's
  // middle goes to -30 and the digits start at 0.
  const float left = -row / 2.0f;
  coin->SetAnchoredPosition({left + coinWidth / 2.0f, coin->anchoredPosition().y});
  const float textLeft = left + coinWidth + mainMenuCoinGap;
  // Placed by the box's middle: with the digits starting at 0, a box 200 wide goes to 100.
  label->SetAnchoredPosition({textLeft + label->size().x / 2.0f, label->anchoredPosition().y});
}

engine::Tween UIManager::moveTo(engine::RectTransform& rt, engine::Vector2 targetPos,
                                float transitionTime) {
  // The start is read when moveTo is called. The tween itself runs a factor from 0 to 1: from x
  // 100 to x 300, a factor of 0.25 gives 150.
  const engine::Vector2 from = rt.anchoredPosition();
  const Ref<engine::RectTransform> rect(rt);
  return Tweens().Property(
      rt.sceneObject(), [] { return 0.0f; },
      [rect, from, targetPos](float t) {
        if (engine::RectTransform* r = rect.get())
          r->SetAnchoredPosition(from + (targetPos - from) * t);
      },
      1.0f, transitionTime);
}

void UIManager::SetProgress(float progress) {
  SetFill(levelProgressFill.get(), progress);
}

// A board without columns gives no share, and its bar then keeps what it showed rather than
// dropping to 0.
void UIManager::ShowProgressOfUserBoard() {
  const BoardManager* match = BoardManager::Instance.get();
  if (!match) return;
  if (const auto user = Completed(match->PlayerBoard())) SetProgress(*user);
  // The computer's standing shows beside it, so neither side's lead is a surprise.
  if (const auto computer = Completed(match->EnemyBoard())) {
    SetFill(opponentProgressFill.get(), *computer);
  }
}

std::string UIManager::LevelText(int level) const {
  std::string shown = labels.level;
  shown += ' ';
  shown += std::to_string(level);
  return shown;
}

// Without a LevelManager the level counts as 1. The number goes into the caller's field as well as
// the text, so the label can be worded again from it through LevelText.
void UIManager::ShowLevel(const Ref<engine::Text>& text, int& shown) {
  shown = LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 1;
  if (engine::Text* t = text.get()) t->SetText(LevelText(shown));
}
