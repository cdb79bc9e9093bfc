#pragma once

#include <filesystem>
#include <string>

#include "engine/render/pixels.h"

namespace engine {

// Writes `pixels` as a PNG file. False, with `error` naming the file, when the picture is empty
// or malformed or the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Pixels& pixels, std::string& error);

// Reads a PNG file as RGBA, rows from the top (a picture without alpha reads as opaque). False,
// with `error` naming the file, when it cannot be read or is not a PNG.
bool ReadPng(const std::filesystem::path& file, Pixels& pixels, std::string& error);

}  // namespace engine
