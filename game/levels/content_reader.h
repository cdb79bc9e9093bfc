#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.h"
#include "engine/math/vector.h"

// The most a content file may hold. The shipped ones are tens of KiB; a file this large is a
// mistake, and reading it whole would cost seconds and hundreds of MiB.
inline constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t{16} << 20;

// Parses the content file `name` in `folder` into `root`. On a problem adds one line naming the
// file and, where the parse got that far, the record and field, and returns false: a file that
// is missing, a folder or larger than kMaxContentFileBytes, text that is not JSON, a number out of
// range, a field given twice, lists and objects nested deeper than any content needs. `listField`
// and `recordKind` name the records: "levels" and "level" give "levels.json: level 4:
// boyPlayerSeed: ...". In a file without a list (`listField` empty) the objects of its top object
// are records named by their path: "interface.json: screens.result: ease: ...".
bool ReadContentFile(const std::filesystem::path& folder, const char* name, const char* listField,
                     const char* recordKind, nlohmann::json& root,
                     std::vector<std::string>& errors);

// Reads the fields of one content record, checking each, and writes every problem as a line
// that names the file, the record and the field: "levels.json: level 4: columnLength is 0 ...".
class RecordReader {
 public:
  RecordReader(std::string where, const nlohmann::json& record, std::vector<std::string>& errors);

  std::optional<std::string> String(const char* field);
  std::optional<std::int32_t> Int(const char* field, std::int32_t min, std::int32_t max);
  // A finite number from `min` to `max`; whole numbers count too.
  std::optional<float> Float(const char* field, float min, float max);
  std::optional<engine::Color> Color(const char* field);
  // A list of three finite numbers, each from `min` to `max`.
  std::optional<engine::Vector3> Vector3(const char* field, float min, float max);
  // Whether the record has the field, for the few that may be left out.
  bool Has(const char* field) const;
  // The field as a list of strings (ids).
  std::optional<std::vector<std::string>> StringList(const char* field);
  // The field as an object, for nested records; null when missing or not an object.
  const nlohmann::json* Object(const char* field);
  // The field as a list, for the records of a file; null when missing or not a list.
  const nlohmann::json* List(const char* field);
  // How a record below this one is named: "scene.json: tiles" under the file,
  // "scene.json: tiles.back" below that.
  std::string PathOf(std::string_view field) const;
  // Reads the object `field` with `read` (given a reader of it), then refuses its unknown
  // fields. A missing field, or one that is no object, this reader reports.
  template <class Read>
  void Nested(const char* field, Read read) {
    const nlohmann::json* record = Object(field);
    if (!record) return;
    RecordReader nested(PathOf(field), *record, errors_);
    read(nested);
    nested.RejectUnknownFields();
  }
  // Reports the fields of the record that no reader asked for, so a misspelt field is not
  // silently ignored. Call after reading all fields.
  void RejectUnknownFields();

  void Error(const std::string& message);
  const std::string& where() const { return where_; }
  bool ok() const { return errors_.size() == errorsAtStart_; }

 private:
  const nlohmann::json* Field(const char* field);

  std::string where_;
  const nlohmann::json& record_;
  std::vector<std::string>& errors_;
  std::size_t errorsAtStart_;
  std::vector<std::string> read_;
};

// Sets `target` to a value that was read; leaves it as it was when reading refused it.
template <class T>
void Put(T& target, std::optional<T> value) {
  if (value) target = std::move(*value);
}

// A value as a problem line shows it: in single quotes, control characters and bytes that are no
// UTF-8 escaped ("\\xe9"), and only its first few characters, so one huge value cannot flood the
// report.
std::string Quote(std::string_view text);

// A name from the file (a theme's, say) as a record's path shows it: escaped and cut like Quote,
// without the quotes, as the parse names the fields it is in: "themes.Kitchen".
std::string FieldName(std::string_view name);

// "#rrggbb" or "#rrggbbaa".
std::optional<engine::Color> ParseColor(const std::string& text);

// Exactly four lowercase hexadecimal digits, "f26e"; nothing else (no spaces, sign or prefix).
std::optional<std::uint32_t> ParseCodepoint(std::string_view text);
