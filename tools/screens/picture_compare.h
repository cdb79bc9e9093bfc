#pragma once

// How alike two pictures of one screen look, by measures a person's eye agrees with rather than
// by exact pixels, so a stored screen still matches after a driver draws an edge a little
// differently, and never after a change a player would see.
//
// Both pictures are shrunk by `shrink` (a box filter). Structure: the structural similarity of
// their greyscale over 8 x 8 windows (every 4 pixels), averaged over each cell of the grid; the
// score is the worst cell's, 1 for identical pictures. Colour: the mean colour of each cell, and
// the largest difference of any channel of any cell, 0 to 255. Worst cells rather than means,
// so a change in one small part of a large screen is not averaged away.
#include <string>

#include "engine/render/pixels.h"

namespace screens {

struct CompareSettings {
  int shrink = 4;
  int cell = 30;  // the grid's cells, in shrunk pixels
  double minStructure = 0.95;
  double maxColour = 10.0;
};

struct Comparison {
  bool sameSize = false;
  double structure = 0.0;  // the worst cell's
  double colour = 255.0;   // the worst cell's
  // The worst cells, in the pictures' pixels from the top left.
  int structureX = 0, structureY = 0;
  int colourX = 0, colourY = 0;

  bool Passes(const CompareSettings& settings) const {
    return sameSize && structure >= settings.minStructure && colour <= settings.maxColour;
  }
  // One line: both scores and where the worst cells are.
  std::string Describe() const;
};

Comparison Compare(const engine::Pixels& stored, const engine::Pixels& fresh,
                   const CompareSettings& settings = {});

// Where the pictures differ: the fresh one dimmed to grey, every pixel that differs in red as
// strong as the difference (four times over). Pictures of different sizes give the fresh one.
engine::Pixels DifferencePicture(const engine::Pixels& stored, const engine::Pixels& fresh);

}  // namespace screens
