#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/interface_style.h"

// An item's texts in one language: its name on the label and the line its unlock shows.
struct ItemWording {
  std::string tileName;
  std::string tileUnlockStatement;
};
using ItemWordings = std::map<std::string, ItemWording, std::less<>>;  // by item id

// One file of languages/ as read: every label and every item's texts in that language.
struct LanguageContent {
  std::string code;  // "de", "pt-BR": the file's own name
  InterfaceStyle::Labels labels;
  ItemWordings items;
};

// The language the content's own records are written in (interface.json, items.json).
inline constexpr const char* kContentLanguage = "en";

// Reads every languages/*.json of `folder`, in the order of their codes, and checks each against
// the English: every label and every item of `englishItems` given, nothing else, no text empty,
// and each text with the same placeholders ("{name}") as the English one. An item's name keeps
// to `maxNameLength` characters, as the English does. A file with a problem is left out, with
// one line per problem in `errors` naming the file, the record and the field:
// "languages/de.json: labels: theirTurn has no {name}, which the English has".
std::vector<LanguageContent> ReadLanguages(const std::filesystem::path& folder,
                                           const InterfaceStyle::Labels& english,
                                           const ItemWordings& englishItems,
                                           std::size_t maxNameLength,
                                           std::vector<std::string>& errors);

// The label `key` in the language of `locale` (LanguageOfLocale), read from the content folder's
// files without loading the content: for what the app says before it starts (a data folder
// another run holds). Nothing when the file cannot be read or holds no such label; the caller
// then says it in its own words.
std::optional<std::string> ReadLabelForLocale(const std::filesystem::path& folder,
                                              std::string_view locale, const char* key);

// The placeholders of `text`, each "{word}" once, sorted.
std::vector<std::string> PlaceholdersOf(std::string_view text);

// The characters (code points) of UTF-8 `text`.
std::size_t CharacterCount(std::string_view text);
