#pragma once

#include "engine/core/scene_object.h"
#include "engine/render/pixels.h"
#include "game/levels/portrait_content.h"

namespace engine {
class Renderer;
}
class ContentStore;

// Draws `model` (a character template) at rest, head and shoulders as `framing` says, away from
// the screen: premultiplied RGBA of framing.pixels on a side, drawn at twice that and halved so
// its edges are smooth. The part named framing.focusPart sets the framing; a model without it
// is framed by the top of its bounds (with a log line). Empty, with a log line, when the model
// shows nothing or the renderer cannot draw the picture. Nothing of the sitting is left behind.
engine::Pixels RenderPortrait(const engine::SceneObject& model, const PortraitFraming& framing,
                              engine::Renderer& renderer);

// Puts a portrait of every character on its selection button. A character without a model, or
// whose portrait cannot be drawn, keeps its icon, with a log line. Returns how many portraits
// were made. Needs a running engine.
int MakeCharacterPortraits(ContentStore& content, engine::Renderer& renderer);
