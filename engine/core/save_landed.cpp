#include "engine/core/save_landed.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<SaveLandedListener> g_listener{nullptr};

}  // namespace

void SetSaveLandedListener(SaveLandedListener listener) {
  g_listener.store(listener);
}

void NotifySaveLanded() {
  if (const SaveLandedListener listener = g_listener.load()) listener();
}

}  // namespace engine
