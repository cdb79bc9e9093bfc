/*
 * Works out the shared size afresh from the joined texts on each call.
 */
#include "engine/ui/text_size_group.h"

#include <algorithm>

#include "engine/ui/text.h"

namespace engine {

int TextSizeGroup::SharedSize() const {
  int shared = 0;
  for (const Ref<Text>& ref : texts_) {
    const Text* text = ref.get();
    if (!text || !text->isActiveAndEnabled() || text->text().empty()) continue;
    const int own = text->fittedSize();
    // 0 means no size yet: 40, 32, 36 give 40, 32, 32.
    shared = shared == 0 ? own : std::min(shared, own);
  }
  return shared;
}

void TextSizeGroup::Join(Text& text) {
  // A text that joins again stays listed once; emptied refs go too.
  std::erase_if(texts_, [&](const Ref<Text>& t) { return !t || t.get() == &text; });
  texts_.emplace_back(text);
}

}  // namespace engine
