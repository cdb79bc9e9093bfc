#include "engine/ui/text_fit_estimate.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace engine {

namespace {

constexpr float kSlack = 1e-3f;

}  // namespace

FitEstimate::FitEstimate(const Font& font, std::string_view text, bool wrap, float lineSpacing,
                         Vector2 box, int reference)
    : wrap_(wrap), box_(box), reference_(static_cast<float>(reference)) {
  const Font::Metrics m = font.MetricsAt(reference);
  lineHeight_ = m.lineHeight * lineSpacing;
  band_ = m.ascent + m.descent;
  const float space = font.Width(" ", reference);
  std::size_t p = 0;
  while (p <= text.size()) {
    std::size_t q = std::min(text.find('\n', p), text.size());
    const std::size_t next = q + 1;
    if (q > p && text[q - 1] == '\r') --q;
    bool first = true;
    std::size_t i = p;
    do {
      std::size_t spaces = 0;
      while (i < q && text[i] == ' ') {
        ++i;
        ++spaces;
      }
      const std::size_t begin = i;
      while (i < q && text[i] != ' ') ++i;
      const float width = i > begin ? font.Width(text.substr(begin, i - begin), reference) : 0.0f;
      words_.push_back({width, static_cast<float>(spaces) * space, first});
      first = false;
    } while (i < q);
    p = next;
  }
}

int FitEstimate::Best(int lo, int hi) const {
  if (!Fits(lo)) return lo;
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (Fits(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return Fits(hi) ? hi : lo;
}

bool FitEstimate::Fits(int size) const {
  const float k = static_cast<float>(size) / reference_;
  const float maxWidth = box_.x;
  int lines = 0;
  float line = 0.0f;
  float widest = 0.0f;
  // A line wider than the box is cut into full lines and a rest.
  auto overflow = [&] {
    if (!wrap_ || line <= maxWidth || maxWidth <= 0.0f) return;
    const float extra = std::ceil(line / maxWidth) - 1.0f;
    lines += static_cast<int>(extra);
    line -= extra * maxWidth;
    widest = std::max(widest, maxWidth);
  };
  for (const Word& w : words_) {
    const float width = w.width * k;
    const float spaces = w.spacesBefore * k;
    if (w.startsParagraph || (wrap_ && line + spaces + width > maxWidth)) {
      widest = std::max(widest, line);
      ++lines;
      line = w.startsParagraph ? spaces + width : width;
    } else {
      line += spaces + width;
    }
    overflow();
  }
  widest = std::max(widest, line);
  const float height =
      lines == 0 ? 0.0f : (static_cast<float>(lines - 1) * lineHeight_ + band_) * k;
  return widest <= maxWidth + kSlack && height <= box_.y + kSlack;
}

}  // namespace engine
