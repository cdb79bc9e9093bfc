/*
 * Checks how text is measured, broken into lines, sized and placed in its box, and when that work
 * is done again. The fixture hangs texts under one shared canvas, and a test then changes settings
 * and reads the lines back. Layout is lazy: a setter marks no visible work, and the next read of
 * lines, fit or size brings the result up to date, so most tests need no frame in between. Static
 * counters of layouts and measurements, compared before and after, show that unchanged text costs
 * nothing. The later tests cover sizes that come from outside the text, through the canvas's text
 * scale and a group of labels.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_size_group.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/must.h"
#include "tests/support/ui_canvas.h"

namespace {

using engine::DefaultFont;
using engine::Font;
using engine::HorizontalAlignment;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::TextLine;
using engine::TextSettings;
using engine::Vector2;
using engine::VerticalAlignment;

// Words are parted by single spaces and there are no newlines, so the wrapped lines joined with
// one space must give back exactly this string.
constexpr std::string_view kParagraph =
    "Match three tiles of a kind to clear them from the board before the tray at the bottom "
    "fills up with seven tiles that do not match.";

class TextTest : public support::EngineTest {
 protected:
  // Made on first use and then shared, so the texts of one test sit under the same canvas and a
  // change to it reaches them together.
  RectTransform& Canvas() {
    if (!canvas_) canvas_ = &support::MakeCanvas();
    return *canvas_;
  }
  // The rect gets its size before the Text is added. The anchors are left at a single point, so
  // the size delta is the box's size in canvas units.
  Text& MakeText(Vector2 box, std::string_view s) {
    SceneObject& o = engine::CreateObject("text", &Canvas().transform());
    o.AddComponent<RectTransform>().SetSizeDelta(box);
    return o.AddComponent<Text>(s);
  }
  static RectTransform& RectOf(const Text& text) {
    return support::Must(text.GetComponent<RectTransform>());
  }
  // Measures a string on one line in the default font, as a yardstick apart from the layout under
  // test. Some tests also use it to build a box a known amount wider or narrower than a word.
  static float Width(std::string_view s, int size) { return DefaultFont().Width(s, size); }

  // Every line within the box's width, the block within its height.
  static void ExpectFitsBox(const Text& text) {
    const Vector2 box = RectOf(text).size();
    for (const TextLine& line : text.lines()) {
      EXPECT_LE(line.width, box.x) << "'" << line.text << "' at " << text.usedFontSize();
      EXPECT_GE(line.rect.min.x, -1e-3f);
      EXPECT_LE(line.rect.max.x, box.x + 1e-3f);
    }
    EXPECT_LE(text.totalHeight(), box.y);
    ASSERT_FALSE(text.lines().empty());
    EXPECT_LE(text.lines().front().rect.max.y, box.y + 1e-3f);
    EXPECT_GE(text.lines().back().rect.min.y, -1e-3f);
  }

  // Null until Canvas() is first called; the canvas is not owned here.
  RectTransform* canvas_ = nullptr;
};

TEST_F(TextTest, TheDefaultFontIsTheRoundedFaceAndMeasuresInCanvasUnits) {
  const Font& font = DefaultFont();
  EXPECT_TRUE(font.path().ends_with("/Comfortaa-Bold.ttf")) << font.path();
  // Unhinted, widths grow with the size, and a string is wider than its first part.
  const float at20 = font.Width("Level complete", 20);
  const float at80 = font.Width("Level complete", 80);
  EXPECT_GT(at20, 0.0f);
  // Four times the size should give close to four times the width; the slack of 4 units allows for
  // small rounding in the glyph advances.
  EXPECT_NEAR(at80, 4.0f * at20, 4.0f);
  EXPECT_GT(font.Width("Level complete", 40), font.Width("Level", 40));
  const Font::Metrics m = font.MetricsAt(40);
  EXPECT_GT(m.ascent, 20.0f);
  EXPECT_GT(m.descent, 0.0f);
  EXPECT_GE(m.lineHeight, m.ascent + m.descent - 1.0f);
  EXPECT_TRUE(font.valid());
}

TEST_F(TextTest, AFontFileThatCannotBeOpenedIsReportedOnceAndMeasuresNothing) {
  const Font missing("/nonexistent/Missing.ttf");
  EXPECT_EQ(missing.Width("Hello", 40), 0.0f);
  EXPECT_EQ(missing.Width("Hello", 20), 0.0f);
  EXPECT_FALSE(missing.valid());
  // Two sizes were measured, yet one line is logged: the failure is reported per font, not per
  // measurement or size. The count is asserted first because the next line indexes into the log.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("/nonexistent/Missing.ttf"), std::string::npos);

  // A text set in it still breaks its lines and never crashes.
  Text& text = MakeText({300, 300}, "one\ntwo");
  text.SetFont(&missing);
  // Measured widths are zero in this font, so nothing can wrap and the break can come only from
  // the newline.
  ASSERT_EQ(text.lines().size(), 2u);
  EXPECT_EQ(text.lines()[1].text, "two");
}

TEST_F(TextTest, BestFitShrinksTextThatWouldOverflowToTheLargestSizeThatFits) {
  // Boxes that end the search at different places in the range.
  const Vector2 boxes[] = {{500, 260}, {300, 500}, {900, 140}, {640, 333}, {260, 420}};
  for (const Vector2 box : boxes) {
    Text& text = MakeText(box, kParagraph);
    // Set at a plain 80 first, to prove that the top of the range overflows and the search has
    // something to do.
    text.SetFontSize(80);
    EXPECT_FALSE(text.fits()) << "the paragraph must overflow at 80 for this test to mean anything";

    text.SetBestFit(10, 80);
    EXPECT_TRUE(text.fits());
    const int size = text.usedFontSize();
    // Strictly between the two limits, so the result comes from the search and not from a clamp,
    // and size + 1 below is still within the range.
    EXPECT_LT(size, 80);
    EXPECT_GT(size, 10);
    EXPECT_GT(text.lines().size(), 1u);
    ExpectFitsBox(text);

    // One size up no longer fits: the search did not stop short.
    TextSettings bigger = text.settings();
    bigger.bestFit = false;
    bigger.fontSize = size + 1;
    engine::TextLayout layout;
    // Laid out directly rather than through the Text, with best fit off so that the size is taken
    // as given. If the search settled on 31, the same paragraph at 32 must overflow the same box.
    engine::LayOutText(DefaultFont(), text.text(), bigger, box, layout);
    EXPECT_FALSE(layout.fits) << "a " << box.x << " x " << box.y << " box takes " << size + 1;
  }
}

TEST_F(TextTest, BestFitKeepsTheMaximumWhenItFitsAndTheMinimumWhenNothingDoes) {
  Text& roomy = MakeText({800, 400}, "Play");
  roomy.SetBestFit(12, 120);
  EXPECT_EQ(roomy.usedFontSize(), 120);
  EXPECT_TRUE(roomy.fits());

  Text& cramped = MakeText({120, 30}, kParagraph);
  cramped.SetBestFit(12, 120);
  // When even the smallest size overflows, the text stays at that minimum and reports the overflow
  // through fits() instead of shrinking further.
  EXPECT_EQ(cramped.usedFontSize(), 12);
  EXPECT_FALSE(cramped.fits());
}

TEST_F(TextTest, WrappedLinesBreakAtSpacesAsLateAsTheWidthAllows) {
  for (const float width : {260.0f, 410.0f, 777.0f}) {
    // The box is far taller than the paragraph needs, so width alone decides where the lines
    // break.
    Text& text = MakeText({width, 2000}, kParagraph);
    text.SetFontSize(40);
    ExpectFitsBox(text);
    const auto lines = text.lines();
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i].text;
      ASSERT_FALSE(line.empty());
      EXPECT_NE(line.front(), ' ');
      EXPECT_NE(line.back(), ' ');
      // The space at a break belongs to neither line, so a line's width is that of its visible
      // text.
      EXPECT_NEAR(lines[i].width, Width(line, 40), 1e-3f);
      if (i > 0) joined += ' ';
      joined += line;
      if (i + 1 < lines.size()) {
        // The next line's first word would not have fitted on this one.
        const std::string_view next = lines[i + 1].text;
        std::string longer(line);
        longer += ' ';
        // When the next line is a single word, find() returns npos and substr() takes the whole of
        // it.
        longer += next.substr(0, next.find(' '));
        EXPECT_GT(Width(longer, 40), width) << "'" << line << "' could take more";
      }
    }
    EXPECT_EQ(joined, kParagraph);
  }
}

TEST_F(TextTest, ExplicitNewlinesStartLinesWithOrWithoutWrapping) {
  for (const bool wrap : {true, false}) {
    Text& text = MakeText({1000, 1000}, "Level 3\r\nTime up!\n\nTry again");
    text.SetWrap(wrap);
    const auto lines = text.lines();
    // "\r\n" counts as one break and leaves no "\r" in the line, while the two newlines in a row
    // keep an empty line between them, giving four lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Level 3");
    EXPECT_EQ(lines[1].text, "Time up!");
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(lines[3].text, "Try again");
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // Since y goes up, an earlier baseline is the higher one. The empty line takes a full line
      // height like the others.
      EXPECT_NEAR(lines[i - 1].baseline - lines[i].baseline, text.lineHeight(), 1e-3f);
    }
  }
  // Without wrapping a long line stays whole and overflows.
  Text& single = MakeText({200, 1000}, kParagraph);
  single.SetWrap(false);
  ASSERT_EQ(single.lines().size(), 1u);
  EXPECT_FALSE(single.fits());
}

TEST_F(TextTest, AWordWiderThanTheBoxBreaksBetweenWholeCharacters) {
  struct Case {
    std::string_view word;
    float width;
  };
  // Plain letters, and two- and three-byte UTF-8 sequences that must never be cut apart.
  const Case cases[] = {{"Supercalifragilisticexpialidocious", 200},
                        {"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", 170},
                        {"€€€€€€€€€€€€€€€€€€€€€€€€€€", 150},
                        {"W", 1},
                        {"€€€", 1}};
  // The two widths of at least 100 and more are ordinary boxes; the width of 1 is the extreme
  // where not even one character fits.
  for (const Case& c : cases) {
    Text& text = MakeText({c.width, 5000}, c.word);
    const auto lines = text.lines();
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i].text;
      ASSERT_FALSE(line.empty()) << c.word;
      // In UTF-8 a byte of the form 10xxxxxx continues a character, and masking with 0xC0 leaves
      // 0x80 for just those. A line starting with one would mean the break fell inside a
      // character.
      EXPECT_NE(static_cast<unsigned char>(line.front()) & 0xC0u, 0x80u) << c.word;
      joined += line;
      if (i + 1 < lines.size() && c.width >= 100) {
        EXPECT_LE(lines[i].width, c.width) << c.word;
        // One more character would not have fitted.
        const std::string_view next = lines[i + 1].text;
        // Counts the bytes of the next line's first character: one for a plain letter, two for
        // "É", three for "€".
        std::size_t one = 1;
        while (one < next.size() && (static_cast<unsigned char>(next[one]) & 0xC0u) == 0x80u) ++one;
        // No font size is set in this test, so measuring at 40 relies on that being the size a new
        // Text starts with.
        EXPECT_GT(Width(std::string(line) + std::string(next.substr(0, one)), 40), c.width);
      }
    }
    // Breaking inside a word adds no hyphen and drops no byte, so the pieces join without a
    // separator.
    EXPECT_EQ(joined, c.word);
    if (c.width >= 100) {
      EXPECT_GT(lines.size(), 1u) << c.word;
      EXPECT_TRUE(text.fits()) << c.word;
    } else {
      // A box narrower than one character still gets one on each line, and says it overflows.
      for (const TextLine& line : lines) EXPECT_EQ(line.text, c.word.substr(0, line.text.size()));
      // One character to a line even though it overflows, which also means that breaking always
      // moves forward: one line for "W", three for "€€€".
      EXPECT_EQ(lines.size(), c.word == "W" ? 1u : 3u);
      EXPECT_FALSE(text.fits());
    }
  }
}

TEST_F(TextTest, AlignmentPlacesLinesAndTheBlockInTheBox) {
  struct Case {
    HorizontalAlignment h;
    VerticalAlignment v;
  };
  // Six of the nine pairs, with each horizontal and each vertical choice appearing twice in
  // different company, so mixing up the two axes would show.
  const Case cases[] = {{HorizontalAlignment::Left, VerticalAlignment::Top},
                        {HorizontalAlignment::Center, VerticalAlignment::Middle},
                        {HorizontalAlignment::Right, VerticalAlignment::Bottom},
                        {HorizontalAlignment::Center, VerticalAlignment::Top},
                        {HorizontalAlignment::Right, VerticalAlignment::Middle},
                        {HorizontalAlignment::Left, VerticalAlignment::Bottom}};
  const Vector2 box{600, 400};
  for (const Case& c : cases) {
    Text& text = MakeText(box, "Well done!\nYou cleared the board");
    text.SetAlignment(c.h, c.v);
    const auto lines = text.lines();
    ASSERT_EQ(lines.size(), 2u);
    const float height = text.totalHeight();
    // The top edge of the block, measured up from the bottom of the box. For a block 100 high in
    // this box of 400, Top gives 400, Middle gives 250 with 150 free above and below, and Bottom
    // gives 100 so that the block rests on zero.
    const float expectedTop = c.v == VerticalAlignment::Top      ? box.y
                              : c.v == VerticalAlignment::Middle ? (box.y + height) / 2
                                                                 : height;
    EXPECT_NEAR(lines[0].rect.max.y, expectedTop, 1e-3f);
    EXPECT_NEAR(lines[1].rect.min.y, expectedTop - height, 1e-3f);
    for (const TextLine& line : lines) {
      const float expectedLeft = c.h == HorizontalAlignment::Left     ? 0.0f
                                 : c.h == HorizontalAlignment::Center ? (box.x - line.width) / 2
                                                                      : box.x - line.width;
      EXPECT_NEAR(line.rect.min.x, expectedLeft, 1e-3f) << line.text;
      EXPECT_NEAR(line.rect.size().x, line.width, 1e-3f);
      EXPECT_NEAR(line.rect.max.y - line.baseline, text.layout().ascent, 1e-3f);
    }
  }
}

TEST_F(TextTest, NothingIsLaidOutOrAllocatedWhileNothingChanges) {
  Text& text = MakeText({500, 300}, kParagraph);
  text.SetBestFit(10, 60);
  // This read does the pending layout, so the counters taken next start from a settled text.
  ASSERT_FALSE(text.lines().empty());
  const std::uint64_t layouts = Text::layoutCount();
  const std::uint64_t measures = Font::measureCount();

  // One frame runs before the allocations are counted, so anything set up on the first frame stays
  // out of the tally.
  Tick();
  const std::uint64_t allocations = support::AllocationCount();
  for (int frame = 0; frame < 10; ++frame) {
    Tick();
    EXPECT_FALSE(text.lines().empty());
    EXPECT_TRUE(text.fits());
  }
  EXPECT_EQ(support::AllocationCount() - allocations, 0u);
  EXPECT_EQ(Text::layoutCount(), layouts);
  EXPECT_EQ(Font::measureCount(), measures);

  // Moving the element, recolouring it or setting what it already has changes no layout.
  RectOf(text).SetAnchoredPosition({40, -30});
  // Colour plays no part in where lines go, so it can be written directly without causing a
  // layout.
  text.color = {1, 0, 0, 1};
  text.SetText(kParagraph);
  text.SetBestFit(10, 60);
  (void)text.lines();
  EXPECT_EQ(Text::layoutCount(), layouts);

  // A new size of the box, a new string and a new setting each lay it out once.
  RectOf(text).SetSizeDelta({400, 300});
  (void)text.lines();
  (void)text.fits();
  // The changed box was read twice but laid out once: the first read does the work and the second
  // reuses it.
  EXPECT_EQ(Text::layoutCount(), layouts + 1);
  text.SetText("Out of moves");
  (void)text.lines();
  EXPECT_EQ(Text::layoutCount(), layouts + 2);
  text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  (void)text.lines();
  EXPECT_EQ(Text::layoutCount(), layouts + 3);

  // So does a parent that resizes the box through the anchors.
  RectOf(text).SetAnchors({0, 0}, {1, 1});
  (void)text.lines();
  // Stretched anchors add the size delta to the parent's size, so on a 1080 by 1920 canvas the box
  // goes from 400 by 300 to 1480 by 2220.
  EXPECT_EQ(Text::layoutCount(), layouts + 4);
  engine.SetScreenSize(1080, 2340);
  // The box now follows the canvas, whose size changes with the screen's proportions. Refreshing
  // the canvas by hand takes in the new screen size without waiting for a frame.
  support::Must(Canvas().GetComponent<engine::Canvas>()).Refresh();
  (void)text.lines();
  EXPECT_EQ(Text::layoutCount(), layouts + 5);
  (void)text.lines();
  EXPECT_EQ(Text::layoutCount(), layouts + 5);
}

TEST_F(TextTest, ACopyLaysOutItsOwnString) {
  Text& source = MakeText({300, 400}, "Shuffle the tiles on the board");
  source.SetAlignment(HorizontalAlignment::Right, VerticalAlignment::Bottom);
  const std::size_t lineCount = source.lines().size();
  // With several lines, the pointer checks below cover more than one view into the string.
  ASSERT_GT(lineCount, 1u);

  SceneObject& copyObject = engine::Instantiate(source.sceneObject(), &Canvas().transform());
  const Text& copy = support::Must(copyObject.GetComponent<Text>());
  engine::Destroy(source.sceneObject());
  // The lines are views into a text's string, so a copy that kept the source's lines would be left
  // pointing into freed memory.
  Tick();  // frees the source, string and all

  const std::string& own = copy.text();
  ASSERT_EQ(copy.lines().size(), lineCount);
  for (const TextLine& line : copy.lines()) {
    // Comparing addresses, not characters, tells the copy's own string from an equal one
    // elsewhere.
    EXPECT_GE(line.text.data(), own.data());
    EXPECT_LE(line.text.data() + line.text.size(), own.data() + own.size());
  }
  EXPECT_EQ(copy.settings().horizontal, HorizontalAlignment::Right);
}

TEST_F(TextTest, AnEmptyStringHasNoLinesAndFits) {
  Text& text = MakeText({100, 100}, "");
  EXPECT_TRUE(text.lines().empty());
  EXPECT_TRUE(text.fits());
  EXPECT_EQ(text.totalHeight(), 0.0f);
}

// The canvas's text scale sets every text larger at once, hidden ones too, and a text made
// later under the canvas takes it as it wakes. Best fit still fits its box: only its largest
// size grows.
TEST_F(TextTest, TheCanvasTextScaleSetsEveryTextLargerAndBestFitStillFits) {
  Text& roomy = MakeText({900, 300}, "Settings");
  roomy.SetFontSize(60);
  Text& hidden = MakeText({900, 300}, "Paused");
  hidden.SetFontSize(60);
  hidden.sceneObject().SetActive(false);
  // Just 2 units wider than the string at 60, and not wrapped, so there is room for 60 but not for
  // the enlarged maximum.
  Text& tight = MakeText({Width("Reset progress", 60) + 2.0f, 200}, "Reset progress");
  tight.SetWrap(false);
  tight.SetBestFit(30, 60);
  ASSERT_EQ(tight.usedFontSize(), 60);

  support::Must(Canvas().GetComponent<engine::Canvas>()).SetTextScale(1.3f);
  // 60 times 1.3 is 78, for the hidden text as well.
  EXPECT_EQ(roomy.usedFontSize(), 78);
  EXPECT_EQ(hidden.usedFontSize(), 78);
  EXPECT_TRUE(tight.fits());
  EXPECT_LE(tight.usedFontSize(), 60) << "a text with no room to grow keeps within its box";
  ExpectFitsBox(tight);

  SceneObject& later = engine::CreateObject("later", &Canvas().transform());
  // Switched off before the Text is added, so the text wakes at SetActive(true) below, after the
  // canvas's scale and its own font size are both set. It then takes 50 times 1.3, which is 65.
  later.SetActive(false);
  later.AddComponent<RectTransform>().SetSizeDelta({900, 300});
  Text& made = later.AddComponent<Text>("Resume");
  made.SetFontSize(50);
  later.SetActive(true);
  EXPECT_EQ(made.usedFontSize(), 65);

  support::Must(Canvas().GetComponent<engine::Canvas>()).SetTextScale(1.0f);
  // The scale applies to the size that was set, not to the last size used, so going back to 1
  // restores the sizes exactly.
  EXPECT_EQ(roomy.usedFontSize(), 60);
  EXPECT_EQ(made.usedFontSize(), 50);
}

// A box too narrow for a word but tall enough for two lines: best fit shrinks the word to one
// line rather than break it between its letters at a larger size.
TEST_F(TextTest, BestFitShrinksAWordRatherThanBreakIt) {
  // At 60 the word is 10 units too wide, while the height of 200 would leave room for its broken
  // pieces on two lines.
  Text& label = MakeText({Width("Normal", 60) - 10.0f, 200}, "Normal");
  label.SetBestFit(20, 80);
  EXPECT_LT(label.usedFontSize(), 60);
  ASSERT_EQ(label.lines().size(), 1u);
  EXPECT_EQ(label.lines().front().text, "Normal");
  ExpectFitsBox(label);
}

// A row of labels under a TextSizeGroup is set at the smallest size any of them fits at alone,
// copies made later join it, and labels that are off or empty do not hold it down.
TEST_F(TextTest, ARowOfLabelsSharesTheSmallestFittedSize) {
  SceneObject& row = engine::CreateObject("row", &Canvas().transform());
  row.AddComponent<RectTransform>().SetSizeDelta({900, 200});
  row.AddComponent<engine::TextSizeGroup>();
  // Makes a label in the row with the same box and range as the others, so their fitted sizes
  // differ by string alone.
  auto label = [&](std::string_view s) -> Text& {
    SceneObject& o = engine::CreateObject("label", &row.transform());
    o.AddComponent<RectTransform>().SetSizeDelta({260, 120});
    Text& t = o.AddComponent<Text>(s);
    t.SetBestFit(20, 80);
    return t;
  };
  Text& shortOne = label("Large");
  Text& longOne = label("Normal sized");
  label("");
  // fittedSize() is what the label would take by itself; usedFontSize() is what it is drawn at,
  // here the smallest in the row.
  const int alone = longOne.fittedSize();
  ASSERT_LT(alone, shortOne.fittedSize()) << "the long label must shrink for this to mean anything";
  EXPECT_EQ(shortOne.usedFontSize(), alone);
  EXPECT_EQ(longOne.usedFontSize(), alone);
  EXPECT_TRUE(shortOne.fits());
  ExpectFitsBox(longOne);

  SceneObject& copy = engine::Instantiate(longOne.sceneObject(), &row.transform());
  Text& longer = support::Must(copy.GetComponent<Text>());
  // A single long word cannot wrap at a space as "Normal sized" can, so it has to shrink further
  // to stay on one line.
  longer.SetText("Extraordinarily");
  EXPECT_LT(longer.fittedSize(), alone);
  EXPECT_EQ(shortOne.usedFontSize(), longer.fittedSize()) << "a copy joins the row";

  copy.SetActive(false);
  longOne.sceneObject().SetActive(false);
  // With both longer labels off, the short one and the empty one remain, and the short one goes
  // back to its own size. No frame runs in between, so the shared size must follow the change by
  // the next read.
  EXPECT_EQ(shortOne.usedFontSize(), shortOne.fittedSize()) << "labels that are off do not count";
}

}  // namespace
