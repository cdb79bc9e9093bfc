#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the command line asked the app to do.
struct AppOptions {
  // Print the usage, or the version, and do nothing else.
  bool help = false;
  bool version = false;
  bool headless = false;
  long long frames = 0;
  bool editor = false;
  std::filesystem::path dataDir;     // empty: the platform's per-user folder
  std::filesystem::path contentDir;  // empty: looked for beside the app, then where it installs
};

// The options, or nothing with `error` set to a message for the user. --help and --version win
// over everything else on the line, whatever it holds.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kAppUsage;
