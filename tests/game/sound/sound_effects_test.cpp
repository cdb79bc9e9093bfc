#include "game/sound/sound_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/core/prefs.h"
#include "game/board/board.h"
#include "game/board/tile.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/support/recording_audio.h"
#include "tools/sim/headless_game.h"
#include "tools/sim/match_bot.h"

namespace {

constexpr SoundEffect kAll[] = {
    SoundEffect::Slide, SoundEffect::PushOut, SoundEffect::Flip, SoundEffect::ColumnComplete,
    SoundEffect::Claim, SoundEffect::Win,     SoundEffect::Loss, SoundEffect::ButtonTap};
static_assert(std::size(kAll) == kSoundEffectCount);

// Heard numerically: each clip sounds, is short and modest, and starts and ends in silence
// with no offset that would thump the speaker.
TEST(SoundEffects, EveryClipIsShortModestAndCleanAtBothEnds) {
  std::set<std::string> names;
  for (SoundEffect effect : kAll) {
    const engine::SoundClip& clip = SoundEffectClip(effect);
    SCOPED_TRACE(clip.name);
    names.insert(clip.name);
    ASSERT_FALSE(clip.samples.empty());
    float peak = 0.0f;
    double sum = 0.0;
    for (float s : clip.samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
      sum += static_cast<double>(s);
    }
    EXPECT_GT(peak, 0.1f) << "silent";
    EXPECT_LE(peak, 0.5f) << "leaves room for others at once";
    EXPECT_LT(clip.seconds(), 1.5);
    EXPECT_LT(std::fabs(sum / static_cast<double>(clip.samples.size())),
              0.002 * static_cast<double>(peak))
        << "offset";
    EXPECT_LT(std::fabs(clip.samples.front()), 1e-4f);
    EXPECT_LT(std::fabs(clip.samples.back()), 1e-4f);
  }
  EXPECT_EQ(names.size(), kSoundEffectCount) << "each effect its own clip";
}

struct Heard {
  support::RecordingAudio audio;
  bool won = false;
  std::size_t userItems = 0;
  std::size_t allItems = 0;
  int faceUp = 0;
};

// One whole match from launch, the user's side played by the bot through the real interface,
// every sound asked for written down.
void PlayMatch(HeadlessSession& session, std::uint64_t seed, Heard& heard) {
  session.engine().SetAudioDevice(&heard.audio);
  HeadlessGame game(session.content(), 3, PlayerGender::Female, seed);
  GameManager::Instance->OnLevelComplete.AddListener([&heard](bool win) { heard.won = win; });
  MatchBot bot;
  for (int frame = 0; frame < 60 * 600 && !game.over(); ++frame) {
    bot.Act();
    game.Tick();
  }
  for (int frame = 0; frame < 120; ++frame) game.Tick();  // the last insertion winds down
  session.engine().SetAudioDevice(nullptr);
  ASSERT_TRUE(game.over());
  const BoardManager& match = *BoardManager::Instance;
  heard.userItems = match.PlayerBoard()->collectedTiles.size();
  heard.allItems = heard.userItems + match.EnemyBoard()->collectedTiles.size();
  for (const auto& object : match.tiles) {
    const Tile* tile = object ? object->GetComponent<Tile>() : nullptr;
    if (tile && !tile->IsEmpty() && !tile->UpsideDown()) ++heard.faceUp;
  }
}

int Count(const Heard& heard, SoundEffect effect) {
  return heard.audio.count(SoundEffectClip(effect).name);
}

// Every moment of a match asks for its sound, as often as it happens: each insertion slides a
// tile in and pushes one out, in that order; each tile turned face up swishes; each completed
// column chimes; each item the user claims sparkles; the end is a fanfare or a falling phrase,
// after every chime; every tap on a button clicks.
TEST(SoundEffects, EachMomentOfAMatchAsksForItsSound) {
  HeadlessSession session;
  bool sawWin = false, sawLoss = false;
  // Level 3 is won five matches in six: the first loss comes with seed 19.
  for (std::uint64_t seed = 1; seed <= 24 && !(sawWin && sawLoss); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Heard heard;
    PlayMatch(session, seed, heard);
    (heard.won ? sawWin : sawLoss) = true;
    const auto& played = heard.audio.played;
    const std::string slide = SoundEffectClip(SoundEffect::Slide).name;
    const std::string pushOut = SoundEffectClip(SoundEffect::PushOut).name;
    int insertions = 0;
    bool sliding = false;
    for (const auto& request : played) {
      if (request.name == slide) {
        EXPECT_FALSE(sliding) << "a slide without its push-out";
        sliding = true;
        ++insertions;
      } else if (request.name == pushOut) {
        EXPECT_TRUE(sliding) << "a push-out without its slide";
        sliding = false;
      }
    }
    EXPECT_FALSE(sliding);
    EXPECT_GT(insertions, 4);
    EXPECT_EQ(Count(heard, SoundEffect::PushOut), insertions);
    EXPECT_EQ(Count(heard, SoundEffect::Flip), heard.faceUp);
    EXPECT_EQ(Count(heard, SoundEffect::ColumnComplete), static_cast<int>(heard.allItems));
    EXPECT_EQ(Count(heard, SoundEffect::Claim), static_cast<int>(heard.userItems));
    EXPECT_EQ(Count(heard, SoundEffect::Win), heard.won ? 1 : 0);
    EXPECT_EQ(Count(heard, SoundEffect::Loss), heard.won ? 0 : 1);
    // The selection tap, and at least one tap per claim.
    EXPECT_GE(Count(heard, SoundEffect::ButtonTap), 1 + static_cast<int>(heard.userItems));
    const std::string end = SoundEffectClip(heard.won ? SoundEffect::Win : SoundEffect::Loss).name;
    const std::string chime = SoundEffectClip(SoundEffect::ColumnComplete).name;
    auto last = [&played](const std::string& name) {
      for (std::size_t i = played.size(); i-- > 0;) {
        if (played[i].name == name) return i;
      }
      return played.size();
    };
    EXPECT_GT(last(end), last(chime));
    for (const auto& request : played) EXPECT_EQ(request.volume, 1.0f);
  }
  EXPECT_TRUE(sawWin);
  EXPECT_TRUE(sawLoss);
}

TEST(SoundEffects, WithSoundOffAMatchAsksForNone) {
  HeadlessSession session;
  engine::Prefs::SetInt(UIManager::kSoundKey, 0);
  Heard heard;
  PlayMatch(session, 1, heard);
  EXPECT_GT(heard.faceUp, 0) << "the match was played";
  EXPECT_TRUE(heard.audio.played.empty()) << heard.audio.played.front().name;
}

// A match alone, with no interface (as the match tests build it), sounds as the setting's
// default has it: on.
TEST(SoundEffects, WithoutAnInterfaceSoundsAreOn) {
  engine::Engine engine;
  support::RecordingAudio audio;
  engine.SetAudioDevice(&audio);
  PlaySoundEffect(SoundEffect::Slide);
  engine.SetAudioDevice(nullptr);
  EXPECT_EQ(audio.count("slide"), 1);
}

}  // namespace
