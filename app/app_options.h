#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Width and height in whole pixels (window points for a window).
struct ScreenSize {
  int width = 0;
  int height = 0;
};

inline constexpr int kLargestScreenSide = 16384;

// What the command line asked the app to do.
struct AppOptions {
  // Print the help page (AppHelp), or the version (AppVersion), and do nothing else.
  bool help = false;
  bool version = false;
  // Without a window, for a fixed number of frames; otherwise the game runs in its window.
  bool headless = false;
  long long frames = 0;
  bool editor = false;
  std::filesystem::path dataDir;     // empty: the platform's per-user folder
  std::filesystem::path contentDir;  // empty: looked for beside the app, then where it installs
  // The window's size, or the headless screen's; none: the app's default.
  std::optional<ScreenSize> size;
  // Write the first frame drawn at or after `screenshotAt` seconds of game time as PNG.
  std::filesystem::path screenshot;  // empty: none
  double screenshotAt = 0.0;
  // End the run after this much game time. Without it a screenshot run ends with its picture.
  std::optional<double> quitAfter;
  // Print what start-up took (bench/startup/run.sh reads it) at the first frame the player can
  // use, then quit.
  bool startupReport = false;
  // Write the number of frames drawn to standard error on SIGUSR1 and at the end.
  bool countFrames = false;
};

// The options, or nothing with `error` set to a message for the user, in one line that names the
// option. --help and --version win over everything else on the line, whatever it holds.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);

// What `tiletable --help` prints: every option with what it does.
std::string AppHelp();
// What `tiletable --version` prints: the name and the project's version, one line.
std::string AppVersion();
