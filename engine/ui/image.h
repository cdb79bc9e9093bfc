#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

class Sprite;

// A picture in its element's rectangle, on an object with a RectTransform. With no sprite it is
// a flat rectangle of its colour, its corners rounded by cornerRadius (canvas units). The
// colour's alpha fades the whole image.
class Image : public Component {
 public:
  const Sprite* sprite = nullptr;  // an asset: it outlives every scene object
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float cornerRadius = 0.0f;
  // Draws the sprite as large as fits inside the rectangle at the sprite's own aspect, centred,
  // instead of stretched to the rectangle: for pictures of text and portraits.
  bool preserveAspect = false;
  // Whether the image takes the pointer: the event system hit-tests only images that do.
  bool raycastTarget = true;
  // Multiplies the colour when drawn. A Button sets it from its state, so its look and any
  // change or fade of `color` never undo each other.
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};

  // What the renderer draws with.
  Color drawnColor() const { return color * tint; }

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
