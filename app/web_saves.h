#pragma once

namespace app {

// The browser build keeps its data folder in memory, copied from the page's IndexedDB before
// the game starts (app/web_saves.js). This copies it back: called after each save lands
// (engine::SetSaveLandedListener); the page also calls it when it is hidden.
void FlushSavesToPageStorage();

}  // namespace app
