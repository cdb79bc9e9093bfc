#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.h"

// Reads the fields of one content record, checking each, and writes every problem as a line
// that names the file, the record and the field: "levels.json: level 4: columnLength is 0 ...".
class RecordReader {
 public:
  RecordReader(std::string where, const nlohmann::json& record, std::vector<std::string>& errors);

  std::optional<std::string> String(const char* field);
  std::optional<std::int32_t> Int(const char* field, std::int32_t min, std::int32_t max);
  std::optional<engine::Color> Color(const char* field);
  // The field as a list of strings (ids).
  std::optional<std::vector<std::string>> StringList(const char* field);
  // The field as an object, for nested records; null when missing or not an object.
  const nlohmann::json* Object(const char* field);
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

// "#rrggbb" or "#rrggbbaa".
std::optional<engine::Color> ParseColor(const std::string& text);
