// The audio callback's cost (the mixer filling one device buffer) and the clips' making.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_clip.h"
#include "game/sound/sound_effects.h"

namespace {

// A 512-frame stereo buffer (about 11 ms at 48 kHz) with `voices` sounds playing at once.
void BM_MixOneCallback(benchmark::State& state) {
  const auto voices = static_cast<int>(state.range(0));
  const engine::SoundClip clip{"long", std::vector<float>(engine::kSampleRate * 4, 0.05f)};
  engine::Mixer mixer;
  std::vector<float> out(512 * 2);
  int callbacks = 0;
  for (auto _ : state) {
    // Restarted well before they end, so the voices stay busy.
    if (callbacks++ % 200 == 0) {
      for (int v = 0; v < voices; ++v) mixer.Play(clip, 0.5f);
    }
    mixer.Mix(out.data(), 512, 2);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixOneCallback)->Arg(0)->Arg(4)->Arg(16);

// What making the game's eight clips adds to the start of the window run. They are made once
// per process, so only one iteration measures anything.
void BM_MakeTheGameSoundsAtStart(benchmark::State& state) {
  for (auto _ : state) PrepareSoundEffects();
}
BENCHMARK(BM_MakeTheGameSoundsAtStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
