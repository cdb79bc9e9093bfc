#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/text_fit_estimate.h"

namespace engine {

namespace {

// Widths are whole units from the font and boxes come from float arithmetic: a line exactly as
// wide as its box must fit.
constexpr float kSlack = 1e-3f;

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The first character boundary at or after `i`, at most `end`.
std::size_t SnapForward(std::string_view s, std::size_t i, std::size_t end) {
  while (i < end && IsContinuation(s[i])) ++i;
  return i;
}

// The boundary after the character that starts at `i`.
std::size_t NextChar(std::string_view s, std::size_t i, std::size_t end) {
  return SnapForward(s, i + 1, end);
}

// Breaks the paragraphs of one string at one size.
class Breaker {
 public:
  Breaker(const Font& font, std::string_view text, int size, float maxWidth, bool wrap,
          std::vector<TextLine>& lines)
      : font_(font), text_(text), size_(size), maxWidth_(maxWidth), wrap_(wrap), lines_(lines) {}

  // Whether a word had to be broken between its characters.
  bool brokeWord() const { return brokeWord_; }

  void All() {
    if (text_.empty()) return;
    std::size_t p = 0;
    while (true) {
      const std::size_t newline = text_.find('\n', p);
      const std::size_t q = newline == std::string_view::npos ? text_.size() : newline;
      Paragraph(p, q > p && text_[q - 1] == '\r' ? q - 1 : q);
      if (newline == std::string_view::npos) return;
      p = newline + 1;
    }
  }

 private:
  float Width(std::size_t begin, std::size_t end) const {
    return font_.Width(text_.substr(begin, end - begin), size_);
  }
  bool FitsWidth(float width) const { return width <= maxWidth_ + kSlack; }
  void Add(std::size_t begin, std::size_t end, float width) {
    TextLine& line = lines_.emplace_back();
    line.text = text_.substr(begin, end - begin);
    line.width = width;
  }

  void Paragraph(std::size_t p, std::size_t q) {
    if (!wrap_ || p == q) {
      Add(p, q, p == q ? 0.0f : Width(p, q));
      return;
    }
    std::size_t start = p;
    while (true) {
      // Take words while the line from `start` through the word fits.
      std::size_t end = start;
      std::size_t scan = start;
      float width = 0.0f;
      while (scan < q) {
        std::size_t wordEnd = scan;
        while (wordEnd < q && text_[wordEnd] == ' ') ++wordEnd;
        while (wordEnd < q && text_[wordEnd] != ' ') ++wordEnd;
        const float w = Width(start, wordEnd);
        if (FitsWidth(w)) {
          end = scan = wordEnd;
          width = w;
          continue;
        }
        if (end == start) {
          end = scan = BreakWord(start, wordEnd, width);
          brokeWord_ = true;
        }
        break;
      }
      Add(start, end, width);
      start = scan;
      while (start < q && text_[start] == ' ') ++start;
      if (start >= q) return;
    }
  }

  // The longest run of whole characters from `start` that fits, at least one; `wordEnd` is
  // known not to fit.
  std::size_t BreakWord(std::size_t start, std::size_t wordEnd, float& width) const {
    std::size_t good = NextChar(text_, start, wordEnd);
    width = Width(start, good);
    std::size_t bad = wordEnd;
    while (true) {
      std::size_t mid = SnapForward(text_, good + (bad - good) / 2, bad);
      if (mid <= good || mid >= bad) mid = NextChar(text_, good, bad);
      if (mid >= bad) return good;
      const float w = Width(start, mid);
      if (FitsWidth(w)) {
        good = mid;
        width = w;
      } else {
        bad = mid;
      }
    }
  }

  const Font& font_;
  std::string_view text_;
  int size_;
  float maxWidth_;
  bool wrap_;
  std::vector<TextLine>& lines_;
  bool brokeWord_ = false;
};

int ClampSize(int size) {
  return std::clamp(size, Font::kMinSize, Font::kMaxSize);
}

float LineSpacing(const TextSettings& settings) {
  return std::isfinite(settings.lineSpacing) && settings.lineSpacing >= 0.0f ? settings.lineSpacing
                                                                             : 1.0f;
}

// Breaks the string at `size` into `out` and tells whether it fits the box. Best fit takes a
// size that breaks a word between its characters only when no size keeps every word whole.
bool BreakAt(const Font& font, std::string_view text, const TextSettings& settings, Vector2 box,
             int size, TextLayout& out) {
  out.lines.clear();
  Breaker breaker(font, text, size, box.x, settings.wrap, out.lines);
  breaker.All();
  const Font::Metrics metrics = font.MetricsAt(size);
  out.fontSize = size;
  out.lineHeight = metrics.lineHeight * LineSpacing(settings);
  out.ascent = metrics.ascent;
  out.descent = metrics.descent;
  out.width = 0.0f;
  for (const TextLine& line : out.lines) out.width = std::max(out.width, line.width);
  const std::size_t n = out.lines.size();
  out.height =
      n == 0 ? 0.0f : static_cast<float>(n - 1) * out.lineHeight + out.ascent + out.descent;
  out.fits = out.width <= box.x + kSlack && out.height <= box.y + kSlack;
  return out.fits && !(settings.bestFit && breaker.brokeWord());
}

void Place(const TextSettings& settings, Vector2 box, TextLayout& out) {
  float top = box.y;
  if (settings.vertical == VerticalAlignment::Middle) top = (box.y + out.height) * 0.5f;
  if (settings.vertical == VerticalAlignment::Bottom) top = out.height;
  for (TextLine& line : out.lines) {
    float x = 0.0f;
    if (settings.horizontal == HorizontalAlignment::Center) x = (box.x - line.width) * 0.5f;
    if (settings.horizontal == HorizontalAlignment::Right) x = box.x - line.width;
    line.rect = {{x, top - out.ascent - out.descent}, {x + line.width, top}};
    line.baseline = top - out.ascent;
    top -= out.lineHeight;
  }
}

// The largest size from lo to hi that fits, laid out in `out`; lo, not fitting, when none does.
// Each try is a real layout: the estimate only says where to try first, and the search steps out
// from there in doubling strides before it halves.
void BestFit(const Font& font, std::string_view text, const TextSettings& settings, Vector2 box,
             int lo, int hi, TextLayout& out) {
  auto fits = [&](int size) { return BreakAt(font, text, settings, box, size, out); };
  if (fits(hi) || lo == hi) return;
  // From here hi does not fit; lo fits once `found`.
  const FitEstimate estimate(font, text, settings.wrap, LineSpacing(settings), box, hi);
  const int guess = std::clamp(estimate.Best(lo, hi), lo, hi - 1);
  bool found = false;
  if (fits(guess)) {
    lo = guess;
    found = true;
    for (int step = 1; lo + step < hi; step *= 2) {
      if (!fits(lo + step)) {
        hi = lo + step;
        break;
      }
      lo += step;
    }
  } else {
    hi = guess;
    for (int step = 1; hi > lo; step *= 2) {
      const int t = std::max(hi - step, lo);
      if (fits(t)) {
        lo = t;
        found = true;
        break;
      }
      hi = t;
    }
    if (!found) return;  // lo is laid out, and does not fit
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  if (out.fontSize != lo) fits(lo);
}

}  // namespace

void LayOutText(const Font& font, std::string_view text, const TextSettings& settings, Vector2 box,
                TextLayout& out) {
  box = {std::max(box.x, 0.0f), std::max(box.y, 0.0f)};
  if (settings.bestFit) {
    const int lo = ClampSize(settings.minSize);
    BestFit(font, text, settings, box, lo, std::max(lo, ClampSize(settings.maxSize)), out);
  } else {
    BreakAt(font, text, settings, box, ClampSize(settings.fontSize), out);
  }
  Place(settings, box, out);
}

}  // namespace engine
