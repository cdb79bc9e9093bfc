// The desktop front end: the game in its window, or headless for a number of frames (tools and
// tests).
#include <SDL.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#if defined(__unix__)
#include <unistd.h>
#endif

#include "app/app_options.h"
#include "app/gl_window.h"
#include "app/loaded_libraries.h"
#include "app/save_folder.h"
#include "app/sdl_audio.h"
#include "app/sdl_vibration.h"
#include "app/startup_report.h"
#include "app/window_run.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gl/interface_drawing.h"
#include "engine/render/renderer.h"
#include "game/analytics/analytics_services.h"
#include "game/analytics/event_log_clients.h"
#include "game/levels/content_location.h"
#include "game/levels/content_store.h"
#include "game/levels/language_content.h"
#include "game/scenes/game_scenes.h"
#include "game/sound/sound_effects.h"
#include "game/ui/card_portraits.h"

#if defined(__EMSCRIPTEN__)
#include "app/web_saves.h"
#include "app/web_vibration.h"
#include "engine/core/save_landed.h"
#endif

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
  g_stop = 1;
}

// Frames presented by the window, for --count-frames.
std::atomic<long> g_framesDrawn{0};
static_assert(std::atomic<long>::is_always_lock_free, "read in a signal handler");

// "frames N" on standard error, with nothing a signal handler may not call.
void WriteFrameCount(int) {
#if defined(__unix__)
  const int savedErrno = errno;  // the code the signal interrupted may be reading it
  char line[32] = "frames ";
  char digits[20];
  int count = 0;
  for (unsigned long n = static_cast<unsigned long>(g_framesDrawn.load()); count == 0 || n > 0;
       n /= 10) {
    digits[count++] = static_cast<char>('0' + n % 10);
  }
  int at = 7;
  while (count > 0) line[at++] = digits[--count];
  line[at++] = '\n';
  [[maybe_unused]] const auto written = write(STDERR_FILENO, line, static_cast<std::size_t>(at));
  errno = savedErrno;
#endif
}

// The per-user folder, ~/.local/share/Tiletable on Linux, or the working folder when the platform
// has none.
std::filesystem::path UserDataFolder() {
  char* folder = SDL_GetPrefPath("", "Tiletable");
  if (!folder) return std::filesystem::current_path();
  const std::filesystem::path path = std::filesystem::path(folder).parent_path();  // no end slash
  SDL_free(folder);
  return path;
}

// Earlier builds named the game twice and kept it in a Tiletable folder inside the user folder.
// What they left moves up with this run's lock held, so two starts never move it at once.
std::filesystem::path SettleUserFolder(const std::filesystem::path& folder) {
  return MoveEarlierSaveFolder(folder, folder / "Tiletable");
}

// The data folder cannot be used: one line on standard error, and in the window a box the
// player closes before the game quits; one held by another run is said in the system's language.
void TellFolderRefused(const engine::DataFolderClaim& claim, const std::filesystem::path& content,
                       const app::GlWindow* window) {
  std::fprintf(stderr, "tiletable: %s\n", claim.problem.c_str());
  if (!window) return;
  std::string shown = claim.problem + '.';  // a sentence of its own in the box
  shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
  if (claim.lock.state() == engine::FolderLock::State::InUse) {
    if (auto said = ReadLabelForLocale(content, SystemLocale(), "folderInUse")) {
      const std::string folder = claim.folder.string();
      for (std::size_t at = said->find("{folder}"); at != std::string::npos;
           at = said->find("{folder}", at + folder.size())) {
        said->replace(at, 8, folder);
      }
      shown = *said;
    }
  }
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tiletable", shown.c_str(), window->sdl()) !=
      0) {
    std::fprintf(stderr, "tiletable: cannot show it in the window: %s\n", SDL_GetError());
  }
  // The GL driver keeps some memory to the end; a leak report must still name its library.
  app::KeepLoadedLibraries();
}

// Empty when the platform cannot tell.
std::filesystem::path ProgramFolder() {
  char* folder = SDL_GetBasePath();
  if (!folder) return {};
  const std::filesystem::path path = std::filesystem::path(folder).parent_path();
  SDL_free(folder);
  return path;
}

std::optional<std::filesystem::path> ContentFolder(const AppOptions& options) {
  if (!options.contentDir.empty()) {
    const std::string problem = ContentFolderProblem(options.contentDir);
    if (problem.empty()) return options.contentDir;
    std::fprintf(stderr, "tiletable: cannot read the content in %s: %s\n",
                 options.contentDir.c_str(), problem.c_str());
    return std::nullopt;
  }
  const auto places = ContentFolderPlaces(ProgramFolder(), InstalledContentLayout());
  if (auto found = FindContentFolder(places)) return found;
  std::fprintf(stderr, "tiletable: no content folder in any of\n");
  for (const auto& place : places) std::fprintf(stderr, "  %s\n", place.c_str());
  std::fprintf(stderr, "name one with --content DIR\n");
  return std::nullopt;
}

// A run without a window: a fixed clock of 1/60 s a frame, for tools and tests.
void RunHeadless(engine::Engine& engine, long long frames) {
  long long frame = 0;
  for (; frame < frames && !g_stop && !engine.quitRequested(); ++frame) {
    engine.Tick(1.0 / 60.0);
  }
  engine::Log::Info("ran ", frame, " frames headless");
}

}  // namespace

int main(int argc, char** argv) {
  // First of all: a stop asked for while the window opens or the content loads still saves.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
#if defined(__EMSCRIPTEN__)
  // The page's copy of the data folder follows each save as it lands.
  engine::SetSaveLandedListener(&app::FlushSavesToPageStorage);
#endif
  std::string error;
  const auto options = ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    // One line, so the reason is not lost above the usage.
    std::fprintf(stderr, "tiletable: %s; see tiletable --help\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(AppHelp().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::puts(AppVersion().c_str());
    return 0;
  }
  StartupReport report;
#if defined(SIGUSR1)
  if (options->countFrames) std::signal(SIGUSR1, WriteFrameCount);
#endif
  // The window first: without a display the run ends at once, before any progress is touched.
  std::unique_ptr<app::GlWindow> window;
  if (!options->headless) {
    app::GlWindow::Options wanted;
    wanted.title = "Tiletable";
    if (options->size) {
      wanted.width = options->size->width;
      wanted.height = options->size->height;
    }
    window = app::GlWindow::Open(wanted, error);
    if (!window) {
      std::fprintf(stderr, "tiletable: %s; to play without a window, run tiletable --headless\n",
                   error.c_str());
      return 2;
    }
    report.Mark("window");
  }
  const auto contentDir = ContentFolder(*options);
  if (!contentDir) return 1;

  // One player per data folder: the lock is held from here to the end, before any of its files
  // is read or written. A --data-dir may not exist yet.
  const bool userFolder = options->dataDir.empty();
  const engine::DataFolderClaim claim =
      engine::ClaimDataFolder(userFolder ? UserDataFolder() : options->dataDir,
                              userFolder ? SettleUserFolder : engine::SettleFolder{});
  if (claim.use == engine::DataFolderUse::Refused) {
    TellFolderRefused(claim, *contentDir, window.get());
    return 1;
  }
  const std::filesystem::path& folder = claim.folder;
  const bool canSave = claim.use == engine::DataFolderUse::Ready;
  if (!canSave && !window) {
    std::fprintf(stderr, "tiletable: %s\n", claim.problem.c_str());
    return 1;
  }
  engine::EngineConfig config;
  config.prefsFile = folder / kSaveFileName;
  config.randomSeed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  config.editor = options->editor;
  if (options->size) {
    config.screenWidth = options->size->width;
    config.screenHeight = options->size->height;
  }

  try {
    // Declared first so it goes last: the scenes point into the content until the engine is gone.
    std::unique_ptr<ContentStore> content;
    // The game's own analytics and social clients: one JSON line per event in the data folder.
    EventLogAnalytics analytics(folder / "events.jsonl");
    EventLogSocialSdk social(folder / "events.jsonl");
    AnalyticsServices::Use(analytics, social);
    engine::Engine engine(config);
    report.Mark("engine");
    // Progress that cannot be read is kept as it is: without a window the run stops before any
    // play; the window plays on and tells the player.
    if (const std::string& unread = engine.prefs().loadProblem(); !unread.empty()) {
      if (!window) {
        std::fprintf(stderr, "tiletable: %s\n", unread.c_str());
        return 1;
      }
      engine::Log::Error(unread);
    }
    // The window plays on and tells the player; the check's words are the first problem.
    if (!canSave) engine.prefs().SetSaveProblem(claim.problem);
    std::vector<std::string> problems;
    engine::Log::Info("content from ", contentDir->string());
    content = ContentStore::Load(*contentDir, problems);
    if (!content) {
      std::fprintf(stderr, "tiletable: the content in %s is refused:\n", contentDir->c_str());
      for (const std::string& line : problems) std::fprintf(stderr, "  %s\n", line.c_str());
      return 1;
    }
    report.Mark("content");
    std::unique_ptr<engine::Renderer> renderer;
    // Declared after the renderer, so it goes first and takes its pass and pictures back.
    std::unique_ptr<engine::InterfaceDrawing> interface;
    if (window) {
      renderer = engine::Renderer::Create(&app::GlWindow::GetProcAddress, window->isEs(), error);
      if (!renderer) {
        std::fprintf(stderr, "tiletable: cannot draw with %s: %s\n", window->contextKind().c_str(),
                     error.c_str());
        return 1;
      }
      report.Mark("renderer");
      interface = engine::InterfaceDrawing::Create(*renderer, *contentDir, error);
      if (!interface) {
        std::fprintf(stderr, "tiletable: cannot draw the interface: %s\n", error.c_str());
        return 1;
      }
      report.Mark("interface");
      engine::Log::Info("drawing with ", window->contextKind());
    }
    RegisterGameScenes(*content, {.locale = SystemLocale()});
    engine.scenes().LoadNow(kFirstScene);
    report.Mark("scene");
    int status = 0;
    if (window) {
      // A phone's motor or a controller's rumble, where there is one.
#if defined(__EMSCRIPTEN__)
      WebVibration vibration;
#else
      SdlVibration vibration;
#endif
      engine.SetVibrationDevice(&vibration);
      // The game's sounds where the system has an output, opened after the first frame (below)
      // and made before the first is asked for: nothing sounds but at a tap, and only a tap made
      // before the window showed anything could come sooner.
      SdlAudio audio;
      bool first = true;
      const double startTime = engine.clock().time;
      const auto presented = [&] {
        g_framesDrawn.fetch_add(1);
        const bool wasFirst = first;
        first = false;
        if (wasFirst && options->startupReport) report.MarkFirstFrame();
        if (wasFirst) {
          // The selection cards show the characters as the table does (without a renderer, a
          // headless run, they keep their icons). Drawn after the first frame, which then waits
          // for none of it: the cards come in some frames later.
          engine::Log::Info(ShowCharacterPortraits(*content, *renderer),
                            " character portraits drawn");
          report.Mark("portraits");
          if (audio.open()) {
            PrepareSoundEffects();
            engine.SetAudioDevice(&audio);
          }
          report.Mark("audio");
        }
        if (!options->startupReport) return false;
        if (!GenderChoiceTakesTaps()) return false;
        report.Mark("until taps");
        report.Print(stdout, g_framesDrawn.load(), engine.clock().time - startTime);
        return true;
      };
      status = RunWindow(engine, *options, *window, *renderer, g_stop, presented);
      if (options->countFrames) WriteFrameCount(0);
      engine.SetAudioDevice(nullptr);
      engine.SetVibrationDevice(nullptr);
      // The GL driver keeps some memory to the end; a leak report must still name its library.
      app::KeepLoadedLibraries();
    } else {
      RunHeadless(engine, options->frames);
    }
    engine.NotifyQuit();
    AnalyticsServices::Reset();
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tiletable: %s\n", e.what());
    return 1;
  }
}
