#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

class Font;

// A quick guess at the best-fit size of a text, for the real search to start from. Unhinted
// widths grow in proportion to the size, so the words are measured once, at a reference size,
// and lines are made of their scaled widths. It ignores kerning across spaces and cuts long
// words anywhere, so it can be a size or so off either way: it never decides the outcome.
class FitEstimate {
 public:
  FitEstimate(const Font& font, std::string_view text, bool wrap, float lineSpacing, Vector2 box,
              int reference);

  // The largest size from lo to hi at which the guess fits, or lo.
  int Best(int lo, int hi) const;

 private:
  struct Word {
    float width;
    float spacesBefore;
    bool startsParagraph;
  };

  bool Fits(int size) const;

  bool wrap_;
  Vector2 box_;
  float reference_;
  float lineHeight_ = 0.0f;
  float band_ = 0.0f;  // ascent and descent
  std::vector<Word> words_;
};

}  // namespace engine
