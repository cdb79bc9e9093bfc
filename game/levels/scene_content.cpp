#include "game/levels/scene_content.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "game/levels/content_reader.h"

using nlohmann::json;

namespace {

constexpr const char* kFile = "scene.json";
constexpr float kMaxSize = 60.0f;  // wider than any room the cameras see

class SceneReader {
 public:
  SceneReader(const IconTable& icons, std::vector<std::string>& errors)
      : icons_(icons), errors_(errors) {}

  void Read(const json& root, SceneLook& look) {
    RecordReader r(kFile, root, errors_);
    if (const json* themes = r.Object("themes")) {
      for (const auto& [name, value] : themes->items()) {
        RecordReader t(std::string(kFile) + ": themes." + FieldName(name), value, errors_);
        ThemeLook theme;
        Put(theme.wall, t.Color("wall"));
        Put(theme.floor, t.Color("floor"));
        Put(theme.rug, t.Color("rug"));
        Put(theme.accent, t.Color("accent"));
        Put(theme.cloth, t.Color("cloth"));
        Put(theme.window, t.Color("window"));
        t.RejectUnknownFields();
        look.themes.emplace(name, theme);
      }
    }
    r.Nested("room", [&](RecordReader& room) {
      Put(look.room.floorHeight, room.Float("floorHeight", -20.0f, -0.5f));
      Put(look.room.wallDistance, room.Float("wallDistance", 10.0f, 30.0f));
    });
    r.Nested("window", [&](RecordReader& window) {
      Put(look.window.centreHeight, window.Float("centreHeight", 1.0f, 30.0f));
      Put(look.window.width, window.Float("width", 0.5f, 20.0f));
      Put(look.window.height, window.Float("height", 0.5f, 20.0f));
    });
    r.Nested("table", [&](RecordReader& table) {
      Put(look.table.wood, table.Color("wood"));
      // The boards of the widest level must fit on it.
      Put(look.table.width, table.Float("width", 6.2f, 12.0f));
      Put(look.table.overhang, table.Float("overhang", 0.0f, 2.0f));
      Put(look.table.clothWidth, table.Float("clothWidth", 0.0f, kMaxSize));
      Put(look.table.thickness, table.Float("thickness", 0.05f, 2.0f));
      Put(look.table.roundness, table.Float("roundness", 0.0f, 0.5f));
    });
    r.Nested("chairs", [&](RecordReader& chairs) {
      Put(look.chairs.wood, chairs.Color("wood"));
      Put(look.chairs.seatHeight, chairs.Float("seatHeight", -2.5f, 0.0f));
      Put(look.chairs.clearance, chairs.Float("clearance", 0.5f, 4.0f));
      Put(look.chairs.seatSize, chairs.Float("seatSize", 0.5f, 4.0f));
      Put(look.chairs.backHeight, chairs.Float("backHeight", 0.0f, 4.0f));
      Put(look.chairs.roundness, chairs.Float("roundness", 0.0f, 0.5f));
    });
    r.Nested("camera", [&](RecordReader& camera) {
      Put(look.camera.pitch, camera.Float("pitch", 20.0f, 85.0f));
      Put(look.camera.fov, camera.Float("fov", 20.0f, 90.0f));
      Put(look.camera.aspect, camera.Float("aspect", 0.3f, 1.0f));
      Put(look.camera.margin, camera.Float("margin", 0.0f, 0.2f));
      Put(look.camera.topBar, camera.Float("topBar", 0.0f, 0.4f));
      Put(look.camera.followSpeed, camera.Float("followSpeed", 0.1f, 50.0f));
      Put(look.camera.turnSpeed, camera.Float("turnSpeed", 0.1f, 50.0f));
    });
    r.Nested("opening", [&](RecordReader& opening) {
      Put(look.opening.eyeHeight, opening.Float("eyeHeight", 0.0f, 5.0f));
      Put(look.opening.offset, opening.Vector3("offset", -kMaxSize, kMaxSize));
      Put(look.opening.lookOffset, opening.Vector3("lookOffset", -kMaxSize, kMaxSize));
      Put(look.opening.fov, opening.Float("fov", 20.0f, 90.0f));
    });
    r.Nested("highlights", [&](RecordReader& highlights) {
      Put(look.highlights.turnArrow, highlights.Color("turnArrow"));
      Put(look.highlights.tutorialArrow, highlights.Color("tutorialArrow"));
      Put(look.highlights.columnGlow, highlights.Color("columnGlow"));
    });
    r.Nested("turnArrow", [&](RecordReader& arrow) {
      Put(look.turnArrow.position, arrow.Vector3("position", -kMaxSize, kMaxSize));
      Put(look.turnArrow.size, arrow.Vector3("size", 0.01f, 10.0f));
    });
    r.Nested("tutorialArrow", [&](RecordReader& arrow) {
      Put(look.tutorialArrow.lift, arrow.Float("lift", 0.0f, 10.0f));
      Put(look.tutorialArrow.size, arrow.Vector3("size", 0.01f, 10.0f));
      Put(look.tutorialArrow.bob, arrow.Float("bob", 0.0f, 5.0f));
      Put(look.tutorialArrow.bobFrequency, arrow.Float("bobFrequency", 0.0f, 50.0f));
    });
    r.Nested("highlightView", [&](RecordReader& view) {
      Put(look.highlightView.fov, view.Float("fov", 10.0f, 90.0f));
      Put(look.highlightView.distance, view.Float("distance", 1.0f, 50.0f));
    });
    r.Nested("trays", [&](RecordReader& trays) {
      Put(look.trays.color, trays.Color("color"));
      Put(look.trays.border, trays.Float("border", 0.0f, 1.0f));
      Put(look.trays.height, trays.Float("height", 0.02f, 0.5f));
    });
    r.Nested("tiles", [&](RecordReader& tiles) {
      Put(look.tiles.body, tiles.Color("body"));
      Put(look.tiles.maleFace, tiles.Color("maleFace"));
      Put(look.tiles.femaleFace, tiles.Color("femaleFace"));
      Put(look.tiles.emptyFace, tiles.Color("emptyFace"));
      Put(look.tiles.roundness, tiles.Float("roundness", 0.0f, 0.5f));
      tiles.Nested("back",
                   [&](RecordReader& back) { Put(look.tiles.back, ReadPicture(back, icons_)); });
    });
    r.Nested("shadows", [&](RecordReader& shadows) {
      Put(look.shadows.color, shadows.Color("color"));
      Put(look.shadows.softness, shadows.Float("softness", 0.0f, 0.95f));
      Put(look.shadows.tile, shadows.Float("tile", 0.0f, 4.0f));
      Put(look.shadows.character, shadows.Float("character", 0.0f, 8.0f));
      Put(look.shadows.arrow, shadows.Float("arrow", 0.0f, 4.0f));
      Put(look.shadows.fadeHeight, shadows.Float("fadeHeight", 0.1f, 20.0f));
    });
    r.Nested("vignette", [&](RecordReader& vignette) {
      Put(look.vignette.edge, vignette.Color("edge"));
      Put(look.vignette.clearTo, vignette.Float("clearTo", 0.0f, 0.95f));
    });
    r.RejectUnknownFields();
  }

 private:
  const IconTable& icons_;
  std::vector<std::string>& errors_;
};

}  // namespace

const ThemeLook& SceneLook::Theme(std::string_view name) const {
  static const ThemeLook kNone{};
  if (const auto it = themes.find(name); it != themes.end()) return it->second;
  return themes.empty() ? kNone : themes.begin()->second;
}

std::optional<SceneLook> ReadSceneContent(const std::filesystem::path& folder,
                                          const IconTable& icons,
                                          const std::vector<std::string>& themes,
                                          std::vector<std::string>& errors) {
  json root;
  if (!ReadContentFile(folder, kFile, "", "", root, errors)) return std::nullopt;
  const std::size_t errorsAtStart = errors.size();
  SceneLook look;
  SceneReader(icons, errors).Read(root, look);
  if (root.is_object() && root.contains("themes") && root["themes"].is_object()) {
    for (const std::string& theme : themes) {
      if (!look.themes.contains(theme)) {
        errors.push_back(std::string(kFile) + ": themes: " + Quote(theme) +
                         ", a theme of levels.json, has no colours");
      }
    }
  }
  if (errors.size() != errorsAtStart) return std::nullopt;
  return look;
}
