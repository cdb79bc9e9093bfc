/*
 * Turns effects.json into an EffectsStyle: two bursts of paper, two of glints, and the paper
 * colours by theme. ReadEffectsContent opens the file and passes each nested record to ReadPaper
 * or ReadGlints, which take their number pairs through ReadRange, while the colour lists go
 * through ReadPalette. These helpers share one error list and carry on after a fault, so a single
 * run can report several. Whether that list has grown by the end decides if the style is handed
 * back. PaletteOf then answers lookups on the loaded style.
 */
#include "game/levels/effects_content.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "game/levels/content_reader.h"

using nlohmann::json;

namespace {

constexpr const char* kFile = "effects.json";
constexpr std::int32_t kMaxCount = 1000;
constexpr float kMaxSeconds = 20.0f;
constexpr float kMaxSpeed = 5000.0f;  // world or canvas units a second
constexpr float kMaxDegreesPerSecond = 3600.0f;
// Counts entries of one palette, checked before any colour in it is parsed.
constexpr std::size_t kMaxPaletteColors = 16;

// "[lo, hi]": two numbers from `min` to `max`, the first no larger.
std::optional<engine::MinMax> ReadRange(RecordReader& r, const char* field, float min, float max) {
  const json* list = r.List(field);
  if (!list) return std::nullopt;
  // The size test comes first because indexing a constant json array past its end is undefined;
  // the two type tests run only once both entries exist.
  if (list->size() != 2 || !(*list)[0].is_number() || !(*list)[1].is_number()) {
    r.Error(std::string(field) + " must be a list of two numbers, [lowest, highest]");
    return std::nullopt;
  }
  const float lo = (*list)[0].get<float>();
  const float hi = (*list)[1].get<float>();
  // Testing only the outer ends is enough, since the next check puts lo at or below hi. For a
  // lifetime, [0.01, 3] fails here because 0.01 is under 0.05.
  if (!(lo >= min && hi <= max)) {
    r.Error(std::string(field) + " must lie from " + std::to_string(min) + " to " +
            std::to_string(max));
    return std::nullopt;
  }
  // Equal ends pass, so [2, 2] gives a fixed value.
  if (lo > hi) {
    r.Error(std::string(field) + " starts above where it ends");
    return std::nullopt;
  }
  return engine::MinMax{lo, hi};
}

// A palette of the wrong shape comes back empty, and one with faulty entries comes back shorter
// than its list. Each such case adds an error, so ReadEffectsContent drops the whole style and the
// partial palette is not used.
std::vector<engine::Color> ReadPalette(const std::string& where, const json& value,
                                       std::vector<std::string>& errors) {
  if (!value.is_array() || value.empty() || value.size() > kMaxPaletteColors) {
    errors.push_back(where + " must be a list of 1 to " + std::to_string(kMaxPaletteColors) +
                     " colours");
    return {};
  }
  std::vector<engine::Color> colors;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& c = value[i];
    std::optional<engine::Color> color;
    // An entry that is not a string leaves `color` empty and so gets the same message as a string
    // that is no colour.
    if (c.is_string()) color = ParseColor(c.get<std::string>());
    if (!color) {
      errors.push_back(where + "[" + std::to_string(i) + "] must be a colour, \"#rrggbb\"");
      continue;
    }
    colors.push_back(*color);
  }
  return colors;
}

constexpr float kMaxLength = 2000.0f;  // canvas units of the winner's burst, or world units

// Reads both the confetti, in world units, and the winner's paper, in canvas units, so its limits
// must be wide enough for either scale.
void ReadPaper(RecordReader& c, EffectsStyle::Paper& out) {
  Put(out.count, c.Int("count", 1, kMaxCount));
  Put(out.lifetime, ReadRange(c, "lifetime", 0.05f, kMaxSeconds));
  Put(out.speed, ReadRange(c, "speed", 0.0f, kMaxSpeed));
  Put(out.size, ReadRange(c, "size", 0.001f, kMaxLength));
  Put(out.spreadDegrees, c.Float("spreadDegrees", 0.0f, 180.0f));
  Put(out.gravity, c.Float("gravity", -1000.0f, 1000.0f));
  Put(out.drag, c.Float("drag", 0.0f, 50.0f));
  // The limits mirror each other around zero, so a range such as [-180, 180] lets pieces turn
  // either way.
  Put(out.spin, ReadRange(c, "spin", -kMaxDegreesPerSecond, kMaxDegreesPerSecond));
  Put(out.tumble, ReadRange(c, "tumble", -kMaxDegreesPerSecond, kMaxDegreesPerSecond));
  Put(out.flutterAmplitude, c.Float("flutterAmplitude", 0.0f, kMaxLength));
  Put(out.flutterFrequency, c.Float("flutterFrequency", 0.0f, 20.0f));
}

void ReadGlints(RecordReader& s, EffectsStyle::Glints& out) {
  // Unlike paper, which needs at least 1 piece, glints may be set to 0.
  Put(out.count, s.Int("count", 0, kMaxCount));
  Put(out.lifetime, ReadRange(s, "lifetime", 0.05f, kMaxSeconds));
  Put(out.speed, ReadRange(s, "speed", 0.0f, kMaxSpeed));
  Put(out.size, ReadRange(s, "size", 0.001f, kMaxLength));
  Put(out.color, s.Color("color"));
}

}  // namespace

// Returns a reference into this style, so it is good only while the style lives and its palettes
// are unchanged.
const std::vector<engine::Color>& EffectsStyle::PaletteOf(std::string_view theme) const {
  const auto it = palettes.find(theme);
  return it != palettes.end() ? it->second : fallback;
}

std::optional<EffectsStyle> ReadEffectsContent(const std::filesystem::path& folder,
                                               const std::set<std::string, std::less<>>& themes,
                                               std::vector<std::string>& errors) {
  json root;
  if (!ReadContentFile(folder, kFile, "", "", root, errors)) return std::nullopt;
  // Counted after the file is read, so problems the caller had already collected do not make this
  // content fail.
  const std::size_t errorsAtStart = errors.size();
  EffectsStyle style;
  RecordReader r(kFile, root, errors);
  r.Nested("confetti", [&](RecordReader& c) { ReadPaper(c, style.confetti); });
  r.Nested("sparkles", [&](RecordReader& c) { ReadGlints(c, style.sparkles); });
  r.Nested("winnerPaper", [&](RecordReader& c) { ReadPaper(c, style.winnerPaper); });
  r.Nested("winnerGlints", [&](RecordReader& c) { ReadGlints(c, style.winnerGlints); });
  r.Nested("palettes", [&](RecordReader& p) {
    if (const json* fallback = p.List("fallback")) {
      style.fallback = ReadPalette(p.where() + ": fallback", *fallback, errors);
    }
    if (const json* themed = p.Object("themes")) {
      for (const auto& [theme, colors] : themed->items()) {
        // A faulty palette is still entered, though empty or short, so the check below does not
        // also report its theme as missing.
        style.palettes.emplace(
            theme, ReadPalette(p.where() + ": themes." + FieldName(theme), colors, errors));
      }
      // Each level theme must be named here even though PaletteOf could fall back. Themes that no
      // level uses are accepted.
      for (const std::string& theme : themes) {
        if (!style.palettes.contains(theme)) {
          p.Error("themes has no palette for the theme " + Quote(theme) + " of levels.json");
        }
      }
    }
  });
  // Stays behind the reads above and ahead of the count below, so that whatever it reports also
  // fails the load.
  r.RejectUnknownFields();
  if (errors.size() != errorsAtStart) return std::nullopt;
  return style;
}
