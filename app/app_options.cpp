#include "app/app_options.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/core/charconv_compat.h"

const char* const kAppUsage =
    "usage: tiletable [--size WxH] [--screenshot FILE [--at SECONDS]] [--quit-after SECONDS]\n"
    "                 [--data-dir DIR] [--content DIR] [--editor] [--startup-report]\n"
    "                 [--count-frames]\n"
    "       tiletable --headless --frames N [--size WxH] [--data-dir DIR] [--content DIR]\n"
    "                 [--editor]\n"
    "       tiletable --help | --version\n"
    "  without --headless the game runs in its window\n"
    "  --size WxH           the window's size in points (the headless screen's in pixels),\n"
    "                       each side from 1 to 16384, e.g. 360x640\n"
    "  --screenshot FILE    write the frame drawn at --at seconds of game time as PNG, then\n"
    "                       quit unless --quit-after says when\n"
    "  --at SECONDS         when to take the screenshot (0, the default: the first frame)\n"
    "  --quit-after SECONDS quit after this much game time\n"
    "  --startup-report     at the first frame the gender choice takes taps, print the\n"
    "                       time since the start, the peak memory and the phases of\n"
    "                       start-up, then quit\n"
    "  --count-frames       write the number of frames drawn to standard error on SIGUSR1\n"
    "                       and at the end\n"
    "  --headless           run without a window, on a fixed clock of 1/60 s a frame\n"
    "  --frames N           the frames a headless run lasts\n"
    "  --data-dir DIR       keep saved progress and the event log in DIR instead of the\n"
    "                       per-user folder\n"
    "  --content DIR        read the levels, items and characters from DIR instead of the\n"
    "                       content folder beside the app or where it is installed\n"
    "  --editor             a development run (has effect only in a development build)\n"
    "  --help               print this and quit\n"
    "  --version            print the version and quit\n";

namespace {

template <class T>
bool ParseWhole(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

bool ParseSeconds(const std::string& text, double& seconds) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(seconds) &&
         seconds >= 0.0;
}

bool ParseSide(std::string_view text, int& side) {
  return ParseWhole(text, side) && side >= 1 && side <= kLargestScreenSide;
}

bool ParseSize(const std::string& text, ScreenSize& size) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string_view all(text);
  return ParseSide(all.substr(0, x), size.width) && ParseSide(all.substr(x + 1), size.height);
}

// The parts one after the other; built by appending, which the optimiser reads without alarm.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

// What the options say together, once each has been read.
bool CheckCombination(const AppOptions& options, bool framesGiven, bool atGiven,
                      std::string& error) {
  if (options.headless) {
    if (!framesGiven) {
      error = "--headless needs --frames N";
    } else if (!options.screenshot.empty()) {
      error = "--screenshot needs the window: --headless draws nothing";
    } else if (options.quitAfter) {
      error = "--quit-after is for the window: a --headless run ends after --frames N";
    } else if (options.startupReport || options.countFrames) {
      error = Joined({options.startupReport ? "--startup-report" : "--count-frames",
                      " is for the window: a --headless run draws nothing"});
    }
    return error.empty();
  }
  if (framesGiven) {
    error = "--frames is for --headless: a window run ends with --quit-after SECONDS";
  } else if (atGiven && options.screenshot.empty()) {
    error = "--at needs --screenshot FILE";
  } else if (!options.screenshot.empty() && options.quitAfter &&
             *options.quitAfter < options.screenshotAt) {
    error = "--quit-after ends the run before --at takes the screenshot";
  }
  return error.empty();
}

}  // namespace

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args,
                                          std::string& error) {
  AppOptions options;
  for (const std::string& arg : args) {
    options.help = options.help || arg == "--help";
    options.version = options.version || arg == "--version";
  }
  if (options.help || options.version) return options;
  bool framesGiven = false;
  bool atGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--editor") {
      options.editor = true;
    } else if (arg == "--startup-report") {
      options.startupReport = true;
    } else if (arg == "--count-frames") {
      options.countFrames = true;
    } else if (arg == "--frames" && hasValue) {
      const std::string& value = args[++i];
      if (!ParseWhole(value, options.frames) || options.frames < 0) {
        error = Joined({"--frames takes a whole number of frames, not '", value, "'"});
        return std::nullopt;
      }
      framesGiven = true;
    } else if ((arg == "--data-dir" || arg == "--content") && hasValue) {
      const std::string& value = args[++i];
      // An empty name would fall back to the default folder without a word.
      if (value.empty()) {
        error = Joined({arg, " takes a folder, not an empty name"});
        return std::nullopt;
      }
      (arg == "--data-dir" ? options.dataDir : options.contentDir) = value;
    } else if (arg == "--size" && hasValue) {
      const std::string& value = args[++i];
      ScreenSize size;
      if (!ParseSize(value, size)) {
        error = Joined({"--size takes WIDTHxHEIGHT, each a whole number from 1 to ",
                        std::to_string(kLargestScreenSide), ", not '", value, "'"});
        return std::nullopt;
      }
      options.size = size;
    } else if (arg == "--screenshot" && hasValue) {
      const std::string& value = args[++i];
      if (value.empty()) {
        error = "--screenshot takes the name of the file to write";
        return std::nullopt;
      }
      if (!options.screenshot.empty()) {
        error = "--screenshot is given twice: a run writes one picture";
        return std::nullopt;
      }
      options.screenshot = value;
    } else if ((arg == "--at" || arg == "--quit-after") && hasValue) {
      const std::string& value = args[++i];
      double seconds = 0.0;
      if (!ParseSeconds(value, seconds)) {
        error = Joined({arg, " takes seconds of game time, a number from 0, not '", value, "'"});
        return std::nullopt;
      }
      if (arg == "--at") {
        options.screenshotAt = seconds;
        atGiven = true;
      } else {
        options.quitAfter = seconds;
      }
    } else {
      error = Joined({"unknown or incomplete option '", arg, "'"});
      return std::nullopt;
    }
  }
  if (!CheckCombination(options, framesGiven, atGiven, error)) return std::nullopt;
  return options;
}
