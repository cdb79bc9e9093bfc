/*
 * Reads the translations under languages/ and holds each against the English, which serves as the
 * template: its labels and items decide what a file must give, its placeholders what each text
 * must contain. ReadLanguages lists the files, sorts their codes and passes them one by one to a
 * LanguageReader, which returns a whole language or adds errors and leaves it out.
 * ReadLabelForLocale uses the same listing but picks a single label straight from the JSON,
 * without those checks.
 */
#include "game/levels/language_content.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/levels/content_reader.h"
#include "game/ui/language_choice.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFolder = "languages";
// More would be no language the game ships, but a folder of stray files.
constexpr std::size_t kMaxLanguages = 64;

// Gives "none" for an empty list, so that an error message never breaks off where the placeholders
// should stand.
std::string Joined(const std::vector<std::string>& words) {
  if (words.empty()) return "none";
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// `text`, read under `field`, says what the English says in the same places.
void CheckPlaceholders(RecordReader& r, const char* field, const std::string& text,
                       const std::string& english) {
  // Both lists come sorted and without repeats, so word order and repetition are free in a
  // translation: "{a} beats {b}" matches "{b} loses to {a}", but a text without {b} does not.
  const std::vector<std::string> have = PlaceholdersOf(text);
  const std::vector<std::string> want = PlaceholdersOf(english);
  if (have != want) {
    r.Error(std::string(field) + " has placeholders " + Joined(have) + ", the English " +
            Joined(want));
  }
}

// The language files of the folder, by code: only the JSON files count.
std::vector<std::string> LanguageFiles(const fs::path& folder, std::vector<std::string>& errors) {
  std::vector<std::string> codes;
  std::error_code ec;
  const fs::path languages = folder / kFolder;
  if (!fs::is_directory(languages, ec)) return codes;  // English alone
  // The error_code overloads keep a folder that cannot be read from throwing. A failed step sets
  // `ec` and ends the loop; the codes found until then are still returned, with the error reported
  // below.
  for (fs::directory_iterator it(languages, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() != ".json") continue;
    // Tested before the code is added, so 64 files pass and the 65th gives one error and ends the
    // listing.
    if (codes.size() == kMaxLanguages) {
      errors.push_back(std::string(kFolder) + ": more than " + std::to_string(kMaxLanguages) +
                       " language files");
      break;
    }
    codes.push_back(path.stem().string());
  }
  if (ec) errors.push_back(std::string(kFolder) + ": cannot be listed: " + ec.message());
  // A directory is listed in no specified order; sorting makes the order of languages and of their
  // errors the same on each run.
  std::sort(codes.begin(), codes.end());
  return codes;
}

// A language's code as its file is named: "de", "pt-BR".
bool IsLanguageCode(std::string_view code) {
  // Without a dash `find` gives npos, and substr(0, npos) is then the whole code. "pt-BR" splits
  // into "pt" and "BR"; "de-" has a dash but an empty region and is refused, as is "zh-Hant" with
  // its four letters.
  const std::size_t dash = code.find('-');
  const std::string_view language = code.substr(0, dash);
  const std::string_view region = dash == std::string_view::npos ? "" : code.substr(dash + 1);
  const bool lowerLanguage =
      (language.size() == 2 || language.size() == 3) &&
      std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  const bool upperRegion =
      dash == std::string_view::npos ||
      (region.size() == 2 &&
       std::all_of(region.begin(), region.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  return lowerLanguage && upperRegion;
}

// Keeps references to the folder, the English texts and the error list, so these must outlive it.
// One reader serves all files, as nothing is carried from one Read to the next except the growing
// error list.
class LanguageReader {
 public:
  LanguageReader(const fs::path& folder, const InterfaceStyle::Labels& english,
                 const ItemWordings& englishItems, std::size_t maxNameLength,
                 std::vector<std::string>& errors)
      : folder_(folder),
        english_(english),
        englishItems_(englishItems),
        maxNameLength_(maxNameLength),
        errors_(errors) {}

  std::optional<LanguageContent> Read(const std::string& code) {
    const std::string file = std::string(kFolder) + "/" + code + ".json";
    // Counted anew for each file, so problems in one language do not drop the next.
    const std::size_t errorsBefore = errors_.size();
    json root;
    if (!ReadContentFile(folder_, file.c_str(), "", "", root, errors_)) return std::nullopt;
    LanguageContent language;
    language.code = code;
    RecordReader r(file, root, errors_);
    if (auto named = r.String("language"); named && *named != code) {
      r.Error("language " + Quote(*named) + " is not " + Quote(code) + ", the file's name");
    }
    // A wrong name does not end the read: labels and items are still checked, so one run reports
    // the file's other problems too.
    if (code == kContentLanguage) {
      r.Error(Quote(code) + " is the language of the content's own records; it has no file");
    } else if (!IsLanguageCode(code)) {
      r.Error("the name " + Quote(code) +
              " is no language code: two or three small letters, a region after a dash (pt-BR)");
    }
    r.Nested("labels", [&](RecordReader& labels) { ReadLabels(labels, language.labels); });
    r.Nested("items", [&](RecordReader& items) { ReadItems(items, language.items); });
    r.RejectUnknownFields();
    if (errors_.size() != errorsBefore) return std::nullopt;
    return language;
  }

 private:
  void ReadLabels(RecordReader& r, InterfaceStyle::Labels& labels) {
    for (const auto member : kLabelWordings) {
      Wording& wording = labels.*member;
      const auto text = r.String(wording.key);
      if (!text) continue;
      CheckPlaceholders(r, wording.key, *text, (english_.*member).text);
      wording.text = *text;
    }
  }

  void ReadItems(RecordReader& r, ItemWordings& items) {
    // Walks the English items, not the file's, so an item the translation lacks is asked for and
    // noticed.
    for (const auto& [id, english] : englishItems_) {
      const json* record = r.Object(id.c_str());
      if (!record) continue;
      RecordReader item(r.PathOf(id), *record, errors_);
      auto name = item.String("tileName");
      auto statement = item.String("tileUnlockStatement");
      item.RejectUnknownFields();
      // Counts characters, not bytes: in bytes, a name with accents or in a non-Latin script would
      // reach the limit too soon.
      if (name && CharacterCount(*name) > maxNameLength_) {
        item.Error("tileName " + Quote(*name) + " is longer than " +
                   std::to_string(maxNameLength_) + " characters, too long for its label");
      }
      if (name) CheckPlaceholders(item, "tileName", *name, english.tileName);
      if (statement) {
        CheckPlaceholders(item, "tileUnlockStatement", *statement, english.tileUnlockStatement);
      }
      // An item that failed a check above may still be stored; Read then drops the whole language
      // because the error count has grown.
      if (name && statement) items.emplace(id, ItemWording{*name, *statement});
    }
    // An id the items do not have is refused as an unknown field.
    r.RejectUnknownFields();
  }

  const fs::path& folder_;
  const InterfaceStyle::Labels& english_;
  const ItemWordings& englishItems_;
  std::size_t maxNameLength_;
  std::vector<std::string>& errors_;
};

}  // namespace

std::vector<LanguageContent> ReadLanguages(const fs::path& folder,
                                           const InterfaceStyle::Labels& english,
                                           const ItemWordings& englishItems,
                                           std::size_t maxNameLength,
                                           std::vector<std::string>& errors) {
  LanguageReader reader(folder, english, englishItems, maxNameLength, errors);
  std::vector<LanguageContent> languages;
  for (const std::string& code : LanguageFiles(folder, errors)) {
    if (auto language = reader.Read(code)) languages.push_back(std::move(*language));
  }
  return languages;
}

std::optional<std::string> ReadLabelForLocale(const fs::path& folder, std::string_view locale,
                                              const char* key) {
  std::vector<std::string> errors;  // a file that does not read is no label: nothing to add
  // The content's own language goes in first because it has no file under languages/ and would
  // otherwise be missing from the choice.
  std::vector<Language> languages{{kContentLanguage, {}}};
  for (std::string& code : LanguageFiles(folder, errors))
    languages.push_back({std::move(code), {}});
  const std::string& code = languages[LanguageOfLocale(languages, locale)].code;
  const std::string file =
      code == kContentLanguage ? "interface.json" : std::string(kFolder) + "/" + code + ".json";
  json root;
  if (!ReadContentFile(folder, file.c_str(), "", "", root, errors)) return std::nullopt;
  // On a root that is not an object `find` gives end(), so such a file also ends in no label.
  const auto labels = root.find("labels");
  if (labels == root.end() || !labels->is_object()) return std::nullopt;
  const auto label = labels->find(key);
  // The order matters: the type is tested before get<std::string>(), which throws on a value that
  // is not a string.
  if (label == labels->end() || !label->is_string() || label->get<std::string>().empty()) {
    return std::nullopt;
  }
  return label->get<std::string>();
}

std::vector<std::string> PlaceholdersOf(std::string_view text) {
  std::vector<std::string> found;
  // Resumes one past the opening brace; an opening brace with no closing one after it ends the
  // search, since later ones could have none either.
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    found.emplace_back(text.substr(open, close - open + 1));
  }
  std::sort(found.begin(), found.end());
  // std::unique drops only neighbouring repeats, so the sort has to come first.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// "Zoë" is 4 bytes in UTF-8 but counts as 3, as the second byte of "ë" is a continuation byte. A
// combining accent is a code point of its own and counts separately.
std::size_t CharacterCount(std::string_view text) {
  // Every byte but a continuation byte (10xxxxxx) starts a character.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}
