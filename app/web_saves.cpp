#include "app/web_saves.h"

#include <emscripten.h>

namespace app {

void FlushSavesToPageStorage() {
  // The page's side (app/web_saves.js) writes one copy at a time and once more after it when
  // asked meanwhile.
  EM_ASM({
    if (Module['flushSaves']) Module['flushSaves']();
  });
}

}  // namespace app
