// The language the interface speaks: the system's at first, the player's choice in the settings
// once made, kept in the preferences, and every screen said anew at once when it changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/content_store.h"
#include "game/settings/player_settings.h"
#include "game/ui/language_choice.h"
#include "game/ui/settings_menu.h"
#include "game/ui/ui_manager.h"
#include "tests/support/must.h"
#include "tests/support/shipped_game.h"
#include "tests/support/temp_folder.h"
#include "tools/sim/button_press.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class LanguageSwitchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    running.reset();
    content.reset();
  }

  // Starts the game as the app does, on this test's preferences file, in a system of `locale`.
  void Launch(const std::string& locale) {
    running.reset();
    content.reset();
    engine::EngineConfig config;
    config.prefsFile = folder.path() / "prefs";
    running.emplace(config);
    content = support::StartShippedGame(*running, {.locale = locale});
    ASSERT_TRUE(content);
    Tick(2);
    ui = UIManager::Instance.get();
    ASSERT_TRUE(ui);
    settings = ui->GetComponent<SettingsMenu>();
    ASSERT_TRUE(settings);
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) running->Tick(kFrame);
  }
  void Tap(const engine::Ref<engine::Button>& button) {
    for (int i = 0; i < 600 && !button_press::CanPress(button); ++i) Tick();
    ASSERT_TRUE(button_press::PressIfShown(button)) << "the button never showed";
    Tick();
  }

  std::string Spoken() const { return (*ui->languages)[ui->language].code; }

  // Every text on the canvas, shown or not.
  std::vector<std::string> Texts() const {
    std::vector<engine::Text*> texts;
    ui->uiCanvas->sceneObject().GetComponentsInChildren(texts, true);
    std::vector<std::string> said;
    for (const engine::Text* t : texts) said.push_back(t->text());
    return said;
  }

  std::size_t IndexOf(const std::string& code) const {
    for (std::size_t i = 0; i < content->languages().size(); ++i) {
      if (content->languages()[i].code == code) return i;
    }
    ADD_FAILURE() << "no language " << code;
    return 0;
  }

  support::TempFolder folder;
  // The content outlives the engine: the scenes point into it.
  std::unique_ptr<ContentStore> content;
  std::optional<engine::Engine> running;
  UIManager* ui = nullptr;
  SettingsMenu* settings = nullptr;
};

TEST_F(LanguageSwitchTest, TheSystemsLanguageIsSpokenUntilThePlayerChooses) {
  const struct {
    const char* locale;
    const char* spoken;
  } cases[] = {{"fr_FR.UTF-8", "fr"}, {"pt_BR.UTF-8", "pt-BR"}, {"ja_JP.UTF-8", "en"}, {"", "en"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    Launch(c.locale);
    EXPECT_EQ(Spoken(), c.spoken);
    EXPECT_EQ(ui->selectBoyButton ? ui->labels.chooseTitle.text : std::string("no gender choice"),
              content->languages()[IndexOf(c.spoken)].labels.chooseTitle.text);
  }
}

// A tap on the language's row speaks the next language on every screen at once, and the choice
// is on disk before the next frame.
TEST_F(LanguageSwitchTest, ATapSaysEveryScreenInTheNextLanguageAndSavesIt) {
  Launch("en_GB.UTF-8");
  settings->Open();
  const InterfaceStyle::Labels& english = content->languages()[0].labels;
  const std::vector<std::string> before = Texts();
  Tap(settings->language.button);
  ASSERT_EQ(Spoken(), "de");
  const InterfaceStyle::Labels& german = content->languages()[IndexOf("de")].labels;
  const std::vector<std::string> after = Texts();
  const std::multiset<std::string> shown(after.begin(), after.end());
  // Every label that German says otherwise is gone from the canvas, said in German.
  int relabelled = 0;
  for (const auto member : kLabelWordings) {
    const std::string& was = (english.*member).text;
    const std::string& now = (german.*member).text;
    if (was == now || std::count(before.begin(), before.end(), was) == 0) continue;
    ++relabelled;
    EXPECT_EQ(shown.count(was), 0u) << (english.*member).key << " still says \"" << was << "\"";
    EXPECT_GT(shown.count(now), 0u) << (german.*member).key << " never says \"" << now << "\"";
  }
  EXPECT_GT(relabelled, 25);
  EXPECT_EQ(settings->language.name->text(), "Deutsch");
  EXPECT_EQ(engine::PrefsStore(folder.path() / "prefs").GetInt(player_settings::kLanguageKey, 0),
            LanguageMark("de"));

  // Round the five and back to English.
  for (const char* next : {"es", "fr", "pt-BR", "en"}) {
    Tap(settings->language.button);
    EXPECT_EQ(Spoken(), next);
  }
  EXPECT_EQ(Texts(), before);
}

// The texts made of labels and the game's state follow the language too: the level, the hint of
// the first level, the turn and the names of the items.
TEST_F(LanguageSwitchTest, TheTextsMadeOfLabelsFollowTheLanguage) {
  Launch("");
  Tap(ui->selectGirlButton);
  ui->ShowHint(&InterfaceStyle::Labels::tutorialPattern);
  const TileData& item = *content->levels()[0]->playerSprites[0];
  ui->ShowHighlightPanel(PlayerGender::Female, PlayerGender::Female, item);
  EXPECT_EQ(ui->tutorialText->text(),
            "The tile can be inserted into the column with same pattern.");
  EXPECT_EQ(ui->ingameLevelText->text(), "Level 1");

  settings->SetLanguage(IndexOf("fr"));
  const Language& french = content->languages()[IndexOf("fr")];
  EXPECT_EQ(ui->tutorialText->text(), french.labels.tutorialPattern.text);
  EXPECT_EQ(ui->ingameLevelText->text(), "Niveau 1");
  EXPECT_EQ(ui->tileNameImage->sprite, item.In(IndexOf("fr")).tileNameSprite);
  EXPECT_NE(ui->tileNameImage->sprite, item.tileNameSprite);
}

TEST_F(LanguageSwitchTest, TheChoiceOutlivesTheRunAndOutranksTheSystem) {
  Launch("de_DE.UTF-8");
  settings->SetLanguage(IndexOf("es"));
  Launch("de_DE.UTF-8");
  EXPECT_EQ(Spoken(), "es");
  EXPECT_EQ(ui->labels.play.text, "Jugar");
}

// A number no language has (a file edited by hand, a language taken out) is no choice: the
// system's language is spoken, and the number stays until the player chooses.
TEST_F(LanguageSwitchTest, AStoredNumberOfNoLanguageFallsBackToTheSystem) {
  for (const int stored : {0, -1, 12345, LanguageMark("xx")}) {
    SCOPED_TRACE(stored);
    {
      engine::PrefsStore prefs(folder.path() / "prefs");
      prefs.SetInt(player_settings::kLanguageKey, stored);
      ASSERT_TRUE(prefs.Save());
    }
    Launch("pt_PT.UTF-8");
    EXPECT_EQ(Spoken(), "pt-BR");
  }
}

}  // namespace
