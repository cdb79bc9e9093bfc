// tiletable-screens: the screens a player sees, drawn the same way every run, written as PNG
// pictures, or compared with stored ones (the visual check).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/gl_window.h"
#include "app/loaded_libraries.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "game/levels/content_location.h"
#include "tools/screens/picture_compare.h"
#include "tools/screens/screen_runs.h"

namespace {

constexpr const char* kUsage =
    "usage: tiletable-screens [--out DIR] [--check DIR] [--only NAME] [--content DIR]\n"
    "                         [--size WxH] [--text-size normal|large|larger] [--language L]\n"
    "       tiletable-screens --only NAME [--size WxH] --against FILE [--out DIR]\n"
    "  Plays the game to each of its screens on fixed seeds and draws each at a fixed game\n"
    "  time, 1080 x 1920 (the landscape_ ones 1920 x 1080), in a window (under Xvfb for a\n"
    "  machine without a display).\n"
    "  --out DIR      where the pictures go (NAME.png); with --check, only the ones that differ,\n"
    "                 with NAME_difference.png beside each\n"
    "  --check DIR    compare each screen with DIR/NAME.png; exit 1 when any differs\n"
    "  --only NAME    that screen alone (menu, gender_selection, level1_tutorial,\n"
    "                 level12_mid_match, highlight, win, win_larger, win_german, loss, pause,\n"
    "                 settings)\n"
    "  --content DIR  the content folder (default: the shipped one)\n"
    "  --size WxH     draw every screen at this size, at most 2560 x 2560 (not for --check); a\n"
    "                 side above 1920 needs a screen as large\n"
    "  --text-size S  every screen at the player's text size S (not for --check)\n"
    "  --language L   every screen in the system language L: de, es, fr, pt_BR (not for\n"
    "                 --check)\n"
    "  --against FILE compare the one screen with FILE, a picture of it from elsewhere (the\n"
    "                 browser build's page); exit 1 when they differ\n";

constexpr int kLargest = screens::kLargestSide;

struct Options {
  std::filesystem::path out;
  std::filesystem::path check;
  std::filesystem::path against;
  std::filesystem::path content;
  std::vector<std::string> only;
  std::optional<screens::Drawn> size;  // every screen at this size, not its own
  std::optional<int> textSize;
  std::optional<std::string> locale;
};

bool ParseSize(const std::string& value, int& width, int& height) {
  int w = 0;
  int h = 0;
  char x = 0;
  std::istringstream in(value);
  if (!(in >> w >> x >> h) || x != 'x' || !in.eof()) return false;
  if (w < 1 || h < 1 || w > screens::kLargestDrawnSide || h > screens::kLargestDrawnSide) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

std::optional<int> ParseTextSize(const std::string& value) {
  static constexpr const char* kNames[] = {"normal", "large", "larger"};
  for (int i = 0; i < 3; ++i) {
    if (value == kNames[i]) return i;
  }
  return std::nullopt;
}

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--out") {
      options.out = value;
    } else if (arg == "--check") {
      options.check = value;
    } else if (arg == "--against") {
      options.against = value;
    } else if (arg == "--content") {
      options.content = value;
    } else if (arg == "--size") {
      screens::Drawn size;
      if (!ParseSize(value, size.width, size.height)) return false;
      options.size = size;
    } else if (arg == "--text-size") {
      options.textSize = ParseTextSize(value);
      if (!options.textSize) return false;
    } else if (arg == "--language") {
      options.locale = value;
    } else if (arg == "--only") {
      options.only.push_back(value);
    } else {
      return false;
    }
  }
  const bool asStored = !options.size && !options.textSize && !options.locale;
  if (!options.check.empty() && !asStored) return false;  // the stored pictures are of neither
  if (!options.against.empty()) return options.check.empty() && options.only.size() == 1;
  return !options.out.empty() || !options.check.empty();
}

bool Write(const std::filesystem::path& file, const engine::Pixels& pixels) {
  std::string error;
  if (engine::WritePng(file, pixels, error)) return true;
  std::fprintf(stderr, "tiletable-screens: %s\n", error.c_str());
  return false;
}

// Compares the screen with the picture in `file`, says how alike they are and, when they differ
// and `out` is given, writes the new picture and the difference there. True when alike.
bool Compare(const std::string& name, const screens::Screen& screen,
             const std::filesystem::path& file, const std::filesystem::path& out) {
  engine::Pixels stored;
  std::string error;
  const bool read = engine::ReadPng(file, stored, error);
  const screens::Comparison result = screens::Compare(stored, screen.pixels);
  const bool same = read && result.Passes({});
  std::printf("%s: at %.2f s of game time, %s: %s\n", name.c_str(), screen.gameTime,
              read ? result.Describe().c_str() : error.c_str(), same ? "alike" : "DIFFERS");
  if (same || out.empty()) return same;
  Write(out / (name + ".png"), screen.pixels);
  Write(out / (name + "_difference.png"), screens::DifferencePicture(stored, screen.pixels));
  std::printf("  the new picture and the difference are in %s\n", out.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (options.content.empty()) options.content = DefaultContentFolder();
  if (!options.out.empty()) std::filesystem::create_directories(options.out);
  std::string error;
  const int windowWidth = std::max(kLargest, options.size ? options.size->width : 0);
  const int windowHeight = std::max(kLargest, options.size ? options.size->height : 0);
  app::GlWindow::Options wanted{windowWidth, windowHeight, "Tiletable screens"};
  auto window = app::GlWindow::Open(wanted, error);
  if (!window) {
    std::fprintf(stderr, "tiletable-screens: %s\n", error.c_str());
    return 2;
  }
  int width = 0;
  int height = 0;
  window->DrawableSize(width, height);
  if (width < windowWidth || height < windowHeight) {
    std::fprintf(stderr,
                 "tiletable-screens: the window is %d x %d, smaller than %d x %d: run it on a "
                 "larger screen (xvfb-run -s \"-screen 0 2000x2000x24\")\n",
                 width, height, windowWidth, windowHeight);
    return 2;
  }
  auto renderer = engine::Renderer::Create(&app::GlWindow::GetProcAddress, window->isEs(), error);
  if (!renderer) {
    std::fprintf(stderr, "tiletable-screens: %s\n", error.c_str());
    return 2;
  }
  const std::vector<std::string>& names =
      options.only.empty() ? screens::ScreenNames() : options.only;
  int differing = 0;
  try {
    for (const std::string& name : names) {
      screens::Drawn drawn = options.size.value_or(screens::StoredDrawing(name));
      if (options.textSize) drawn.textSize = options.textSize;
      if (options.locale) drawn.locale = options.locale;
      const screens::Screen screen = screens::MakeScreen(name, *renderer, options.content, drawn);
      const std::string file = name + ".png";
      if (!options.against.empty()) {
        if (!Compare(name, screen, options.against, options.out)) ++differing;
      } else if (!options.check.empty()) {
        if (!Compare(name, screen, options.check / file, options.out)) ++differing;
      } else {
        if (!Write(options.out / file, screen.pixels)) return 1;
        std::printf("%s: at %.2f s of game time, written to %s\n", name.c_str(), screen.gameTime,
                    (options.out / file).c_str());
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tiletable-screens: %s\n", e.what());
    return 1;
  }
  app::KeepLoadedLibraries();
  renderer.reset();  // its GL objects go while the context is current
  window.reset();
  if (differing && !options.against.empty()) return 1;
  if (differing) {
    std::printf(
        "%d of %zu screens differ from the stored ones; if the change is meant, run "
        "tools/screens.sh to store the new ones\n",
        differing, names.size());
    return 1;
  }
  return 0;
}
