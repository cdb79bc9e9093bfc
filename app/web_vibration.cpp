/*
 * Hands a rumble's length to navigator.vibrate; strength only decides whether to vibrate, being
 * dropped at zero.
 */
#include "app/web_vibration.h"

#include <emscripten.h>

namespace {

EM_JS(void, VibrateFor, (int milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});

}  // namespace

void WebVibration::Rumble(float strength, int milliseconds) {
  if (strength > 0.0f && milliseconds > 0) VibrateFor(milliseconds);
}
