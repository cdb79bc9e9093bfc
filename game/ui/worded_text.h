#pragma once

#include "engine/core/component.h"

// Marks a text of the interface as one of the labels, by its key, so that a change of language
// says it anew (UIManager::UseLanguage). It sits on the text's own object.
class WordedText : public engine::Component {
 public:
  const char* key = nullptr;
};
