#include "app/app_options.h"

#include <charconv>

const char* const kAppUsage =
    "usage: tiletable --headless --frames N [--data-dir DIR] [--content DIR] [--editor]\n"
    "       tiletable --help | --version\n"
    "  --headless      run without a window (the only mode of this build)\n"
    "  --frames N      run N frames of 1/60 s, then quit\n"
    "  --data-dir DIR  keep saved progress and the event log in DIR instead of the per-user\n"
    "                  folder\n"
    "  --content DIR   read the levels, items and characters from DIR instead of the content\n"
    "                  folder beside the app or where it is installed\n"
    "  --editor        a development run (has effect only in a development build)\n"
    "  --help          print this and quit\n"
    "  --version       print the version and quit\n";

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args,
                                          std::string& error) {
  AppOptions options;
  for (const std::string& arg : args) {
    options.help = options.help || arg == "--help";
    options.version = options.version || arg == "--version";
  }
  if (options.help || options.version) return options;
  bool framesGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--editor") {
      options.editor = true;
    } else if (arg == "--frames" && hasValue) {
      const std::string& value = args[++i];
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.frames);
      if (ec != std::errc{} || end != value.data() + value.size() || options.frames < 0) {
        error = "--frames takes a whole number of frames, not '" + value + "'";
        return std::nullopt;
      }
      framesGiven = true;
    } else if (arg == "--data-dir" && hasValue) {
      options.dataDir = args[++i];
    } else if (arg == "--content" && hasValue) {
      options.contentDir = args[++i];
    } else {
      error = "unknown or incomplete option '" + arg + "'";
      return std::nullopt;
    }
  }
  if (!options.headless) {
    error = "this build has no window yet: run it with --headless";
    return std::nullopt;
  }
  if (!framesGiven) {
    error = "--headless needs --frames N";
    return std::nullopt;
  }
  return options;
}
