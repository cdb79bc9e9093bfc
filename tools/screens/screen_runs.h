#pragma once

// The game driven to each of the screens a player sees, the same way every time: a fresh
// session of the shipped content, a fixed seed for the game's random draws, the user's moves
// made by the match bot, and every screen drawn at the same frame of game time. The screens
// tool writes them as pictures and the visual check compares them with the stored ones.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/pixels.h"

namespace engine {
class Renderer;
}

namespace screens {

// The screens, in the order they are made: menu, gender_selection, level1_tutorial,
// level12_mid_match, highlight, win, win_larger (the win at the largest text size), win_german
// (the win in German), loss, and
// the pause screen and the settings over a level 12 match, each 1080 x 1920; then the same
// screens on a wide 1920 x 1080 window, named with "landscape_" before: the gender choice, the
// first level with its hints and the win.
const std::vector<std::string>& ScreenNames();

// The widest and the tallest any stored screen is drawn, and the largest side any screen may
// have (a phone's tall screen, drawn to compare with the same screen in another renderer).
inline constexpr int kLargestSide = 1920;
inline constexpr int kLargestDrawnSide = 2560;

struct Screen {
  engine::Pixels pixels;
  double gameTime = 0.0;  // seconds from the launch to the frame drawn
};

// How a screen is drawn: its size in pixels, and the player's text size (0 normal, 1 large,
// 2 larger) and the system's language ("de_DE") when they are to be other than the screen's own.
struct Drawn {
  int width = 1080;
  int height = 1920;
  std::optional<int> textSize;
  std::optional<std::string> locale;
};

// How the screen `name` is stored: its own size at the normal text size.
Drawn StoredDrawing(const std::string& name);

// Plays to the screen `name` on `renderer` (its context current, the drawable at least as large
// as `drawn` says) and draws it. Throws std::runtime_error naming the screen when the game never
// gets there.
Screen MakeScreen(const std::string& name, engine::Renderer& renderer,
                  const std::filesystem::path& contentFolder, const Drawn& drawn);

}  // namespace screens
