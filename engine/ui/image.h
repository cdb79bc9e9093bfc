#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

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
  // A soft shadow under the image's rectangle (not under a sprite's own shape): its rectangle
  // moved by shadowOffset (canvas units, y up), with the same rounded corners, its edge fading
  // out over shadowSoftness units each side of it. None while shadowColor's alpha is 0.
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 shadowOffset{0.0f, 0.0f};
  float shadowSoftness = 0.0f;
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
