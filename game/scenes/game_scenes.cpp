#include "game/scenes/game_scenes.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/blur_source.h"
#include "game/analytics/sdk_manager.h"
#include "game/board/board.h"
#include "game/board/board_rules.h"
#include "game/levels/level_manager.h"
#include "game/match/board_manager.h"
#include "game/match/game_manager.h"
#include "game/match/keyboard_play.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/confetti.h"
#include "game/presentation/held_tile_stand.h"
#include "game/presentation/object_pooler.h"
#include "game/presentation/turn_arrow.h"
#include "game/presentation/turn_light.h"
#include "game/presentation/wave_movement.h"
#include "game/scenes/board_view.h"
#include "game/scenes/interface_canvas.h"
#include "game/scenes/scene_shading.h"
#include "game/scenes/table_layout.h"
#include "game/scenes/templates.h"
#include "game/ui/interface_style.h"
#include "game/ui/language_choice.h"
#include "game/ui/ui_manager.h"
#include "game/util/game_layers.h"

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
void BuildMenuView(const ContentStore& content);

void BuildFirstScene(const ContentStore& content, SceneOptions options) {
  engine::CreateObject("LevelManager").AddComponent<LevelManager>();
  engine::CreateObject("SdkManager").AddComponent<SdkManager>();
  if (options.interface) {
    UIManager& ui = BuildInterfaceCanvas(content.interface(), &content.languages());
    ui.UseLanguage(StartingLanguage(content.languages(), options.locale));
  }
  BuildMenuView(content);
}

engine::MeshRenderer& Part(const char* name, engine::MeshShape shape, engine::Color color,
                           Vector3 at, Vector3 size, Transform* parent = nullptr) {
  SceneObject& o = Place(name, at, parent);
  o.transform().SetLocalScale(size);
  auto& mesh = o.AddComponent<engine::MeshRenderer>();
  mesh.shape = shape;
  mesh.color = color;
  return mesh;
}

engine::SpriteRenderer& FlatSpot(const char* name, const engine::Sprite* sprite, Vector3 at,
                                 engine::Vector2 size, Transform* parent = nullptr) {
  SceneObject& o = Place(name, at, parent);
  o.transform().SetLocalRotation(engine::AngleAxis(90.0f, {1, 0, 0}));  // facing up
  auto& spot = o.AddComponent<engine::SpriteRenderer>();
  spot.sprite = sprite;
  spot.size = size;
  return spot;
}

// The tiles lie on the trays, the trays on the cloth, the cloth on the table.
constexpr float kClothThickness = 0.02f;
// Flat things lie this far over what they lie on, so the two never fight for the same depth.
constexpr float kOnTop = 0.01f;
float TrayTop() {
  return -kTileThickness * 0.5f;
}
float TableTop(const SceneLook& look) {
  return TrayTop() - look.trays.height - kClothThickness;
}

// The floor, a rug, and the wall behind the far seat with a window in the theme's colours: what
// the opening view looks at and the top of the board view shows.
void BuildRoom(const SceneLook& look, const ThemeLook& theme, const TableLayout& layout) {
  const float floor = look.room.floorHeight;
  const float wall = look.room.wallDistance;
  // The floor and the wall reach past every view; the rug lies round the table and both chairs.
  constexpr float kRoomSpan = 60.0f;
  constexpr float kWallHeight = 30.0f;
  constexpr float kWallThickness = 0.4f;
  constexpr engine::Vector2 kRugBeyond{5.0f, 4.0f};
  Part("Floor", engine::MeshShape::Quad, theme.floor, {0.0f, floor, 0.0f},
       {kRoomSpan, 1.0f, kRoomSpan});
  Part("Rug", engine::MeshShape::Quad, theme.rug, {0.0f, floor + kOnTop, 0.0f},
       {look.table.width + kRugBeyond.x, 1.0f, 2.0f * layout.seatDistance + kRugBeyond.y});
  Part("Wall", engine::MeshShape::Box, theme.wall,
       {0.0f, floor + kWallHeight * 0.5f, wall + kWallThickness * 0.5f},
       {kRoomSpan, kWallHeight, kWallThickness});
  // The window: a frame in the accent colour, the light beyond it inside the frame's border, its
  // cross bars, and the sill under it, each standing a little further out of the wall.
  constexpr float kFrameBorder = 0.4f;
  constexpr float kFrameDepth = 0.2f;
  constexpr float kBarWidth = 0.18f;
  constexpr float kPaneThickness = 0.05f;
  // How far out of the frame's middle the light, the bars and the sill's middle stand.
  constexpr float kLightOut = 0.12f;
  constexpr float kBarsOut = 0.16f;
  constexpr float kSillOut = 0.3f;
  const SceneLook::Window& pane = look.window;
  const Vector3 window{0.0f, floor + pane.centreHeight, wall - kFrameDepth * 0.5f};
  const engine::Vector2 light{pane.width - 2.0f * kFrameBorder, pane.height - 2.0f * kFrameBorder};
  Part("WindowFrame", engine::MeshShape::RoundedBox, theme.accent, window,
       {pane.width, pane.height, kFrameDepth})
      .roundness = 0.1f;
  Part("WindowLight", engine::MeshShape::Box, theme.window,
       window + Vector3{0.0f, 0.0f, -kLightOut}, {light.x, light.y, kPaneThickness});
  const Vector3 bars = window + Vector3{0.0f, 0.0f, -kBarsOut};
  Part("WindowBarAcross", engine::MeshShape::Box, theme.accent, bars,
       {light.x, kBarWidth, kPaneThickness});
  Part("WindowBarUp", engine::MeshShape::Box, theme.accent, bars,
       {kBarWidth, light.y, kPaneThickness});
  constexpr Vector3 kSill{0.6f, 0.25f, 0.6f};  // beyond the frame's width, thick, deep
  constexpr float kSillBelow = 0.15f;          // its middle under the frame's bottom edge
  Part("WindowSill", engine::MeshShape::Box, look.chairs.wood,
       window + Vector3{0.0f, -(pane.height * 0.5f + kSillBelow), -kSillOut},
       {pane.width + kSill.x, kSill.y, kSill.z});
}

// The table with a cloth runner down the middle, wood showing at its sides and ends.
void BuildTable(const SceneLook& look, const ThemeLook& theme, const TableLayout& layout) {
  const float top = TableTop(look);
  const float thickness = look.table.thickness;
  const float width = look.table.width;
  const float length = layout.tableLength;
  Part("Table", engine::MeshShape::RoundedBox, look.table.wood,
       {0.0f, top - thickness * 0.5f, 0.0f}, {width, thickness, length})
      .roundness = look.table.roundness;
  // The cloth hangs a little over the table's ends.
  Part("Cloth", engine::MeshShape::Box, theme.cloth, {0.0f, top + kClothThickness * 0.5f, 0.0f},
       {look.table.clothWidth, kClothThickness, length + 0.04f});
  // Square legs, their middles in from the top's sides and ends.
  constexpr float kLegWidth = 0.45f;
  constexpr engine::Vector2 kLegInset{0.5f, 0.9f};
  const float legHeight = top - thickness - look.room.floorHeight;
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {-1.0f, 1.0f}) {
      Part("TableLeg", engine::MeshShape::Box, look.table.wood,
           {x * (width * 0.5f - kLegInset.x), look.room.floorHeight + legHeight * 0.5f,
            z * (length * 0.5f - kLegInset.y)},
           {kLegWidth, legHeight, kLegWidth});
    }
  }
}

// A chair whose seat's top is at the seat point, its back away from the table (`facing` is the
// way to the table along z), and the soft shadow under it on the floor.
void BuildChair(const SceneLook& look, Vector3 seat, float facing) {
  const float floor = look.room.floorHeight;
  const engine::Color wood = look.chairs.wood;
  const float seatSize = look.chairs.seatSize;
  const float roundness = look.chairs.roundness;
  constexpr float kSeatThickness = 0.2f;
  // The back and the front legs are as thick as each other; the legs stand in from the seat's
  // corners, the back flush with the seat's back edge.
  constexpr float kLegWidth = 0.16f;
  constexpr float kLegInset = 0.12f;
  Part("ChairSeat", engine::MeshShape::RoundedBox, wood,
       seat + Vector3{0.0f, -kSeatThickness * 0.5f, 0.0f}, {seatSize, kSeatThickness, seatSize})
      .roundness = roundness;
  // The back runs down to the floor, standing for the back legs too: one part fewer.
  const float back = -facing * (seatSize * 0.5f - kLegWidth * 0.5f);
  const float bottom = floor;
  const float backTop = seat.y + look.chairs.backHeight;
  Part("ChairBack", engine::MeshShape::RoundedBox, wood,
       {seat.x, (bottom + backTop) * 0.5f, seat.z + back}, {seatSize, backTop - bottom, kLegWidth})
      .roundness = roundness;
  const float legHeight = seat.y - kSeatThickness - floor;
  for (float x : {-1.0f, 1.0f}) {
    Part("ChairLeg", engine::MeshShape::Box, wood,
         {seat.x + x * (seatSize * 0.5f - kLegInset), floor + legHeight * 0.5f,
          seat.z + facing * (seatSize * 0.5f - kLegInset)},
         {kLegWidth, legHeight, kLegWidth});
  }
  const float size = look.shadows.character;
  // On the rug, which lies on the floor.
  FlatSpot("SeatShadow", look.sprites.shadow, {seat.x, floor + 2.0f * kOnTop, seat.z},
           {size, size});
}

// The room with the table and a chair at each end, the same for the menu's view and the match.
void BuildFurnishedRoom(const SceneLook& look, const ThemeLook& theme, const TableLayout& layout) {
  BuildRoom(look, theme, layout);
  BuildTable(look, theme, layout);
  const float seat = look.chairs.seatHeight;
  BuildChair(look, {0.0f, seat, -layout.seatDistance}, 1.0f);
  BuildChair(look, {0.0f, seat, layout.seatDistance}, -1.0f);
}

// A tray under each board, a border wider than its tiles; the level's record gives the size. The
// user's tray (under the near board, at -z) first.
struct Trays {
  engine::MeshRenderer* user = nullptr;
  engine::MeshRenderer* computer = nullptr;
};
Trays BuildTrays(const SceneLook& look, const LevelData* level, engine::Vector2 tile, float gap) {
  if (!level || level->playerSprites.empty()) return {};
  const auto columns = static_cast<float>(level->playerSprites.size());
  const auto length = static_cast<float>(std::max(level->columnLength, 1));
  const float border = look.trays.border;
  const float width = columns * (tile.x + gap) - gap + 2.0f * border;
  const float depth = length * (tile.y + gap) - gap + 2.0f * border;
  // The first tile of a column is centred on the board's near end; the rest go away from it.
  const float middle = kBoardDistance + (length - 1.0f) * (tile.y + gap) * 0.5f;
  const float height = look.trays.height;
  Trays trays;
  for (float side : {-1.0f, 1.0f}) {
    engine::MeshRenderer& tray =
        Part("Tray", engine::MeshShape::RoundedBox, look.trays.color,
             {0.0f, TrayTop() - height * 0.5f, side * middle}, {width, height, depth});
    tray.roundness = 0.5f;  // as round as a tray can be: its corners run into its sides
    (side < 0.0f ? trays.user : trays.computer) = &tray;
  }
  return trays;
}

// Darker towards the picture's edges: a picture held before the main camera, over the world and
// under the interface.
void BuildVignette(const SceneLook& look, engine::Camera& camera) {
  // It costs a blend of every pixel of the frame: a clear edge makes none.
  if (look.vignette.edge.a <= 0.0f) return;
  SceneObject& o = engine::CreateObject("Vignette", &camera.transform());
  auto& picture = o.AddComponent<engine::SpriteRenderer>();
  picture.sprite = look.sprites.vignette;
  auto& vignette = o.AddComponent<ScreenVignette>();
  vignette.camera = camera;
  vignette.picture = picture;
}

struct CameraPieces {
  SceneObject* opening;
  SceneObject* board;
  SceneObject* highlightPlace;
  engine::Camera* highlightCamera;
  engine::Camera* mainCamera;
};

// A seated figure's height over its seat, for the framing: the model's head top.
float FigureHeight(const CharacterData* character) {
  const engine::SceneObject* model = character ? character->model.get() : nullptr;
  const Transform* head = model ? model->transform().FindInHierarchy("Head") : nullptr;
  const Transform* skull = head ? head->FindInHierarchy("Skull") : nullptr;
  constexpr float kNoFigure = 3.0f;  // about a grown figure's, for a level with no character
  if (!skull) return kNoFigure;
  return skull->position().y - model->transform().position().y + 0.5f * skull->lossyScale().y;
}

// What the board view must show: both trays, the tile in hand and both people down to their
// shoulders; the boards' (the trays' corners and the tile) come first, kBoardPoints of them.
constexpr std::size_t kBoardPoints = 9;
std::vector<Vector3> FramedPoints(const SceneLook& look, const LevelData* level,
                                  const TableLayout& layout) {
  const float tray = TrayTop();
  const float halfWidth = 0.5f * layout.trayWidth;
  std::vector<Vector3> points;
  for (float side : {-1.0f, 1.0f}) {
    for (float x : {-halfWidth, halfWidth}) {
      points.push_back({x, tray, side * kBoardDistance});
      points.push_back({x, tray, side * layout.trayEnd});
    }
  }
  constexpr float kTileInHand = 0.5f;     // the top of the tile held over the middle
  constexpr float kHalfShoulders = 0.8f;  // a seated figure's, across
  points.push_back({0.0f, kTileInHand, 0.0f});
  const float seat = look.chairs.seatHeight;
  for (float side : {-1.0f, 1.0f}) {
    const CharacterData* who =
        level ? (side < 0.0f ? level->maleCharacter : level->femaleCharacter) : nullptr;
    const float top = seat + FigureHeight(who);
    for (float x : {-kHalfShoulders, kHalfShoulders}) {
      points.push_back({x, top, side * layout.seatDistance});
    }
  }
  return points;
}

// The point over the user's seat that the opening view looks at, and where its camera stands:
// the match's camera starts there, and the main menu's view stays there.
Vector3 OpeningSeat(const SceneLook& look, const TableLayout& layout) {
  return {0.0f, look.opening.eyeHeight, -layout.seatDistance};
}
Vector3 OpeningEye(const SceneLook& look, const TableLayout& layout) {
  return OpeningSeat(look, layout) + look.opening.offset;
}

// The camera rig follows its target; the board view is where it goes once a gender is chosen.
// The board view keeps clear of the interface's columns, in canvas units: `sideColumnUnits` at
// each side of a wide screen, and `hintColumnUnits` beside the boards of an upright one.
CameraPieces BuildCamera(const SceneLook& look, const LevelData* level, const TableLayout& layout,
                         float sideColumnUnits, float hintColumnUnits) {
  const SceneLook::OpeningView& view = look.opening;
  SceneObject& opening = Place("OpeningView", OpeningSeat(look, layout));
  auto& openingView = opening.AddComponent<CameraOffsetData>();
  openingView.offset = view.offset;
  openingView.lookOffset = view.lookOffset;

  // High over the user's seat, looking down the table, as near as both boards and both people
  // let it on the screen's shape.
  SceneObject& board = Place("BoardView", {0.0f, 0.0f, 0.0f});
  auto& boardOffset = board.AddComponent<CameraOffsetData>();
  boardOffset.changeFov = true;
  boardOffset.newFov = look.camera.fov;
  auto& boardView = board.AddComponent<BoardView>();
  boardView.points = FramedPoints(look, level, layout);
  boardView.boardPoints = kBoardPoints;
  boardView.hintColumnUnits = hintColumnUnits;
  boardView.look = look.camera;
  if (const UIManager* ui = UIManager::Instance.get()) boardView.canvas = ui->uiCanvas;
  boardView.sideColumnUnits = sideColumnUnits;
  boardView.Frame();

  SceneObject& rig = Place("CameraRig", OpeningEye(look, layout));
  SceneObject& lens = engine::CreateObject("MainCamera", &rig.transform());
  auto& mainCamera = lens.AddComponent<engine::Camera>();
  mainCamera.fieldOfView = view.fov;  // the opening view's, until the board view asks for its own
  // The highlight camera rides with the main one and draws only the highlighted tile, over the
  // main view; the tile is shown a few units in front of it, face towards the user.
  SceneObject& highlight = engine::CreateObject("HighlightCamera", &rig.transform());
  auto& highlightCamera = highlight.AddComponent<engine::Camera>();
  highlightCamera.fieldOfView = look.highlightView.fov;
  highlightCamera.depth = 1;
  highlightCamera.clearDepthOnly = true;
  highlightCamera.cullingMask = engine::LayerMask{1} << kHighlightLayer;
  SceneObject& shown = engine::CreateObject("HighlightPlace", &rig.transform());
  // Far enough that the tile fills the gap between the caption's emoji and the item's name.
  shown.transform().SetLocalPosition({0.0f, 0.0f, look.highlightView.distance});
  shown.transform().SetLocalRotation(engine::AngleAxis(-90.0f, {1, 0, 0}));
  // What the interface's frosted backgrounds show, blurred.
  rig.AddComponent<engine::BlurSource>();
  auto& controller = rig.AddComponent<CameraController>();
  controller.target = opening;
  controller.followSpeed = look.camera.followSpeed;
  controller.lookAtSpeed = look.camera.turnSpeed;
  rig.transform().LookAt(opening.transform().position());
  return {&opening, &board, &shown, &highlightCamera, &mainCamera};
}

// A bright arrow that hovers over a column, pointing down at it.
SceneObject& TutorialArrowTemplate(const SceneLook& scene) {
  if (SceneObject* made = engine::FindTemplate("TutorialArrow")) return *made;
  SceneObject& root = engine::CreateTemplate("TutorialArrow");
  // The model is a child, lifted over the point the tutorials put the root at; it bobs about
  // that lift, so the root stays wherever a tutorial places it.
  SceneObject& shape = engine::CreateObject("shape", &root.transform());
  const SceneLook::TutorialArrow& arrow = scene.tutorialArrow;
  shape.transform().SetLocalPosition({0.0f, arrow.lift, 0.0f});
  shape.transform().SetLocalRotation(engine::AngleAxis(90.0f, {1, 0, 0}));  // +z turned to -y
  shape.transform().SetLocalScale(arrow.size);
  auto& look = shape.AddComponent<engine::MeshRenderer>();
  look.shape = engine::MeshShape::Arrow;
  look.color = scene.highlights.tutorialArrow;
  auto& bob = shape.AddComponent<WaveMovement>();
  bob.offsetVector = {0.0f, arrow.bob, 0.0f};
  bob.frequency = arrow.bobFrequency;
  return root;
}

// The glow under the column the arrow keys point at: a thin warm plate on the tray, a little
// wider and longer than the column, so it shows round its tiles. The keys stretch its root to
// the column.
constexpr float kGlowThickness = 0.06f;
SceneObject& ColumnHighlight(const SceneLook& scene) {
  SceneObject& root = engine::CreateObject("ColumnHighlight");
  SceneObject& plate = engine::CreateObject("plate", &root.transform());
  plate.transform().SetLocalScale({1.0f, kGlowThickness, 1.0f});
  auto& look = plate.AddComponent<engine::MeshRenderer>();
  look.shape = engine::MeshShape::RoundedBox;
  look.roundness = 0.5f;
  look.color = scene.highlights.columnGlow;
  root.SetActive(false);
  return root;
}

void BuildGameFlow(const SceneLook& look, const CameraPieces& camera) {
  SceneObject& flowObject = engine::CreateObject("GameManager");
  GameManager& flow = flowObject.AddComponent<GameManager>();
  auto& keys = flowObject.AddComponent<KeyboardPlay>();
  keys.columnHighlight = ColumnHighlight(look);
  // Its middle just under the tray's top, so a sliver shows over the tray, under the tiles.
  constexpr float kGlowOverTray = 0.012f;
  keys.highlightHeight = TrayTop() - kGlowThickness * 0.5f + kGlowOverTray;
  flow.startCamOffsetData = camera.opening;
  flow.boardCamOffsetData = camera.board;
  flow.highlightTransform = camera.highlightPlace->transform();
  flow.highlightCamera = camera.highlightCamera;
  // The tutorials point at columns with these; made before the first frame, as a pool is.
  SceneObject& arrows = engine::CreateObject("TutorialArrows");
  auto& pooler = arrows.AddComponent<ObjectPooler>();
  pooler.pooledObject = TutorialArrowTemplate(look);
  constexpr int kArrowsAtOnce = 6;  // more than any hint shows together
  pooler.poolSize = kArrowsAtOnce;
  flow.tutorialArrowPooler = pooler;
}

// The level the player is on, or null without levels.
const LevelData* CurrentLevel(const ContentStore& content) {
  if (content.levels().empty()) return nullptr;
  const std::int32_t number = LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 1;
  return content.levels()[LevelRecordIndex(number, content.levels().size())];
}

const ThemeLook& ThemeOf(const ContentStore& content, const LevelData* level) {
  return content.scene().Theme(level ? std::string_view(level->theme) : "");
}

// The room of the level the player is on, seen from the user's seat as a match opens: what the
// main menu shows, frosted, behind its card.
void BuildMenuView(const ContentStore& content) {
  const SceneLook& look = content.scene();
  const LevelData* level = CurrentLevel(content);
  const ThemeLook& theme = ThemeOf(content, level);
  const TableLayout layout = LayoutTable(look, level, kTileSize, kTileGap);
  BuildFurnishedRoom(look, theme, layout);
  // Where the match's camera starts: the same view, still.
  SceneObject& view = Place(kMenuViewName, OpeningEye(look, layout));
  view.transform().LookAt(OpeningSeat(look, layout) + look.opening.lookOffset);
  auto& camera = view.AddComponent<engine::Camera>();
  camera.fieldOfView = look.opening.fov;
  view.AddComponent<engine::BlurSource>();
  BuildVignette(look, camera);
}

void BuildLevelScene(const ContentStore& content) {
  const SceneLook& look = content.scene();
  const LevelData* level = CurrentLevel(content);
  const ThemeLook& theme = ThemeOf(content, level);
  const LevelTemplates templates = MakeLevelTemplates(look);
  const TableLayout layout = LayoutTable(look, level, kTileSize, kTileGap);
  BuildFurnishedRoom(look, theme, layout);
  // On a wide screen the match's interface stands in a column at each side of the table; the
  // level with hints shows them beside the boards.
  const InterfaceStyle& style = content.interface();
  const bool hints =
      LevelManager::Instance && rules::IsTutorialLevel(LevelManager::Instance->CurrentLevel());
  const CameraPieces camera = BuildCamera(look, level, layout, HudColumnWidth(style),
                                          hints ? HintColumnWidth(style) : 0.0f);
  BuildVignette(look, *camera.mainCamera);

  SceneObject& player = Place("PlayerBoard", {0.0f, 0.0f, -kBoardDistance});
  SceneObject& enemy = Place("EnemyBoard", {0.0f, 0.0f, kBoardDistance});
  Board& playerBoard = player.AddComponent<Board>();
  Board& enemyBoard = enemy.AddComponent<Board>();

  // The boy sits on the near side and the girl across the table; choosing the girl turns the
  // whole group round. A seated character's origin is its seat, on the chair's seat.
  const float seat = look.chairs.seatHeight;
  const float seatZ = layout.seatDistance;
  SceneObject& chars = Place("AnimatedChars", {0.0f, 0.0f, 0.0f});
  SceneObject& boySeat = Place("MaleSpawn", {0.0f, seat, -seatZ}, &chars.transform());
  SceneObject& girlSeat = Place("FemaleSpawn", {0.0f, seat, seatZ}, &chars.transform());
  girlSeat.transform().SetLocalRotation(engine::AngleAxis(180.0f, {0, 1, 0}));
  // A withdrawn hand goes back to where the seated figure rests it, over its lap, from its seat.
  constexpr Vector3 kHandRest{0.6f, 0.45f, 1.1f};
  SceneObject& boyRest = Place("MaleIKRest", kHandRest, &boySeat.transform());
  SceneObject& girlRest = Place("FemaleIKRest", kHandRest, &girlSeat.transform());

  // A new empty tile drops in from out of view, over the middle of the table.
  constexpr float kEmptyTileDrop = 6.0f;
  SceneObject& spawn = Place("EmptyTileSpawn", {0.0f, kEmptyTileDrop, 0.0f});

  const SceneLook::TurnArrow& turn = look.turnArrow;
  SceneObject& arrow = Place("TurnArrow", turn.position);
  arrow.transform().SetLocalScale(turn.size);
  auto& arrowShape = arrow.AddComponent<engine::MeshRenderer>();
  arrowShape.shape = engine::MeshShape::Arrow;  // points along +z: at the computer's side
  arrowShape.color = look.highlights.turnArrow;
  // It slows to a stop, so the last turn shows who moves first.
  arrow.AddComponent<TurnArrow>().tweenType = engine::Ease::OutCubic;
  {
    // A child of the arrow, so it goes where the arrow goes; its size is undone from the
    // arrow's scale.
    const float size = look.shadows.arrow;
    auto& spot = FlatSpot("ArrowShadow", look.sprites.shadow, {},
                          {size / turn.size.x, size / turn.size.z}, &arrow.transform());
    spot.sceneObject().AddComponent<ContactShadow>().Set(
        {.spot = spot,
         .surfaceHeight = TableTop(look) + kClothThickness,
         .restHeight = arrow.transform().position().y,
         .fadeHeight = look.shadows.fadeHeight});
  }

  SceneObject& match = Place("BoardManager", {0.0f, 0.0f, 0.0f});
  BoardManager& manager = match.AddComponent<BoardManager>();
  manager.levelDatas = content.levels();
  manager.tileSize = kTileSize;
  manager.gapBetWeenTiles = kTileGap;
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
  const Trays trays = BuildTrays(look, level, manager.tileSize, manager.gapBetWeenTiles);
  auto& light = match.AddComponent<TurnLight>();
  light.userTray = trays.user;
  light.computerTray = trays.computer;
  light.restColor = look.trays.color;
  light.userColor = content.interface().colors.userTurn;
  light.computerColor = content.interface().colors.computerTurn;
  match.AddComponent<HeldTileStand>();
  BuildGameFlow(look, camera);
}

}  // namespace

void RegisterGameScenes(const ContentStore& content, SceneOptions options) {
  DefineGameLayers(engine::Engine::current().layers());
  RegisterParticlesTemplate(content.effects());
  engine::RegisterScene(kFirstScene, "FirstScene",
                        [&content, options] { BuildFirstScene(content, options); });
  engine::RegisterScene(kLevelScene, "Level", [&content] { BuildLevelScene(content); });
}
