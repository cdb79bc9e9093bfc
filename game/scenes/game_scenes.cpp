#include "game/scenes/game_scenes.h"

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/blur_source.h"
#include "game/analytics/sdk_manager.h"
#include "game/board/board.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/confetti.h"
#include "game/presentation/object_pooler.h"
#include "game/presentation/turn_arrow.h"
#include "game/presentation/wave_movement.h"
#include "game/scenes/game_layers.h"
#include "game/scenes/interface_canvas.h"
#include "game/scenes/templates.h"

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using namespace level_layout;

namespace {

SceneObject& Place(const char* name, Vector3 at, Transform* parent = nullptr) {
  SceneObject& o = engine::CreateObject(name, parent);
  o.transform().SetLocalPosition(at);
  return o;
}

// The managers and the interface that last the whole run.
void BuildFirstScene(const ContentStore& content, SceneOptions options) {
  engine::CreateObject("LevelManager").AddComponent<LevelManager>();
  engine::CreateObject("SdkManager").AddComponent<SdkManager>();
  if (options.interface) BuildInterfaceCanvas(content.interface());
}

void BuildTable() {
  SceneObject& table = Place("Table", {0.0f, -0.25f, 0.0f});
  table.transform().SetLocalScale({7.4f, 0.3f, 19.0f});
  auto& top = table.AddComponent<engine::MeshRenderer>();
  top.shape = engine::MeshShape::RoundedBox;
  top.color = {0.55f, 0.36f, 0.22f, 1.0f};
  top.roundness = 0.04f;
}

struct CameraPieces {
  SceneObject* opening;
  SceneObject* board;
  SceneObject* highlightPlace;
  engine::Camera* highlightCamera;
};

// The camera rig follows its target; the board view is where it goes once a gender is chosen.
CameraPieces BuildCamera() {
  SceneObject& opening = Place("OpeningView", {0.0f, 1.5f, -level_layout::kSeatDistance});
  auto& openingView = opening.AddComponent<CameraOffsetData>();
  openingView.offset = {0.0f, 3.5f, -6.5f};
  openingView.lookOffset = {0.0f, 0.5f, 0.0f};

  SceneObject& board = Place("BoardView", {0.0f, 0.0f, -0.6f});
  auto& boardView = board.AddComponent<CameraOffsetData>();
  // High over the user's seat, looking down the table: both boards fit an upright screen.
  boardView.offset = {0.0f, 17.5f, -10.5f};
  boardView.changeFov = true;
  boardView.newFov = 52.0f;

  SceneObject& rig = Place("CameraRig", opening.transform().position() + openingView.offset);
  SceneObject& lens = engine::CreateObject("MainCamera", &rig.transform());
  lens.AddComponent<engine::Camera>().fieldOfView = 60.0f;
  // The highlight camera rides with the main one and draws only the highlighted tile, over the
  // main view; the tile is shown a few units in front of it, face towards the user.
  SceneObject& highlight = engine::CreateObject("HighlightCamera", &rig.transform());
  auto& highlightCamera = highlight.AddComponent<engine::Camera>();
  highlightCamera.fieldOfView = 40.0f;
  highlightCamera.depth = 1;
  highlightCamera.clearDepthOnly = true;
  highlightCamera.cullingMask = engine::LayerMask{1} << kHighlightLayer;
  SceneObject& shown = engine::CreateObject("HighlightPlace", &rig.transform());
  // Far enough that the tile fills the gap between the caption's emoji and the item's name.
  shown.transform().SetLocalPosition({0.0f, 0.0f, 7.0f});
  shown.transform().SetLocalRotation(engine::AngleAxis(-90.0f, {1, 0, 0}));
  // What the interface's frosted backgrounds show, blurred.
  rig.AddComponent<engine::BlurSource>();
  auto& controller = rig.AddComponent<CameraController>();
  controller.target = opening;
  controller.followSpeed = 4.0f;
  controller.lookAtSpeed = 6.0f;
  rig.transform().LookAt(opening.transform().position());
  return {&opening, &board, &shown, &highlightCamera};
}

// A bright arrow that hovers over a column, pointing down at it.
SceneObject& TutorialArrowTemplate() {
  if (SceneObject* made = engine::FindTemplate("TutorialArrow")) return *made;
  SceneObject& root = engine::CreateTemplate("TutorialArrow");
  // The model is a child, lifted over the point the tutorials put the root at; it bobs about
  // that lift, so the root stays wherever a tutorial places it.
  SceneObject& shape = engine::CreateObject("shape", &root.transform());
  shape.transform().SetLocalPosition({0.0f, 1.4f, 0.0f});
  shape.transform().SetLocalRotation(engine::AngleAxis(90.0f, {1, 0, 0}));  // +z turned to -y
  shape.transform().SetLocalScale({0.5f, 0.2f, 0.9f});
  auto& look = shape.AddComponent<engine::MeshRenderer>();
  look.shape = engine::MeshShape::Arrow;
  look.color = {0.99f, 0.85f, 0.2f, 1.0f};
  auto& bob = shape.AddComponent<WaveMovement>();
  bob.offsetVector = {0.0f, 0.25f, 0.0f};
  bob.frequency = 5.0f;  // about 0.8 bobs a second: lively, never hurried
  return root;
}

void BuildGameFlow(const CameraPieces& camera) {
  GameManager& flow = engine::CreateObject("GameManager").AddComponent<GameManager>();
  flow.startCamOffsetData = camera.opening;
  flow.boardCamOffsetData = camera.board;
  flow.highlightTransform = camera.highlightPlace->transform();
  flow.highlightCamera = camera.highlightCamera;
  // The tutorials point at columns with these; made before the first frame, as a pool is.
  SceneObject& arrows = engine::CreateObject("TutorialArrows");
  auto& pooler = arrows.AddComponent<ObjectPooler>();
  pooler.pooledObject = TutorialArrowTemplate();
  pooler.poolSize = 6;
  flow.tutorialArrowPooler = pooler;
}

void BuildLevelScene(const ContentStore& content) {
  const LevelTemplates templates = MakeLevelTemplates();
  BuildTable();
  const CameraPieces camera = BuildCamera();

  SceneObject& player = Place("PlayerBoard", {0.0f, 0.0f, -kBoardDistance});
  SceneObject& enemy = Place("EnemyBoard", {0.0f, 0.0f, kBoardDistance});
  Board& playerBoard = player.AddComponent<Board>();
  Board& enemyBoard = enemy.AddComponent<Board>();

  // The boy sits on the near side and the girl across the table; choosing the girl turns the
  // whole group round.
  SceneObject& chars = Place("AnimatedChars", {0.0f, 0.0f, 0.0f});
  SceneObject& boySeat = Place("MaleSpawn", {0.0f, 0.0f, -kSeatDistance}, &chars.transform());
  SceneObject& girlSeat = Place("FemaleSpawn", {0.0f, 0.0f, kSeatDistance}, &chars.transform());
  girlSeat.transform().SetLocalRotation(engine::AngleAxis(180.0f, {0, 1, 0}));
  // Hands rest on the table edge in front of each seat.
  SceneObject& boyRest = Place("MaleIKRest", {0.5f, 1.0f, 0.5f}, &boySeat.transform());
  SceneObject& girlRest = Place("FemaleIKRest", {0.5f, 1.0f, 0.5f}, &girlSeat.transform());

  SceneObject& spawn = Place("EmptyTileSpawn", {0.0f, 6.0f, 0.0f});

  SceneObject& arrow = Place("TurnArrow", {3.2f, 0.3f, 0.0f});
  arrow.transform().SetLocalScale({0.8f, 0.3f, 1.4f});
  auto& arrowShape = arrow.AddComponent<engine::MeshRenderer>();
  arrowShape.shape = engine::MeshShape::Arrow;  // points along +z: at the computer's side
  arrowShape.color = {0.98f, 0.77f, 0.19f, 1.0f};
  // It slows to a stop, so the last turn shows who moves first.
  arrow.AddComponent<TurnArrow>().tweenType = engine::Ease::OutCubic;

  SceneObject& match = Place("BoardManager", {0.0f, 0.0f, 0.0f});
  BoardManager& manager = match.AddComponent<BoardManager>();
  manager.levelDatas = content.levels();
  manager.columnPrefab = templates.column;
  manager.playerBoard = playerBoard;
  manager.enemyBoard = enemyBoard;
  manager.maleTilePrefab = templates.maleTile;
  manager.femaleTilePrefab = templates.femaleTile;
  manager.emptyTilePrefab = templates.emptyTile;
  manager.emptyTileSpawnTransform = spawn.transform();
  manager.animatedChars = chars.transform();
  manager.maleSpawnTransform = boySeat.transform();
  manager.femaleSpawnTransform = girlSeat.transform();
  manager.maleIKRestPos = boyRest.transform();
  manager.femaleIKRestPos = girlRest.transform();
  manager.columnLayerMask = engine::LayerMask{1} << kColumnsLayer;
  BuildGameFlow(camera);
}

}  // namespace

void RegisterGameScenes(const ContentStore& content, SceneOptions options) {
  DefineGameLayers(engine::Engine::current().layers());
  RegisterParticlesTemplate(content.effects());
  engine::RegisterScene(kFirstScene, "FirstScene",
                        [&content, options] { BuildFirstScene(content, options); });
  engine::RegisterScene(kLevelScene, "Level", [&content] { BuildLevelScene(content); });
}
