#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

// How a character's portrait is framed: the camera looks at a point near a named part of the
// model (its head) from an offset, both measured in that part's heights, so the framing follows
// the model when its proportions change.
struct PortraitFraming {
  std::string focusPart;
  // From the part's centre to the point the camera looks at.
  engine::Vector3 aim;
  // From that point to the camera, on the model's own axes (+z is where it faces).
  engine::Vector3 camera;
  // How far the model is turned about the vertical, degrees, to face the table's key light.
  float turn = 0.0f;
  float fieldOfView = 30.0f;  // vertical, degrees
  engine::Color background;   // alpha 0: the card shows through around the character
  std::int32_t pixels = 256;  // the square picture's side
  // The share of the picture's height over which its bottom fades out, so the body does not end
  // on a hard line across the card.
  float fade = 0.0f;
};

// Reads portraits.json in `folder`: one object "portrait" with exactly the fields above. On a
// problem adds a line naming the file, the record and the field, and returns nothing.
std::optional<PortraitFraming> ReadPortraitContent(const std::filesystem::path& folder,
                                                   std::vector<std::string>& errors);
