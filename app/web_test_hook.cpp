// The browser build's answers to its page tests (tests/web): where a player would tap next and
// what is saved, so a test taps the canvas as a finger does. Each answer is JSON text, with
// points in the canvas's CSS pixels from its top left.
#include "app/web_test_hook.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/startup_report.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/ui/button.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/ui/ui_manager.h"
#include "tools/sim/button_press.h"
#include "tools/sim/match_bot.h"

namespace {

long g_frames = 0;
bool g_resting = false;
std::string g_answer;  // the text handed to the page, kept until its next call

// A point of the engine's screen (drawable pixels, y up) in the canvas's CSS pixels (y down).
std::string CssPoint(std::optional<engine::Vector2> at) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!at || !window) return "null";
  int w = 0;
  int h = 0;
  int pw = 0;
  int ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  if (pw <= 0 || ph <= 0) return "null";
  const double x = static_cast<double>(at->x) * w / pw;
  const double y = (ph - static_cast<double>(at->y)) * h / ph;
  char text[64];
  std::snprintf(text, sizeof text, "[%.1f,%.1f]", x, y);
  return text;
}

std::string ButtonPoint(engine::Ref<engine::Button> UIManager::*button) {
  const UIManager* ui = UIManager::Instance.get();
  if (!ui || !button_press::CanPress(ui->*button)) return "null";
  return CssPoint(button_press::ScreenPointOf(*(ui->*button)));
}

}  // namespace

namespace web_test_hook {

void CountFrame() {
  ++g_frames;
  g_resting = false;
}

void CountRest() {
  g_resting = true;
}

}  // namespace web_test_hook

extern "C" {

// The frames drawn, whether the loop rests since the last one, whether the choice of card takes
// a tap, whether a match is on, the saved level and coins, the buttons a test presses where
// they take a tap now (null where not) and the language spoken.
EMSCRIPTEN_KEEPALIVE const char* tiletable_test_state() {
  const bool ready = engine::Engine::exists();
  g_answer = "{\"frames\":" + std::to_string(g_frames) +
             ",\"resting\":" + (g_resting ? "true" : "false") +
             ",\"takesTaps\":" + (ready && GenderChoiceTakesTaps() ? "true" : "false");
  if (ready) {
    const BoardManager* match = BoardManager::Instance.get();
    g_answer += std::string(",\"match\":") + (match && match->enabled() ? "true" : "false");
    g_answer += ",\"level\":" + std::to_string(engine::Prefs::GetInt(LevelManager::kLevelKey, 1)) +
                ",\"coins\":" + std::to_string(engine::Prefs::GetInt(LevelManager::kCoinsKey, 0)) +
                ",\"boy\":" + ButtonPoint(&UIManager::selectBoyButton) +
                ",\"girl\":" + ButtonPoint(&UIManager::selectGirlButton) +
                ",\"claim\":" + ButtonPoint(&UIManager::claimItemButton) +
                ",\"next\":" + ButtonPoint(&UIManager::nextLevelButton);
    // The language the interface speaks, by its code.
    const UIManager* ui = UIManager::Instance.get();
    if (ui && ui->languages && ui->language < ui->languages->size()) {
      g_answer += ",\"language\":\"" + (*ui->languages)[ui->language].code + "\"";
    }
  }
  g_answer += "}";
  return g_answer.c_str();
}

// Where the bot would tap now in the match (a column, or the claim button), or null. Ask once a
// frame at most: the bot counts its asks to space its claim taps.
EMSCRIPTEN_KEEPALIVE const char* tiletable_test_next_tap() {
  static MatchBot bot;
  g_answer = engine::Engine::exists() ? CssPoint(bot.NextTap()) : "null";
  return g_answer.c_str();
}

}  // extern "C"
