#pragma once

// An image that shows, through its own rectangle, the blurred view of a BlurSource: the panel
// backgrounds that let the table show through, frosted. It is an Image in every other way: its
// colour (alpha included) tints the blur, its corners round by cornerRadius, it takes the
// pointer like any raycast image, and fades and button tints work on it. The sprite is not
// drawn.
//
// The model only names the source; the renderer draws the blur. Without a source (none set, or
// its object gone) it draws as a plain Image of its colour.
#include "engine/core/ref.h"
#include "engine/ui/blur_source.h"
#include "engine/ui/image.h"

namespace engine {

class TranslucentImage : public Image {
 public:
  Ref<BlurSource> source;
};

}  // namespace engine
