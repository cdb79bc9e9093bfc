#pragma once

#include <string>

#include "engine/render/camera.h"
#include "engine/render/pixels.h"
#include "game/board/board.h"
#include "game/board/tile.h"
#include "tests/window/pixel_probe.h"

namespace window_test {

// Whether the pixels at a tile's projected upper face show what that face shows: its item's icon
// when it lies face up, the shared back pattern when face down, its light face plate's colour
// (lit, so compared by hue) when it is the empty tile. A
// tile part way through a flip is taken as it is. `why` says what was seen instead.
bool TileShowsWhereProjected(const engine::Pixels& pixels, const Tile& tile,
                             const engine::Camera& camera, std::string& why);

// The same for every tile of a board; the message lists each tile that is not where it should
// be, and is empty when all are.
std::string TilesNotWhereProjected(const engine::Pixels& pixels, const Board& board,
                                   const engine::Camera& camera);

// How much of an interface element's rectangle on the screen lies near a colour.
struct Coverage {
  int matching = 0;
  int area = 0;
};
Coverage CoverageOf(const engine::Pixels& pixels, const engine::Component& element, Rgb colour,
                    int tolerance);

// The highlight's caption band holds letters in the caption colour: neither empty nor a solid
// block.
void ExpectTheCaptionInLetters(const engine::Pixels& pixels, engine::Color caption);

// The level's main camera.
const engine::Camera& MainCamera();

// Whether the frame holds a picture at all: more than a handful of distinct colours.
bool ShowsAPicture(const engine::Pixels& pixels);

}  // namespace window_test
