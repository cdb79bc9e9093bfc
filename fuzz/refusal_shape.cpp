#include "fuzz/refusal_shape.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <span>

using nlohmann::json;

namespace fuzz {
namespace {

constexpr std::size_t kMaxLine = 300;

// Problems that concern the whole file, or a record as a whole rather than one of its fields.
constexpr std::string_view kWholePhrases[] = {
    "cannot be read",
    "is a folder",
    "is not a regular file",
    "cannot be opened",
    "not valid JSON",
    "the number ",
    "lists and objects nest deeper",
    "must be an object with named fields",
    "unknown field '",
    "is given twice",
};

bool StartsWithAny(std::string_view text, std::span<const std::string_view> phrases) {
  return std::any_of(phrases.begin(), phrases.end(),
                     [&](std::string_view p) { return text.starts_with(p); });
}

bool ValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t more = 0;
    if (c < 0x80) {
      more = 0;
    } else if ((c & 0xE0u) == 0xC0u && c >= 0xC2u) {
      more = 1;
    } else if ((c & 0xF0u) == 0xE0u) {
      more = 2;
    } else if ((c & 0xF8u) == 0xF0u && c <= 0xF4u) {
      more = 3;
    } else {
      return false;
    }
    if (more > 0 && i + more >= text.size()) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0u) != 0x80u) return false;
    }
    i += more + 1;
  }
  return true;
}

// A field name as a refusal shows it: control characters escaped, cut after 32 bytes as shown.
std::string AsShown(std::string_view key) {
  constexpr std::size_t kShown = 32;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto u = static_cast<unsigned char>(key[i]);
    std::string piece;
    if (key[i] == '\n') {
      piece = "\\n";
    } else if (key[i] == '\t') {
      piece = "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      piece = {'\\', 'x', kHex[u >> 4], kHex[u & 0xFu]};
    } else {
      // A parsed name is UTF-8: a character is its lead byte and the ones that follow it.
      piece = key[i];
      while (i + 1 < key.size() && (static_cast<unsigned char>(key[i + 1]) & 0xC0u) == 0x80u) {
        piece += key[++i];
      }
    }
    if (out.size() + piece.size() > kShown) return out + "...";
    out += piece;
  }
  return out;
}

void CollectKeys(const json& value, std::set<std::string>& keys, int depth = 0) {
  if (depth > 10) return;
  if (value.is_object()) {
    for (const auto& [key, entry] : value.items()) {
      keys.insert(AsShown(key));
      CollectKeys(entry, keys, depth + 1);
    }
  } else if (value.is_array()) {
    for (const json& entry : value) CollectKeys(entry, keys, depth + 1);
  }
}

// The first word of a refusal's place: "playerSprites" of "playerSprites[1] 'x' is not...".
std::string_view FirstWord(std::string_view text) {
  return text.substr(0, text.find_first_of(" :.["));
}

// Whether `text` begins with a field name, whole up to a space, colon, dot or bracket.
bool NamesField(std::string_view text, const std::set<std::string>& known) {
  if (known.contains(std::string(FirstWord(text)))) return true;
  // A name may itself hold those characters, or be cut ("someVeryLongField...").
  return std::any_of(known.begin(), known.end(), [&](const std::string& name) {
    return !name.empty() && text.starts_with(name) &&
           (text.size() == name.size() ||
            std::string_view(" :.[").find(text[name.size()]) != std::string_view::npos);
  });
}

// Whether `part`, what follows a record, names a field of it, also through records nested in
// it ("key 4: unknown field 'x'", a pose key of a clip).
bool NamesFieldOfRecord(std::string_view part, const std::set<std::string>& known, int depth = 0) {
  if (StartsWithAny(part, kWholePhrases) || NamesField(part, known)) return true;
  const std::size_t space = part.find(' ');
  if (depth > 2 || space == part.npos || space == 0) return false;
  std::size_t end = space + 1;
  while (end < part.size() && std::isdigit(static_cast<unsigned char>(part[end]))) ++end;
  if (end == space + 1 || part.substr(end, 2) != ": ") return false;
  return NamesFieldOfRecord(part.substr(end + 2), known, depth + 1);
}

}  // namespace

std::vector<std::string> FieldNamesOf(const json& value) {
  std::set<std::string> keys;
  CollectKeys(value, keys);
  return {keys.begin(), keys.end()};
}

std::string RefusalShapeProblem(std::string_view line, const ContentFileShape& file,
                                const json* input) {
  if (line.size() >= kMaxLine) return "longer than " + std::to_string(kMaxLine) + " bytes";
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return "holds a control character";
  }
  if (!ValidUtf8(line)) return "is not valid UTF-8";

  std::string_view named;
  if (line.starts_with(file.name + ": ")) {
    named = file.name;
  } else {
    for (const std::string& other : file.otherFiles) {
      if (line.starts_with(other + ": ")) named = other;
    }
  }
  if (named.empty()) return "does not start with the name of a content file";
  const std::string_view rest = line.substr(named.size() + 2);
  if (rest.empty()) return "says nothing after the file name";
  if (named != file.name || !input) return {};  // the place cannot be checked without the file
  if (StartsWithAny(rest, kWholePhrases)) return {};

  std::set<std::string> known(file.fields.begin(), file.fields.end());
  CollectKeys(*input, known);
  if (!file.recordKind.empty() && rest.starts_with(file.recordKind + " ")) {
    // "level 4: field ...", "item 3 'coffee': field ...", "icon 'coffee': codepoint ...".
    std::string_view after = rest.substr(file.recordKind.size() + 1);
    std::size_t digits = 0;
    while (digits < after.size() && std::isdigit(static_cast<unsigned char>(after[digits]))) {
      ++digits;
    }
    if (digits == 0 && !after.starts_with("'")) return "names a record without its number or id";
    // The id may itself hold "': ", so every split is tried.
    std::vector<std::string_view> fieldParts;
    if (after.substr(digits).starts_with(": ")) fieldParts.push_back(after.substr(digits + 2));
    for (std::size_t at = after.find("': "); at != after.npos; at = after.find("': ", at + 1)) {
      fieldParts.push_back(after.substr(at + 3));
    }
    if (fieldParts.empty()) return "names a record but no field";
    for (std::string_view part : fieldParts) {
      if (NamesFieldOfRecord(part, known)) return {};
    }
    return "names a record but no field of it";
  }
  if (!NamesField(rest, known)) return "does not begin with a field of the file";
  return {};
}

}  // namespace fuzz
