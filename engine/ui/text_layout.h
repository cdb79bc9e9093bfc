#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {

class Font;

// Setting a string in a box: where its lines break, at what size, and where each line sits.
//
// Units are canvas units, y up, measured from the box's lower-left corner; sizes are whole
// units (a font's em). The order of the work:
// 1. The string is cut into paragraphs at each '\n' (a '\r' before it is dropped).
// 2. With wrapping on, each paragraph is broken into lines no wider than the box: a line ends
//    before the word that would overflow it and the spaces at the break belong to no line; a
//    word wider than the box on its own is broken between characters (whole UTF-8 sequences),
//    and a line holds at least one character even if that alone is too wide. Spaces written
//    at the start of a paragraph are kept.
// 3. With best fit on, the size is the largest whole size from minSize to maxSize at which
//    every line fits the width and the lines fit the height without breaking a word between
//    its characters; when even minSize does not, it is minSize (`fits` false when its lines do
//    not fit the box). Without it the size is fontSize. Every size tried is a
//    real layout; an estimate from the words' widths at maxSize says which to try first, and
//    since smaller type never needs more lines than bigger type, the search steps out from
//    there and halves: about four layouts for a paragraph that has to shrink.
// 4. The block of lines is placed by the alignment: each line left, centred or right in the
//    box's width; the whole block at the top, middle or bottom of its height. A block that does
//    not fit overflows the box on the side(s) its alignment leaves open.
enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextSettings {
  int fontSize = 40;
  bool wrap = true;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  // Baseline to baseline, as a multiple of the font's own line height.
  float lineSpacing = 1.0f;

  friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct TextLine {
  // A view into the laid-out string, without the spaces of a break and without the '\n'.
  std::string_view text;
  // The line's advance width.
  float width = 0.0f;
  // The line's box: its width across, from the top of the font's ascent to the bottom of its
  // descent.
  Rect rect;
  float baseline = 0.0f;
};

struct TextLayout {
  std::vector<TextLine> lines;
  // The size the text is set at: fontSize, or the one best fit chose.
  int fontSize = 0;
  // Baseline to baseline (the font's line height times lineSpacing), and the font's ascent and
  // descent, at fontSize.
  float lineHeight = 0.0f;
  float ascent = 0.0f;
  float descent = 0.0f;
  // The widest line, and the block from the first line's ascent to the last one's descent
  // (none for an empty string).
  float width = 0.0f;
  float height = 0.0f;
  // Whether every line fits the box's width and the block its height.
  bool fits = true;
};

// Lays `text` out in a box of size `box` (negative sides count as 0) into `out`, reusing its
// storage. The lines view `text`, which must outlive them.
void LayOutText(const Font& font, std::string_view text, const TextSettings& settings, Vector2 box,
                TextLayout& out);

}  // namespace engine
