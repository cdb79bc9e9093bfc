// A match from launch: setting one up to the deal, and playing it to game over with the bot on
// the user's side. Set-up and play are timed apart, since a fresh content load and scene build
// would otherwise make up most of a short match's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/levels/content_store.h"
#include "tests/support/alloc_counter.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

constexpr int kFrameLimit = 60 * 60 * 20;  // twenty minutes of game time: a match that long hangs

// Reading and checking the content folder alone: the first part of every set-up. Content loads
// once an engine, so each load gets a fresh engine, made and torn down outside the timed region.
void BM_ContentLoad(benchmark::State& state) {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<ContentStore> content;
  for (auto _ : state) {
    state.PauseTiming();
    engine.reset();  // one engine at a time
    content.reset();
    engine = std::make_unique<engine::Engine>();
    state.ResumeTiming();
    std::vector<std::string> errors;
    content = ContentStore::Load(TILETABLE_CONTENT_DIR, errors);
    if (!content) {
      const std::string why = errors.empty() ? "no message" : errors.front();
      state.SkipWithError(("the content is refused: " + why).c_str());
      break;
    }
  }
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMillisecond);

// Launch to a dealt match: content load, first scene, level scene built, gender chosen and the
// boards dealt. The teardown of each game is not timed.
void BM_MatchSetUp(benchmark::State& state) {
  const auto level = static_cast<std::int32_t>(state.range(0));
  std::uint64_t seed = 1;
  std::unique_ptr<HeadlessGame> game;
  for (auto _ : state) {
    state.PauseTiming();
    game.reset();  // one engine at a time
    state.ResumeTiming();
    game = std::make_unique<HeadlessGame>(level, PlayerGender::Male, seed++);
  }
}
BENCHMARK(BM_MatchSetUp)->Arg(1)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond);

// Every frame of a match played from the deal to game over, the bot clicking for the user; one
// iteration is one whole match, and its set-up and teardown are not timed. Reports the time and
// the game's heap allocations per played frame, over whole matches only; the bot's own choosing
// is timed with the frame but its allocations are kept out, as no player's device makes them.
void BM_PlayedMatch(benchmark::State& state) {
  const auto level = static_cast<std::int32_t>(state.range(0));
  std::uint64_t seed = 1;
  std::int64_t frames = 0;
  std::uint64_t allocations = 0;
  std::uint64_t botAllocations = 0;
  std::unique_ptr<HeadlessGame> game;
  for (auto _ : state) {
    state.PauseTiming();
    game.reset();  // one engine at a time
    game = std::make_unique<HeadlessGame>(level, PlayerGender::Male, seed++);
    MatchBot bot;
    state.ResumeTiming();
    const std::uint64_t before = support::AllocationCount();
    int frame = 0;
    for (; frame < kFrameLimit && !game->over(); ++frame) {
      const std::uint64_t beforeBot = support::AllocationCount();
      bot.Act();
      botAllocations += support::AllocationCount() - beforeBot;
      game->Tick();
    }
    allocations += support::AllocationCount() - before;
    frames += frame;
    if (!game->over()) {
      state.SkipWithError("a match did not reach game over");
      break;
    }
  }
  const auto playedFrames = static_cast<double>(frames);
  state.counters["per_frame"] =
      benchmark::Counter(playedFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frames_per_match"] =
      benchmark::Counter(playedFrames, benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_frame"] = benchmark::Counter(
      frames > 0 ? static_cast<double>(allocations - botAllocations) / playedFrames : 0.0);
}
BENCHMARK(BM_PlayedMatch)->Arg(1)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond);

// Whole matches as the simulator plays them one after another: the content loaded and the
// scenes registered once for the run, then each match from launch (first scene, gender chosen,
// the deal) to game over, every frame at 1/60 s. One iteration is one whole match, its set-up
// and teardown included; set-up and play are also reported apart, per match.
void BM_WholeMatch(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto level = static_cast<std::int32_t>(state.range(0));
  HeadlessSession session(TILETABLE_CONTENT_DIR);
  std::uint64_t seed = 1;
  std::int64_t frames = 0;
  double setUp = 0.0, play = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    HeadlessGame game(session.content(), level, PlayerGender::Male, seed++);
    const Clock::time_point dealt = Clock::now();
    MatchBot bot;
    int frame = 0;
    for (; frame < kFrameLimit && !game.over(); ++frame) {
      bot.Act();
      game.Tick();
    }
    const Clock::time_point over = Clock::now();
    setUp += std::chrono::duration<double, std::milli>(dealt - start).count();
    play += std::chrono::duration<double, std::milli>(over - dealt).count();
    frames += frame;
    if (!game.over()) {
      state.SkipWithError("a match did not reach game over");
      break;
    }
  }
  const auto matches = static_cast<double>(state.iterations());
  state.counters["matches_per_s"] = benchmark::Counter(matches, benchmark::Counter::kIsRate);
  state.counters["setup_ms"] = setUp / matches;
  state.counters["play_ms"] = play / matches;
  state.counters["frames_per_match"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeMatch)->Arg(1)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
