// One content file, given by the fuzzer, beside the shipped copies of all the others: its loader
// must refuse what is wrong with a message that says where, and never crash or hang. Built once
// per file; TILETABLE_FUZZ_FILE names it. The files with a reader of their own go through it,
// with what it needs from the others read once, so each run costs their parse alone; the rest
// are loaded with the whole content, the way the game loads them.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "fuzz/refusal_shape.h"
#include "game/levels/character_content.h"
#include "game/levels/content_reader.h"
#include "game/levels/content_store.h"
#include "game/levels/effects_content.h"
#include "game/levels/interface_content.h"
#include "game/levels/language_content.h"
#include "game/levels/portrait_content.h"
#include "game/levels/scene_content.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFiles[] = {"icons.json",      "items.json",  "characters.json",
                                  "animations.json", "levels.json", "interface.json",
                                  "portraits.json",  "scene.json",  "effects.json"};

std::string RecordKindOf(std::string_view file) {
  if (file == "levels.json") return "level";
  if (file == "items.json") return "item";
  if (file == "characters.json") return "character";
  if (file == "icons.json") return "icon";
  if (file == "animations.json") return "clip";
  return {};
}

// The same limit on nesting as the loader's, so reading the input back here cannot recurse deep.
json ParseInput(const std::string& text) {
  try {
    return json::parse(text, [](int depth, json::parse_event_t event, json&) {
      if ((event == json::parse_event_t::object_start ||
           event == json::parse_event_t::array_start) &&
          depth >= 8) {
        throw std::runtime_error("deep");
      }
      return true;
    });
  } catch (const std::exception&) {
    return json(json::value_t::discarded);
  }
}

struct Setup {
  fs::path folder;
  fs::path file;
  fuzz::ContentFileShape shape;
  // From the shipped files, for the readers of one file.
  IconTable icons;
  std::vector<std::string> themes;  // one for each level
  std::set<std::string, std::less<>> themeSet;
  // The English a language file is checked against.
  InterfaceStyle::Labels english;
  ItemWordings englishItems;
};

// The content's language is no file: a language file is read beside the shipped English.
bool IsLanguageFile(std::string_view file) {
  return file.starts_with("languages/");
}

// The icons and the levels' themes, as the whole loader would hand them to the other readers.
void ReadShippedContext(const fs::path& shipped, Setup& s) {
  const json icons = json::parse(std::ifstream(shipped / "icons.json"));
  for (const auto& [name, hex] : icons.at("icons").items()) {
    s.icons.emplace(name, ParseCodepoint(hex.get<std::string>()).value());
  }
  const json levels = json::parse(std::ifstream(shipped / "levels.json"));
  for (const json& level : levels.at("levels")) {
    s.themes.push_back(level.at("theme").get<std::string>());
    s.themeSet.insert(s.themes.back());
  }
  std::vector<std::string> errors;
  s.english = ReadInterfaceContent(shipped, s.icons, errors).value().style.labels;
  const json items = json::parse(std::ifstream(shipped / "items.json"));
  for (const json& item : items.at("items")) {
    s.englishItems.emplace(item.at("id").get<std::string>(),
                           ItemWording{item.at("tileName").get<std::string>(),
                                       item.at("tileUnlockStatement").get<std::string>()});
  }
}

// Reads the fuzzed file with its loader; whether that took it.
bool Load(const Setup& s, std::vector<std::string>& errors) {
  const std::string_view file = TILETABLE_FUZZ_FILE;
  if (IsLanguageFile(file)) {
    return !ReadLanguages(s.folder, s.english, s.englishItems, 12, errors).empty();
  }
  if (file == "portraits.json") return ReadPortraitContent(s.folder, errors).has_value();
  if (file == "animations.json") return ReadCharacterMotion(s.folder, errors).has_value();
  if (file == "effects.json") return ReadEffectsContent(s.folder, s.themeSet, errors).has_value();
  if (file == "interface.json") return ReadInterfaceContent(s.folder, s.icons, errors).has_value();
  if (file == "scene.json") {
    return ReadSceneContent(s.folder, s.icons, s.themes, errors).has_value();
  }
  engine::Engine engine;  // it keeps the characters' templates
  return ContentStore::Load(s.folder, errors) != nullptr;
}

// A folder of this process's own, holding links to the shipped content but for the fuzzed file.
Setup& TheSetup() {
  static Setup setup = [] {
    Setup s;
    const fs::path shipped = TILETABLE_CONTENT_DIR;
    s.folder = fs::temp_directory_path() / ("tiletable-fuzz-" + std::string(TILETABLE_FUZZ_FILE) +
                                            "-" + std::to_string(::getpid()));
    fs::remove_all(s.folder);
    fs::create_directories(s.folder);
    for (const char* name : kFiles) {
      if (std::string_view(name) != TILETABLE_FUZZ_FILE) {
        fs::create_symlink(shipped / name, s.folder / name);
      } else {
        s.shape.name = name;
      }
      s.shape.otherFiles.emplace_back(name);
    }
    fs::create_directory_symlink(shipped / "fonts", s.folder / "fonts");
    s.file = s.folder / TILETABLE_FUZZ_FILE;
    if (IsLanguageFile(TILETABLE_FUZZ_FILE)) {
      fs::create_directories(s.file.parent_path());
      s.shape.name = TILETABLE_FUZZ_FILE;
      s.shape.otherFiles.emplace_back(TILETABLE_FUZZ_FILE);
    }
    s.shape.recordKind = RecordKindOf(TILETABLE_FUZZ_FILE);
    ReadShippedContext(shipped, s);
    const json top = json::parse(std::ifstream(shipped / TILETABLE_FUZZ_FILE));
    s.shape.fields = fuzz::FieldNamesOf(top);
    // Icons are names with a codepoint, not records with fields.
    if (s.shape.name == "icons.json")
      s.shape.fields.insert(s.shape.fields.end(), {"codepoint", "the"});
    std::atexit([] { fs::remove_all(TheSetup().folder); });
    return s;
  }();
  return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& setup = TheSetup();
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(setup.file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  std::vector<std::string> errors;
  {
    engine::LogCapture quiet;
    const bool loaded = Load(setup, errors);
    if (loaded && !errors.empty()) {
      std::fprintf(stderr, "content loaded but refusals were reported:\n%s\n", errors[0].c_str());
      std::abort();
    }
    if (!loaded && errors.empty()) {
      std::fprintf(stderr, "content refused without a word\n");
      std::abort();
    }
  }
  if (errors.empty()) return 0;
  const json input = ParseInput(text);
  const json* parsed = input.is_discarded() ? nullptr : &input;
  for (const std::string& line : errors) {
    const std::string problem = fuzz::RefusalShapeProblem(line, setup.shape, parsed);
    if (!problem.empty()) {
      std::fprintf(stderr, "refusal %s:\n%s\n", problem.c_str(), line.substr(0, 400).c_str());
      std::abort();
    }
  }
  return 0;
}
