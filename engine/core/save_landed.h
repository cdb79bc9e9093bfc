#pragma once

namespace engine {

// Told after each change to a saved file has landed: a file replaced, moved, removed or added
// to. A platform whose files need one more step to last installs a listener; the browser build
// copies the data folder to the page's storage then. Without one nothing more happens.
using SaveLandedListener = void (*)();
void SetSaveLandedListener(SaveLandedListener listener);
void NotifySaveLanded();

}  // namespace engine
