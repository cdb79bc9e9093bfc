#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/folder_lock.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/board/player_gender.h"
#include "game/levels/content_location.h"
#include "game/levels/content_store.h"

namespace engine {
class Button;
}

// A content folder the loader refused. problems() are the loader's own lines, each naming the
// file, the record and the field; a folder that is not there is refused as a whole, with no
// lines and what() saying why ("cannot read the content in X: no such folder").
class ContentRefused : public std::runtime_error {
 public:
  ContentRefused(const std::filesystem::path& folder, std::vector<std::string> problems);
  ContentRefused(const std::filesystem::path& folder, const std::string& folderProblem);
  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> problems_;
};

// An engine with the content loaded under it, once, for any number of matches played one after
// another on it (see HeadlessGame). Throws ContentRefused. Log lines are kept, not printed: the
// newest kLogLines or so, so that a long run's memory does not grow with it.
//
// With a data folder the session keeps its progress there as the app does (the preferences file
// and the event log); without one, everything lives for the run only. The folder is taken as the
// app takes it, before any of its files is touched: its lock is held while the session lasts, and
// a folder another process holds, or one that takes no saves, throws std::runtime_error with the
// one line to show. Stored progress that cannot be read (see PrefsStore::loadProblem) throws
// std::runtime_error too, before any play.
class HeadlessSession {
 public:
  static constexpr std::size_t kLogLines = 512;

  explicit HeadlessSession(const std::filesystem::path& folder = DefaultContentFolder(),
                           const std::filesystem::path& dataFolder = {});
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;
  ~HeadlessSession();

  const ContentStore& content() const { return *content_; }
  // For set-up before play, such as putting portraits on the selection buttons.
  ContentStore& content() { return *content_; }
  engine::Engine& engine() { return engine_; }
  const engine::LogCapture& log() const { return log_; }

 private:
  struct EventLog;

  engine::FolderLock lock_;  // first and last: nothing in the data folder is touched without it
  engine::LogCapture log_;
  std::unique_ptr<ContentStore> content_;  // outlives the engine, whose scenes point into it
  std::unique_ptr<EventLog> events_;
  engine::Engine engine_;
};

// The selection button of `gender` on the running interface; empty without one.
engine::Ref<engine::Button> SelectionButton(PlayerGender gender);

// The game from launch to a dealt match, as a player starts it: the first scene with its
// interface, the level scene of `level`, and a tap on the selection button of the user's gender
// once it shows. Each match is a launch of its own: the managers of an earlier one are gone
// first, as the restart key does. Log lines are kept, not printed.
class HeadlessGame {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // A session of its own: a new engine and the shipped content, loaded for this match alone.
  HeadlessGame(std::int32_t level, PlayerGender gender, std::uint64_t seed);
  // A match on the running engine, which `content` was loaded under (a HeadlessSession's), so
  // that many matches share one load. Each starts again from the first scene with the random
  // generator seeded with `seed`. One match at a time per engine.
  HeadlessGame(const ContentStore& content, std::int32_t level, PlayerGender gender,
               std::uint64_t seed);
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  void Tick() { engine_.Tick(kFrame); }
  // Raised by the game flow at game over.
  bool over() const { return *over_; }
  const ContentStore& content() const { return content_; }
  const engine::LogCapture& log() const { return log_; }
  // The engine's clock when this match began: game time of the match is measured from it.
  double startTime() const { return startTime_; }

 private:
  HeadlessGame(std::unique_ptr<HeadlessSession> own, std::int32_t level, PlayerGender gender,
               std::uint64_t seed);
  void Begin(std::int32_t level, PlayerGender gender, std::uint64_t seed);
  // Ticks until `done`, at most `frames` frames; false when it never came.
  template <class Done>
  bool TickUntil(Done done, int frames);

  std::unique_ptr<HeadlessSession> own_;  // only for a game that loads its own content
  engine::LogCapture log_;
  const ContentStore& content_;
  engine::Engine& engine_;
  double startTime_;
  // Shared with the game over listener, which may outlive this object on a session's engine.
  std::shared_ptr<bool> over_ = std::make_shared<bool>(false);
};
