#include "app/app_options.h"

#include <limits>
#include <string_view>

#include "app/command_line.h"

namespace {

using command_line::AddValue;
using command_line::NonEmpty;
using command_line::Number;

bool ReadSide(std::string_view text, int& side) {
  return command_line::ReadNumber(std::string(text), side, 1, kLargestScreenSide);
}

// WIDTHxHEIGHT, each side a whole number.
command_line::Reader Size(std::optional<ScreenSize>& into) {
  return [&into](const std::string& value) {
    const std::size_t x = value.find('x');
    ScreenSize size;
    const std::string_view all(value);
    if (x == std::string::npos || !ReadSide(all.substr(0, x), size.width) ||
        !ReadSide(all.substr(x + 1), size.height)) {
      return "takes WIDTHxHEIGHT, each a whole number from 1 to " +
             std::to_string(kLargestScreenSide) + ", not '" + value + "'";
    }
    into = size;
    return std::string();
  };
}

constexpr double kForever = std::numeric_limits<double>::max();

// The app's command line, each option declared once, its values read into `options`.
class AppCommandLine {
 public:
  AppCommandLine() {
    CLI::App& app = program.app();
    AddValue(app, "--size", "WxH",
             "the window's size in points (the headless screen's in pixels), each side from 1 "
             "to 16384, e.g. 360x640",
             Size(options.size));
    AddValue(app, "--data-dir", "DIR",
             "keep saved progress and the event log in DIR instead of the per-user folder",
             NonEmpty(options.dataDir, "a folder"));
    AddValue(app, "--content", "DIR",
             "read the levels, items and characters from DIR instead of the content folder "
             "beside the app or where it is installed",
             NonEmpty(options.contentDir, "a folder"));
    app.add_flag("--editor", options.editor,
                 "a development run (has effect only in a development build)");
    const std::string window = "Window run";
    screenshot = AddValue(app, "--screenshot", "FILE",
                          "write the frame drawn at --at seconds of game time as PNG, then quit "
                          "unless --quit-after says when",
                          NonEmpty(options.screenshot, "the name of the file to write"));
    screenshot->group(window);
    at = AddValue(app, "--at", "SECONDS",
                  "when to take the screenshot (0, the default: the first frame)",
                  Number(options.screenshotAt, 0.0, kForever, Seconds()));
    at->group(window);
    quit = AddValue(app, "--quit-after", "SECONDS", "quit after this much game time",
                    Number(quitAfter, 0.0, kForever, Seconds()));
    quit->group(window);
    app.add_flag("--startup-report", options.startupReport,
                 "at the first frame the gender choice takes taps, print the time since the "
                 "start, the peak memory and the phases of start-up, then quit")
        ->group(window);
    app.add_flag("--count-frames", options.countFrames,
                 "write the number of frames drawn to standard error on SIGUSR1 and at the end")
        ->group(window);
    const std::string headless = "Headless run";
    app.add_flag("--headless", options.headless,
                 "run without a window, on a fixed clock of 1/60 s a frame")
        ->group(headless);
    frames = AddValue(app, "--frames", "N", "the frames a headless run lasts",
                      Number(options.frames, 0LL, std::numeric_limits<long long>::max(),
                             "takes a whole number of frames"));
    frames->group(headless);
  }

  static std::string Seconds() { return "takes seconds of game time, a number from 0"; }

  // What the options say together, once each has been read; empty when they agree.
  std::string Disagreement() const {
    if (screenshot->count() > 1) return "--screenshot is given twice: a run writes one picture";
    if (options.headless) {
      if (frames->count() == 0) return "--headless needs --frames N";
      if (!options.screenshot.empty()) {
        return "--screenshot needs the window: --headless draws nothing";
      }
      if (options.quitAfter) {
        return "--quit-after is for the window: a --headless run ends after --frames N";
      }
      if (options.startupReport || options.countFrames) {
        return std::string(options.startupReport ? "--startup-report" : "--count-frames") +
               " is for the window: a --headless run draws nothing";
      }
      return {};
    }
    if (frames->count() > 0) {
      return "--frames is for --headless: a window run ends with --quit-after SECONDS";
    }
    if (at->count() > 0 && options.screenshot.empty()) return "--at needs --screenshot FILE";
    if (!options.screenshot.empty() && options.quitAfter &&
        *options.quitAfter < options.screenshotAt) {
      return "--quit-after ends the run before --at takes the screenshot";
    }
    return {};
  }

  command_line::Program program{
      "tiletable",
      "a two-player casual puzzle game, in its window or headless",
      {"[OPTIONS]", "--headless --frames N [OPTIONS]", "--help | --version"},
      "Without --headless the game runs in its window.",
      "Exit status: 0 done, 1 a run that could not start or failed "
      "(content that cannot load, a data folder in use or taking no "
      "saves, nothing to draw with), 2 a bad command line or no "
      "window.",
      AppVersion()};
  AppOptions options;
  double quitAfter = 0.0;
  CLI::Option* screenshot = nullptr;
  CLI::Option* at = nullptr;
  CLI::Option* quit = nullptr;
  CLI::Option* frames = nullptr;
};

}  // namespace

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args,
                                          std::string& error) {
  AppCommandLine line;
  const command_line::Reading reading = line.program.Read(args);
  using Kind = command_line::Reading::Kind;
  if (reading.kind == Kind::Refused) {
    error = reading.text;
    return std::nullopt;
  }
  if (reading.kind != Kind::Run) {
    AppOptions asked;  // nothing else on the line counts
    asked.help = reading.kind == Kind::Help;
    asked.version = reading.kind == Kind::Version;
    return asked;
  }
  if (line.quit->count() > 0) line.options.quitAfter = line.quitAfter;
  error = line.Disagreement();
  if (!error.empty()) return std::nullopt;
  return line.options;
}

std::string AppHelp() {
  return AppCommandLine().program.Help();
}

std::string AppVersion() {
  return std::string("tiletable ") + TILETABLE_VERSION;
}
