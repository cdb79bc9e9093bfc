#pragma once

// The characters' portraits, drawn offscreen, on the selection cards. The app draws them after
// its first frame, so that frame waits for none of it: the cards are off until their entrance,
// some frames later, and until then nothing shows either picture.

class ContentStore;
namespace engine {
class Renderer;
}

// Draws every character's portrait into its record (MakeCharacterPortraits) and shows the new
// pictures on the cards and the result screen where they are made already; cards made later
// take them from the records. Returns how many portraits were drawn. Needs a running engine.
int ShowCharacterPortraits(ContentStore& content, engine::Renderer& renderer);
