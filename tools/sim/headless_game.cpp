#include "tools/sim/headless_game.h"

#include <utility>

#include "app/save_folder.h"
#include "engine/core/data_folder.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/analytics/analytics_services.h"
#include "game/analytics/event_log_clients.h"
#include "game/levels/level_manager.h"
#include "game/match/game_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/ui/ui_manager.h"
#include "tools/sim/button_press.h"

namespace {

constexpr int kLaunchFrames = 60 * 10;  // the selection button shows well within this

engine::EngineConfig ConfigFor(const std::filesystem::path& dataFolder) {
  engine::EngineConfig config;
  if (!dataFolder.empty()) config.prefsFile = dataFolder / kSaveFileName;
  return config;
}

// What must hold before anything loads: the content folder is a folder, and the data folder, if
// any, is this session's alone and takes saves. Returns the folder's lock.
engine::FolderLock Preflight(const std::filesystem::path& content,
                             const std::filesystem::path& dataFolder) {
  if (const std::string problem = ContentFolderProblem(content); !problem.empty()) {
    throw ContentRefused(content, problem);
  }
  if (dataFolder.empty()) return {};
  engine::DataFolderClaim claim = engine::ClaimDataFolder(dataFolder);
  if (claim.use != engine::DataFolderUse::Ready) throw std::runtime_error(claim.problem);
  return std::move(claim.lock);
}

}  // namespace

// The app's own event log clients, in the data folder, in use while the session lasts.
struct HeadlessSession::EventLog {
  explicit EventLog(const std::filesystem::path& file) : analytics(file), social(file) {
    AnalyticsServices::Use(analytics, social);
  }
  ~EventLog() { AnalyticsServices::Reset(); }
  EventLogAnalytics analytics;
  EventLogSocialSdk social;
};

ContentRefused::ContentRefused(const std::filesystem::path& folder,
                               std::vector<std::string> problems)
    : std::runtime_error("the content in " + folder.string() + " is refused"),
      folder_(folder),
      problems_(std::move(problems)) {}

ContentRefused::ContentRefused(const std::filesystem::path& folder,
                               const std::string& folderProblem)
    : std::runtime_error("cannot read the content in " + folder.string() + ": " + folderProblem),
      folder_(folder) {}

HeadlessSession::HeadlessSession(const std::filesystem::path& folder,
                                 const std::filesystem::path& dataFolder)
    : lock_(Preflight(folder, dataFolder)),
      log_(kLogLines),
      events_(dataFolder.empty() ? nullptr
                                 : std::make_unique<EventLog>(dataFolder / "events.jsonl")),
      engine_(ConfigFor(dataFolder)) {
  // Progress that cannot be read is kept as it is, and a tool does not play on without it.
  if (const std::string& unread = engine_.prefs().loadProblem(); !unread.empty()) {
    throw std::runtime_error(unread);
  }
  std::vector<std::string> problems;
  content_ = ContentStore::Load(folder, problems);
  if (!content_) throw ContentRefused(folder, std::move(problems));
}

HeadlessSession::~HeadlessSession() = default;

HeadlessGame::HeadlessGame(std::int32_t level, PlayerGender gender, std::uint64_t seed)
    : HeadlessGame(std::make_unique<HeadlessSession>(), level, gender, seed) {}

HeadlessGame::HeadlessGame(std::unique_ptr<HeadlessSession> own, std::int32_t level,
                           PlayerGender gender, std::uint64_t seed)
    : own_(std::move(own)),
      content_(own_->content()),
      engine_(own_->engine()),
      startTime_(engine_.clock().time) {
  Begin(level, gender, seed);
}

HeadlessGame::HeadlessGame(const ContentStore& content, std::int32_t level, PlayerGender gender,
                           std::uint64_t seed)
    : content_(content), engine_(engine::Engine::current()), startTime_(engine_.clock().time) {
  Begin(level, gender, seed);
}

engine::Ref<engine::Button> SelectionButton(PlayerGender gender) {
  const UIManager* ui = UIManager::Instance.get();
  if (!ui) return {};
  return gender == PlayerGender::Male ? ui->selectBoyButton : ui->selectGirlButton;
}

void HeadlessGame::Begin(std::int32_t level, PlayerGender gender, std::uint64_t seed) {
  if (!engine_.scenes().Find(kLevelScene)) RegisterGameScenes(content_);
  // A launch of its own: the lasting managers of an earlier match go first, as the restart key
  // has them go, so the first scene brings new ones.
  if (UIManager* ui = UIManager::Instance.get()) engine::Destroy(ui->sceneObject());
  if (LevelManager* levels = LevelManager::Instance.get()) engine::Destroy(levels->sceneObject());
  engine::Random::InitState(seed);
  engine::Prefs::SetInt(LevelManager::kLevelKey, level);
  engine_.scenes().LoadNow(kFirstScene);
  const bool shown = TickUntil(
      [gender] { return GameManager::Instance && button_press::CanPress(SelectionButton(gender)); },
      kLaunchFrames);
  if (!shown) throw std::runtime_error("the gender selection did not show");
  GameManager::Instance->OnLevelComplete.AddListener([over = over_](bool) { *over = true; });
  button_press::PressIfShown(SelectionButton(gender));
  Tick();  // the tap lands
}

template <class Done>
bool HeadlessGame::TickUntil(Done done, int frames) {
  for (int i = 0; i < frames && !done(); ++i) Tick();
  return done();
}
