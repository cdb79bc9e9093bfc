#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Text;

// A row of labels set at one size: every text under this object (copies made later too) is set
// at the smallest size any of them fits at on its own, so a row never mixes sizes where one
// label had to shrink. Texts that are off or empty do not count.
class TextSizeGroup : public Component {
 public:
  // The size the group's texts are set at: the smallest of their own fitted sizes, or none
  // (0) when no text counts.
  int SharedSize() const;

  // A text under the object joins as it wakes.
  void Join(Text& text);

 private:
  std::vector<Ref<Text>> texts_;
};

}  // namespace engine
