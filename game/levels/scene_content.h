#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "game/levels/icon_picture.h"

// The colours of the room a level is played in, by the level's theme.
struct ThemeLook {
  engine::Color wall, floor, rug, accent, cloth, window;
};

// How the level scene looks: the room, the table and chairs, the trays under the boards, the
// tiles, the soft shadows and the darkening towards the picture's edges. Heights are world
// units on the table's y; the tiles rest at y 0.
struct SceneLook {
  std::map<std::string, ThemeLook, std::less<>> themes;
  struct Room {
    float floorHeight = -4.0f;   // y of the floor
    float wallDistance = 13.0f;  // from the table's centre to the wall behind the far seat
  } room;
  // The window in the wall behind the far seat: its frame's middle over the floor and its size.
  struct Window {
    float centreHeight = 8.0f;
    float width = 7.0f;
    float height = 5.0f;
  } window;
  struct Table {
    engine::Color wood;
    float width = 7.4f;
    float overhang = 0.5f;    // how far the table reaches past the trays' far ends
    float clothWidth = 5.2f;  // a runner down the middle, wood showing at both sides
    float thickness = 0.3f;   // of the top
    float roundness = 0.2f;
  } table;
  struct Chairs {
    engine::Color wood;
    float seatHeight = -1.1f;  // y of the seat's top, where a seated character's origin goes
    float clearance = 1.0f;    // from a tray's far end to the seat behind it
    float seatSize = 1.5f;     // the seat's side, square
    float backHeight = 1.1f;   // over the seat's top
    float roundness = 0.3f;
  } chairs;
  // The board view: looking down the table from over the user's seat, as near as it can stand
  // with both boards, the tile in hand and both characters on the screen's actual shape.
  struct BoardCamera {
    float pitch = 55.0f;     // degrees below level
    float fov = 50.0f;       // vertical, degrees
    float aspect = 0.5625f;  // width over height framed for while the screen has no size yet
    float margin = 0.03f;    // kept clear at each edge, a share of the screen
    float topBar = 0.13f;    // kept clear at the top of an upright screen, under the match's bar
    // How quickly the camera goes to a new view and turns to look along it.
    float followSpeed = 4.0f;
    float turnSpeed = 6.0f;
  } camera;
  // The view of the room as a match opens, and behind the main menu: from over the user's
  // seat, looking at it.
  struct OpeningView {
    float eyeHeight = 1.5f;                        // the seat's point looked at, over the table
    engine::Vector3 offset{0.0f, 3.5f, -6.5f};     // from that point to the camera
    engine::Vector3 lookOffset{0.0f, 0.5f, 0.0f};  // added to where it looks
    float fov = 60.0f;
  } opening;
  // What points the player at something: the arrow of the first move, the hints' arrow and the
  // glow under the column the keys point at.
  struct Highlights {
    engine::Color turnArrow;
    engine::Color tutorialArrow;
    engine::Color columnGlow;
  } highlights;
  // The arrow that spins to the first mover, lying on the table beside the boards.
  struct TurnArrow {
    engine::Vector3 position{3.2f, 0.3f, 0.0f};
    engine::Vector3 size{0.8f, 0.3f, 1.4f};  // across, up and along its point
  } turnArrow;
  // The hints' arrow: over the column it points down at, bobbing.
  struct TutorialArrow {
    float lift = 1.4f;                       // over the point a hint puts it at
    engine::Vector3 size{0.5f, 0.2f, 0.9f};  // across, thick and along its point
    float bob = 0.25f;                       // up and down from the lift
    float bobFrequency = 5.0f;               // radians a second
  } tutorialArrow;
  // The camera that shows the highlighted tile over the main view, and how far before it the
  // tile stands.
  struct HighlightView {
    float fov = 40.0f;
    float distance = 7.0f;
  } highlightView;
  struct Trays {
    engine::Color color;
    float border = 0.25f;  // beyond the tiles on every side
    float height = 0.1f;   // the tiles lie on its top
  } trays;
  struct Tiles {
    engine::Color body;  // the slab's sides and back, the same on every tile
    engine::Color maleFace, femaleFace, emptyFace;
    float roundness = 0.3f;
    IconPicture back;  // the pattern every face-down tile shows
  } tiles;
  struct Shadows {
    engine::Color color;
    float softness = 0.3f;  // where the fade begins, a share of the radius
    float tile = 1.4f, character = 2.6f, arrow = 1.6f;  // widths
    float fadeHeight = 3.0f;                            // a tile lifted this high casts none
  } shadows;
  struct Vignette {
    engine::Color edge;
    float clearTo = 0.45f;  // the share of the half-screen left untouched around the centre
  } vignette;

  // Made by the content store from the values above.
  struct Sprites {
    const engine::Sprite* tileBack = nullptr;
    const engine::Sprite* shadow = nullptr;
    const engine::Sprite* vignette = nullptr;
  } sprites;

  // The theme's look, or the first one for a theme no level has.
  const ThemeLook& Theme(std::string_view name) const;
};

// Reads scene.json from `folder` and checks every field, the tile back's icon against `icons`,
// and that each of `themes` (the levels' themes) has its colours. On any problem returns nothing
// and adds one line per problem to `errors`, naming the file, the record and the field:
// "scene.json: themes.Kitchen: wall is missing".
std::optional<SceneLook> ReadSceneContent(const std::filesystem::path& folder,
                                          const IconTable& icons,
                                          const std::vector<std::string>& themes,
                                          std::vector<std::string>& errors);
