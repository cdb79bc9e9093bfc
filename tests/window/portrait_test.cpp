// The characters' portraits, drawn from their models away from the screen, and the gender
// selection showing them on its cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gl/interface_drawing.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "game/levels/content_reader.h"
#include "game/levels/portraits.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/card_portraits.h"
#include "game/ui/ui_manager.h"
#include "tests/support/must.h"
#include "tests/support/shape_difference.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/shared_window.h"
#include "tools/sim/button_press.h"
#include "tools/sim/headless_game.h"

namespace {

using window_test::Rgb;

struct Look {
  Rgb skin;
  Rgb outfit;
  Rgb hair;
};

// The colours the shipped characters are made in, by id.
Look LookOf(const std::string& id) {
  std::ifstream in(std::string(TILETABLE_CONTENT_DIR) + "/characters.json");
  const nlohmann::json all = nlohmann::json::parse(in);
  for (const auto& c : all["characters"]) {
    if (c["id"] != id) continue;
    const auto colour = [&](const char* field) {
      return window_test::Bytes(*ParseColor(c["model"][field].get<std::string>()));
    };
    return {colour("skin"), colour("outfit"), colour("hair")};
  }
  ADD_FAILURE() << "no character " << id;
  return {};
}

// Whether a lit pixel shows a surface of `albedo`: the light on the table is nearly grey, so
// each channel is about the same share of the albedo's, and bright enough to tell.
bool Shows(Rgb pixel, Rgb albedo) {
  const float r = static_cast<float>(pixel.r) / static_cast<float>(std::max(albedo.r, 1));
  const float g = static_cast<float>(pixel.g) / static_cast<float>(std::max(albedo.g, 1));
  const float b = static_cast<float>(pixel.b) / static_cast<float>(std::max(albedo.b, 1));
  const float low = std::min({r, g, b});
  const float high = std::max({r, g, b});
  return low > 0.3f && high <= 1.25f * low;
}

// Where the pixels of a colour lie in a picture: how many, and their mean row from the top.
struct Spot {
  int count = 0;
  double row = 0.0;
};

// Over the box [x0, x1) x [y0, y1), rows from the top. A premultiplied pixel is taken back to
// its colour first; see-through ones count for nothing.
Spot Find(const engine::Pixels& p, Rgb albedo, int x0, int y0, int x1, int y1) {
  Spot spot;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* px =
          p.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                           static_cast<std::size_t>(x)) *
                              4u;
      if (px[3] < 128) continue;
      const auto un = [&](int v) { return v * 255 / px[3]; };
      if (!Shows({un(px[0]), un(px[1]), un(px[2])}, albedo)) continue;
      ++spot.count;
      spot.row += y;
    }
  }
  if (spot.count) spot.row /= spot.count;
  return spot;
}

// Where a picture is not see-through: its silhouette, row by row from the top.
std::vector<bool> Silhouette(const engine::Pixels& p) {
  std::vector<bool> mask(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = p.rgba[i * 4u + 3u] >= 128;
  return mask;
}

// The face and neck: the box of the skin above the top of the outfit (the hands are below it).
window_test::PixelBox FaceOf(const engine::Pixels& p, const Look& look) {
  int outfitTop = p.height;
  for (int y = 0; y < p.height && outfitTop == p.height; ++y) {
    if (Find(p, look.outfit, 0, y, p.width, y + 1).count > 2) outfitTop = y;
  }
  window_test::PixelBox face{p.width, p.height, 0, 0};
  for (int y = 0; y < outfitTop; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (Find(p, look.skin, x, y, x + 1, y + 1).count == 0) continue;
      face = {std::min(face.x0, x), std::min(face.y0, y), std::max(face.x1, x + 1),
              std::max(face.y1, y + 1)};
    }
  }
  return face;
}

// How much of the hair shows in the lower 40% of the face's and neck's rows, left and right of
// the skin in each row: the locks that frame a face, which short hair never reaches.
struct Beside {
  int left = 0;
  int right = 0;
};
Beside HairBesideTheFace(const engine::Pixels& p, const Look& look) {
  const window_test::PixelBox face = FaceOf(p, look);
  Beside beside;
  for (int y = face.y0 + (face.y1 - face.y0) * 3 / 5; y < face.y1; ++y) {
    int skinLeft = face.x1, skinRight = face.x0;
    for (int x = face.x0; x < face.x1; ++x) {
      if (Find(p, look.skin, x, y, x + 1, y + 1).count == 0) continue;
      skinLeft = std::min(skinLeft, x);
      skinRight = std::max(skinRight, x + 1);
    }
    if (skinLeft >= skinRight) continue;
    beside.left += Find(p, look.hair, 0, y, skinLeft, y + 1).count;
    beside.right += Find(p, look.hair, skinRight, y, p.width, y + 1).count;
  }
  return beside;
}

class PortraitTest : public ::testing::Test {
 protected:
  engine::Renderer& renderer() { return *window_test::Shared().renderer; }

  HeadlessSession session{TILETABLE_CONTENT_DIR};
};

TEST_F(PortraitTest, APortraitShowsTheHeadInSkinAboveTheTorsoInTheOutfitOnAClearGround) {
  for (const auto& [id, character] : session.content().characters()) {
    SCOPED_TRACE(id);
    const engine::Pixels p = RenderPortrait(support::Must(character->model.get()),
                                            session.content().portrait(), renderer());
    const int side = session.content().portrait().pixels;
    ASSERT_EQ(p.width, side);
    ASSERT_EQ(p.height, side);
    std::string error;
    EXPECT_TRUE(
        engine::WritePng(window_test::OutputFolder() / ("portrait_" + id + ".png"), p, error))
        << error;
    const Look look = LookOf(id);
    const Spot skin = Find(p, look.skin, 0, 0, side, side);
    const Spot outfit = Find(p, look.outfit, 0, 0, side, side);
    const int area = side * side;
    EXPECT_GT(skin.count, area / 30) << "a face fills part of the picture";
    EXPECT_GT(outfit.count, area / 30) << "so does the torso";
    EXPECT_LT(skin.row + side / 10, outfit.row) << "the head sits above the torso";
    // The picture's top corners are the content's clear ground, for the card to show through.
    for (int x : {0, side - 1}) EXPECT_EQ(p.rgba[static_cast<std::size_t>(x) * 4u + 3u], 0);
  }
  // Nothing of the sittings is left in the world.
  EXPECT_EQ(engine::FindObject("PortraitCamera"), nullptr);
}

TEST_F(PortraitTest, AModelWithoutTheFocusPartIsFramedByItsTopAndOneWithNoShapeHasNone) {
  engine::SceneObject& headless = engine::CreateTemplate("NoHead");
  engine::SceneObject& block = engine::CreateObject("Block", &headless.transform());
  block.transform().SetLocalScale({0.8f, 2.0f, 0.6f});
  block.AddComponent<engine::MeshRenderer>().color = {0.9f, 0.2f, 0.2f, 1.0f};
  engine::LogCapture log;
  const engine::Pixels framed = RenderPortrait(headless, session.content().portrait(), renderer());
  EXPECT_EQ(framed.width, session.content().portrait().pixels);
  EXPECT_GT(Find(framed, {230, 51, 51}, 0, 0, framed.width, framed.height).count, 0);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(
      log.lines()[0].text.find("has no part '" + session.content().portrait().focusPart + "'"),
      std::string::npos);

  const engine::SceneObject& empty = engine::CreateTemplate("NoShape");
  EXPECT_TRUE(RenderPortrait(empty, session.content().portrait(), renderer()).rgba.empty());
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[1].text.find("shows no shape"), std::string::npos);
}

TEST_F(PortraitTest, TheGenderSelectionShowsEachCharactersPortraitOnItsCard) {
  ASSERT_EQ(MakeCharacterPortraits(session.content(), renderer()), 2);
  engine::Engine& engine = session.engine();
  const int width = window_test::kWidth;
  const int height = window_test::kHeight;
  engine.SetScreenSize(width, height);
  std::string error;
  const auto drawing = engine::InterfaceDrawing::Create(renderer(), TILETABLE_CONTENT_DIR, error);
  ASSERT_TRUE(drawing) << error;
  RegisterGameScenes(session.content());
  engine.scenes().LoadNow(kFirstScene);
  int shown = 0;
  for (int frame = 0; frame < 60 * 10 && shown < 60; ++frame) {
    engine.Tick(HeadlessGame::kFrame);
    const UIManager* ui = UIManager::Instance.get();
    if (ui && button_press::CanPress(ui->selectBoyButton)) ++shown;
  }
  ASSERT_EQ(shown, 60) << "the gender selection never settled";
  renderer().Draw(engine, width, height);
  const engine::Pixels screen = renderer().ReadPixels();
  EXPECT_TRUE(
      engine::WritePng(window_test::OutputFolder() / "portrait_selection.png", screen, error))
      << error;

  const UIManager& ui = support::Must(UIManager::Instance.get());
  for (const auto& [id, image] : {std::pair{std::string("boy"), &ui.selectBoyImage},
                                  std::pair{std::string("girl"), &ui.selectGirlImage}}) {
    SCOPED_TRACE(id);
    const engine::Image& portrait = support::Must(image->get());
    ASSERT_TRUE(portrait.sprite);
    ASSERT_TRUE(std::holds_alternative<engine::PixelImage>(portrait.sprite->image()))
        << "the card shows the drawn portrait, not the icon";
    // The image's box on the screen, turned to rows from the top as the pixels are stored.
    const window_test::PixelBox box = window_test::OnScreen(portrait);
    const Look look = LookOf(id);
    const int top = height - box.y1;
    const int bottom = height - box.y0;
    const Spot skin = Find(screen, look.skin, box.x0, top, box.x1, bottom);
    const Spot outfit = Find(screen, look.outfit, box.x0, top, box.x1, bottom);
    const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
    EXPECT_GT(skin.count, area / 40);
    EXPECT_GT(outfit.count, area / 40);
    EXPECT_LT(skin.row, outfit.row);
  }
}

// Told apart as the item glyphs are, by shape alone: the front views' silhouettes, over the
// picture's top half, where the head and the hair are (below it both wear the same cut of
// torso), share little enough to be plainly different pictures, and her hair shows beside her
// face, left and right, where his short hair never reaches.
TEST_F(PortraitTest, TheCouplesFrontViewsDifferBySilhouetteAndHerHairFramesHerFace) {
  const ContentStore& content = session.content();
  const auto draw = [&](const char* id) {
    const CharacterData& c = support::Must(content.FindCharacter(id));
    return RenderPortrait(support::Must(c.model.get()), content.portrait(), renderer());
  };
  const engine::Pixels him = draw("boy");
  const engine::Pixels her = draw("girl");
  ASSERT_EQ(him.width, her.width);
  ASSERT_EQ(him.height, her.height);
  const auto top = [](const engine::Pixels& p) {
    std::vector<bool> mask = Silhouette(p);
    mask.resize(mask.size() / 2);
    return mask;
  };
  // Before her hair framed her face the two differed here by 0.15 (his fringe, and the head's
  // bounds framing each a little apart) and read as two boys; now by 0.25. The margin asks for a
  // third more than that old pair, well clear of it and of the drawing's small changes.
  constexpr float kMargin = 0.2f;
  EXPECT_GT(support::ShapeDifference(top(him), top(her)), kMargin);

  // Pixels of hair beside the lower part of the face and the neck, on each side: a lock down
  // past the chin is some hundreds (about 800 at 256 pixels); short hair ends above them.
  const int face = content.portrait().pixels * content.portrait().pixels / 400;
  const Beside hers = HairBesideTheFace(her, LookOf("girl"));
  EXPECT_GT(hers.left, face) << "her hair frames her face on the picture's left";
  EXPECT_GT(hers.right, face) << "and on its right";
  const Beside his = HairBesideTheFace(him, LookOf("boy"));
  // What shows beside his is the shade under his jaw, as dark as his hair.
  EXPECT_LT(his.left + his.right, face) << "his hair is short";
}

// The app draws the portraits after its first frame. Whether the cards are made by then or not,
// they show the portraits once they come in, and they take their tap at the same frame as a
// launch that draws none.
struct TapFrame {
  int frame = -1;          // the first frame a card takes a tap; -1 when none does
  bool portraits = false;  // both cards then show drawn pictures
};
TapFrame LaunchDrawingPortraitsAfter(int portraitFrame) {
  HeadlessSession session{TILETABLE_CONTENT_DIR};
  engine::Engine& engine = session.engine();
  engine::Renderer& renderer = *window_test::Shared().renderer;
  engine.SetScreenSize(window_test::kWidth, window_test::kHeight);
  RegisterGameScenes(session.content());
  engine.scenes().LoadNow(kFirstScene);
  for (int frame = 0; frame < 60 * 10; ++frame) {
    engine.Tick(HeadlessGame::kFrame);
    if (frame == 0) renderer.Draw(engine, window_test::kWidth, window_test::kHeight);
    if (frame == portraitFrame) {
      EXPECT_EQ(ShowCharacterPortraits(session.content(), renderer), 2);
    }
    const UIManager& ui = support::Must(UIManager::Instance.get());
    if (!button_press::CanPress(ui.selectBoyButton)) continue;
    const auto drawn = [](const engine::Ref<engine::Image>& image) {
      const engine::Image* i = image.get();
      return i && i->sprite && std::holds_alternative<engine::PixelImage>(i->sprite->image());
    };
    return {frame, drawn(ui.selectBoyImage) && drawn(ui.selectGirlImage)};
  }
  return {};
}

TEST(PortraitsAfterTheFirstFrameTest, ReachTheCardsAndLeaveTheirTapWhereItWas) {
  const TapFrame none = LaunchDrawingPortraitsAfter(-1);
  ASSERT_GT(none.frame, 1) << "the cards never took taps, or took them at once";
  EXPECT_FALSE(none.portraits);
  // Right after the first frame, as the app does, and as late as the frame before the cards
  // take taps, when they are made and show their icons.
  for (const int at : {0, none.frame - 1}) {
    SCOPED_TRACE(at);
    const TapFrame late = LaunchDrawingPortraitsAfter(at);
    EXPECT_EQ(late.frame, none.frame);
    EXPECT_TRUE(late.portraits);
  }
}

}  // namespace
