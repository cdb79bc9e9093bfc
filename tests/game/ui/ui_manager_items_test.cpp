/*
 * Drives the match interface and reads back which images, texts and buttons are on: the highlight
 * for an unlocked item, its claim, the collected items, the tutorial texts and the progress bar. A
 * test launches first, and those that depend on the player's side call Choose before they touch
 * the boards. They then call the UI manager directly, except the last, which goes through the game
 * flow and so joins the panel, the claim button and the callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/board/board.h"
#include "game/board/board_column.h"
#include "game/board/tile.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/interface_fixture.h"
#include "tests/support/must.h"

namespace {

using ui_test::InterfaceTest;

constexpr double kSlide = 0.3;
constexpr PlayerGender M = PlayerGender::Male;
constexpr PlayerGender F = PlayerGender::Female;

// An empty reference counts as off, and only the object's own switch is read, not its parents'.
int ActiveCount(const std::vector<engine::Ref<engine::SceneObject>>& objects) {
  int count = 0;
  for (const auto& o : objects) count += o && o->activeSelf() ? 1 : 0;
  return count;
}

TEST_F(InterfaceTest, TheHighlightSaysWhoGotTheItemAndOffersTheClaimOnlyToTheUser) {
  struct Case {
    PlayerGender user, unlockedBy;
    bool you, husband, wife;
    int happy, sad;
    bool claim;
  };
  for (const Case& c : {
           // The user plays the girl and the computer completes a column.
           Case{F, M, false, true, false, 0, 1, false},
           Case{M, F, false, false, true, 0, 1, false},
           Case{M, M, true, false, false, 1, 0, true},
           Case{F, F, true, false, false, 1, 0, true},
       }) {
    Launch(2);
    const engine::Sprite* name = Match().LevelData()->playerSprites[0]->tileNameSprite;
    // The call takes who unlocked the item first and the user second, the reverse of the Case
    // fields. For {F, M} the user is the girl and the boy got it: the husband image, one sad emoji
    // and no claim button.
    ui->ShowHighlightPanel(c.unlockedBy, c.user, name);
    const std::string at = std::string(c.user == M ? "boy" : "girl") + " user, " +
                           (c.unlockedBy == M ? "boy" : "girl") + " got it";
    EXPECT_EQ(ActiveSelf(ui->youGotImage), c.you) << at;
    EXPECT_EQ(ActiveSelf(ui->yourHusbandGotImage), c.husband) << at;
    EXPECT_EQ(ActiveSelf(ui->yourWifeGotImage), c.wife) << at;
    EXPECT_EQ(ActiveCount(ui->happyEmojiImages), c.happy) << at;
    EXPECT_EQ(ActiveCount(ui->sadEmojiImages), c.sad) << at;
    EXPECT_EQ(ActiveSelf(ui->claimItemButton), c.claim) << at;
    EXPECT_EQ(ui->tileNameImage->sprite, name) << at;
    EXPECT_TRUE(ui->highlightTilePanel->isOpen) << at;
  }
}

TEST_F(InterfaceTest, EveryEmojiOfAReactionGetsItsTurn) {
  Launch(2);
  std::vector<int> seen(ui->happyEmojiImages.size(), 0);
  // The test fixes no order, only that each image has been on at least once, and 60 showings leave
  // room for a pick that varies.
  for (int i = 0; i < 60; ++i) {
    ui->ShowHighlightPanel(M, M, nullptr);
    for (std::size_t k = 0; k < seen.size(); ++k) seen[k] += ui->happyEmojiImages[k]->activeSelf();
  }
  for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_GT(seen[k], 0) << k;
}

TEST_F(InterfaceTest, HidingTheHighlightAtOnceClosesItAndWritesHiding) {
  Launch(2);
  ui->ShowHighlightPanel(M, M, nullptr);
  Wait(kSlide);
  // Drops what launching and showing wrote, so the count below is for the hide alone.
  log.Clear();
  ui->HideHighlightPanel(true);
  EXPECT_FALSE(ui->highlightTilePanel->isOpen);
  EXPECT_FALSE(Active(ui->highlightTilePanel));
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Hiding"), 1u);
  // Not at once: it slides out over its own time.
  ui->ShowHighlightPanel(M, M, nullptr);
  Wait(kSlide);
  ui->HideHighlightPanel(false);
  EXPECT_TRUE(Active(ui->highlightTilePanel));
  Wait(kSlide);
  EXPECT_FALSE(Active(ui->highlightTilePanel));
}

TEST_F(InterfaceTest, AClaimWithoutListenersIsLostAndTheNextOneReachesALaterListener) {
  Launch(2);
  engine::Button& claim = *ui->claimItemButton;
  // This click has no listener and must not be kept for later: after the next one the count is 1,
  // not 2.
  claim.onClick.Invoke();
  int calls = 0;
  ui->OnItemClaimButtonClicked.AddListener([&] { ++calls; });
  claim.onClick.Invoke();
  EXPECT_EQ(calls, 1);
  // A listener hears one claim and is then dropped, so whoever waits for a claim has to add one
  // for each item.
  claim.onClick.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ui->OnItemClaimButtonClicked.hasListeners());
}

TEST_F(InterfaceTest, TheCollectedGridsShowOneCellPerItemInOrderBehindTheTemplate) {
  Launch(2);
  Choose(M);
  Board& boy = *Match().PlayerBoard();
  const LevelData& level = *Match().LevelData();
  ASSERT_GE(level.playerSprites.size(), 2u);
  ASSERT_GE(level.enemySprites.size(), 1u);
  boy.collectedTiles.clear();
  ui->OnLevelCompleteHandler(false);
  const engine::Transform& grid = ui->boyCollectedTilesGridLayout->transform();
  ASSERT_EQ(grid.childCount(), 1u);
  EXPECT_FALSE(grid.GetChild(0).sceneObject().activeSelf());

  // Items from both sides, out of level order, so that a grid that sorted or filtered them would
  // fail. Item i must be in child i + 1, behind the template, which makes 4 children for 3 items.
  boy.collectedTiles = {level.enemySprites[0], level.playerSprites[1], level.playerSprites[0]};
  ui->OnLevelCompleteHandler(false);
  ASSERT_EQ(grid.childCount(), 4u);
  EXPECT_FALSE(grid.GetChild(0).sceneObject().activeSelf());
  for (std::size_t i = 0; i < 3; ++i) {
    const engine::Transform& cell = grid.GetChild(i + 1);
    EXPECT_TRUE(cell.sceneObject().activeSelf()) << i;
    EXPECT_EQ(support::Must(cell.GetChild(0).sceneObject().GetComponent<engine::Image>()).sprite,
              boy.collectedTiles[i]->sprite)
        << i;
    EXPECT_EQ(support::Must(cell.GetChild(1).sceneObject().GetComponent<engine::Text>()).text(),
              boy.collectedTiles[i]->tileName)
        << i;
  }
  // The girl's grid holds her own list, not the boy's.
  const engine::Transform& girlGrid = ui->girlCollectedTilesGridLayout->transform();
  EXPECT_EQ(girlGrid.childCount(), 1u + Match().EnemyBoard()->collectedTiles.size());
}

TEST_F(InterfaceTest, TheTutorialBoxShowsOneTextAndHides) {
  Launch(2);
  ui->ShowTutorialText("Tap a column");
  EXPECT_EQ(ui->tutorialText->text(), "Tap a column");
  EXPECT_TRUE(ActiveSelf(ui->tutorialText));
  EXPECT_TRUE(ActiveSelf(ui->tutorialBgImage));
  ui->ShowTutorialText("Match the items");
  EXPECT_EQ(ui->tutorialText->text(), "Match the items");
  ui->HideTutorialText();
  EXPECT_FALSE(ActiveSelf(ui->tutorialText));
  EXPECT_FALSE(ActiveSelf(ui->tutorialBgImage));
}

TEST_F(InterfaceTest, TheFinalTutorialMessageHidesAfterOneAndAHalfSecondsEvenWhenShownAgain) {
  Launch(2);
  ui->ShowFinalTutorialText();
  EXPECT_TRUE(ActiveSelf(ui->finalTutorialText));
  Wait(1.0);
  ui->ShowFinalTutorialText();
  // The second showing does not extend the first one's time. At 60 frames a second 0.5 s is 30
  // frames, so this stops about two frames short of the 1.5 s mark and the three ticks after it
  // cross it.
  Tick(static_cast<int>(0.5 / kFrame) - 2);
  EXPECT_TRUE(ActiveSelf(ui->finalTutorialText));
  Tick(3);
  EXPECT_FALSE(ActiveSelf(ui->finalTutorialText));
}

TEST_F(InterfaceTest, TheProgressBarFillsWithTheUsersCompleteColumns) {
  Launch(2);
  Choose(M);
  Board& board = *Match().PlayerBoard();
  // With a single column one item would fill the bar, and a fraction could not be told from a full
  // bar.
  ASSERT_GE(board.columns.size(), 2u);
  EXPECT_EQ(ui->levelProgressFill->anchorMax().x, 0.0f);
  board.collectedTiles = {Match().LevelData()->playerSprites[0]};
  // Showing the highlight also brings the bar up to date; with 4 columns, one collected item would
  // give 0.25.
  ui->ShowHighlightPanel(M, M, nullptr);
  EXPECT_FLOAT_EQ(ui->levelProgressFill->anchorMax().x,
                  1.0f / static_cast<float>(board.columns.size()));
}

// The game flow with the real interface: the item the user got waits for the claim.
TEST_F(InterfaceTest, TheUsersItemWaitsForTheClaimAndTheComputersReturnsByItself) {
  struct Case {
    PlayerGender unlockedBy;
    bool waits;
  };
  for (const Case& c : {Case{M, true}, Case{F, false}}) {
    Launch(2);
    Choose(M);
    Tile& tile = *Match().PlayerBoard()->columns[0]->tiles[0];
    bool done = false;
    Flow().HighlightTile(tile, c.unlockedBy, M, [&] { done = true; });
    EXPECT_TRUE(ui->highlightTilePanel->isOpen);
    // Three seconds are enough for the computer's item to return by itself; the user's must still
    // be open, with the callback held back.
    Wait(3.0);
    EXPECT_EQ(done, !c.waits);
    EXPECT_EQ(ui->highlightTilePanel->isOpen, c.waits);
    if (!c.waits) continue;
    ui->claimItemButton->onClick.Invoke();
    // Leaves the panel 0.3 s to slide out after the claim, and one frame more for the callback to
    // come.
    Wait(0.3 + kFrame);
    EXPECT_TRUE(done);
    EXPECT_FALSE(ui->highlightTilePanel->isOpen);
  }
}

}  // namespace
