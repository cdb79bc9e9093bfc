#pragma once

#include <stdexcept>

namespace support {

// The object a lookup must have found. A miss fails the test with an exception instead of a
// null dereference, which also tells the optimiser that the result is never null.
template <class T>
T& Must(T* found) {
  if (!found) throw std::logic_error("a lookup the test relies on found nothing");
  return *found;
}

}  // namespace support
