#include "game/levels/portrait_content.h"

#include <nlohmann/json.hpp>

#include "game/levels/content_reader.h"

namespace {

constexpr const char* kFile = "portraits.json";
// Farther than this, in heads, and the character is a speck on the card.
constexpr float kMaxHeads = 20.0f;
constexpr std::int32_t kMinPixels = 16;
// Drawn at twice this and halved: a larger picture would not fit an atlas page.
constexpr std::int32_t kMaxPixels = 1024;

std::optional<engine::Vector3> ReadOffset(RecordReader& parent, const char* field,
                                          std::vector<std::string>& errors) {
  const nlohmann::json* object = parent.Object(field);
  if (!object) return std::nullopt;
  RecordReader r(parent.PathOf(field), *object, errors);
  auto x = r.Float("x", -kMaxHeads, kMaxHeads);
  auto y = r.Float("y", -kMaxHeads, kMaxHeads);
  auto z = r.Float("z", -kMaxHeads, kMaxHeads);
  r.RejectUnknownFields();
  if (!x || !y || !z) return std::nullopt;
  return engine::Vector3{*x, *y, *z};
}

}  // namespace

std::optional<PortraitFraming> ReadPortraitContent(const std::filesystem::path& folder,
                                                   std::vector<std::string>& errors) {
  nlohmann::json root;
  if (!ReadContentFile(folder, kFile, "", "", root, errors)) return std::nullopt;
  RecordReader file(kFile, root, errors);
  const nlohmann::json* record = file.Object("portrait");
  file.RejectUnknownFields();
  if (!record) return std::nullopt;
  RecordReader r(std::string(kFile) + ": portrait", *record, errors);
  auto part = r.String("focusPart");
  auto aim = ReadOffset(r, "aim", errors);
  auto camera = ReadOffset(r, "camera", errors);
  auto turn = r.Float("turn", -360.0f, 360.0f);
  auto fieldOfView = r.Float("fieldOfView", 5.0f, 120.0f);
  auto background = r.Color("background");
  auto pixels = r.Int("pixels", kMinPixels, kMaxPixels);
  auto fade = r.Float("fade", 0.0f, 1.0f);
  r.RejectUnknownFields();
  if (part && part->empty()) r.Error("focusPart is empty; it names a part of the model");
  if (camera && *camera == engine::Vector3{0.0f, 0.0f, 0.0f}) {
    r.Error("camera is (0, 0, 0): the camera would sit on the point it looks at");
  }
  if (!r.ok() || !part || !aim || !camera || !turn || !fieldOfView || !background || !pixels ||
      !fade) {
    return std::nullopt;
  }
  return PortraitFraming{*part, *aim, *camera, *turn, *fieldOfView, *background, *pixels, *fade};
}
