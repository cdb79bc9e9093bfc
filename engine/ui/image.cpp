/*
 * Fades an image's alpha with a tween whose callbacks hold a Ref and check it before each use.
 */
#include "engine/ui/image.h"

#include "engine/core/ref.h"
#include "engine/tween/tween_service.h"

namespace engine {

Tween FadeAlpha(Image& image, float to, float duration) {
  const Ref<Image> i(image);
  return Tweens().Property(
      image.sceneObject(), [i] { return i ? i->alpha() : 0.0f; },
      [i](float a) {
        if (i) i->SetAlpha(a);
      },
      to, duration);
}

}  // namespace engine
