#include "game/levels/content_reader.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

RecordReader::RecordReader(std::string where, const nlohmann::json& record,
                           std::vector<std::string>& errors)
    : where_(std::move(where)), record_(record), errors_(errors), errorsAtStart_(errors.size()) {
  if (!record_.is_object()) Error("must be an object with named fields");
}

void RecordReader::Error(const std::string& message) {
  errors_.push_back(where_ + ": " + message);
}

const nlohmann::json* RecordReader::Field(const char* field) {
  read_.emplace_back(field);
  if (!record_.is_object()) return nullptr;
  auto it = record_.find(field);
  if (it == record_.end()) {
    Error(std::string(field) + " is missing");
    return nullptr;
  }
  return &*it;
}

std::optional<std::string> RecordReader::String(const char* field) {
  const nlohmann::json* value = Field(field);
  if (!value) return std::nullopt;
  if (!value->is_string()) {
    Error(std::string(field) + " must be text");
    return std::nullopt;
  }
  std::string text = value->get<std::string>();
  if (text.empty()) {
    Error(std::string(field) + " is empty");
    return std::nullopt;
  }
  return text;
}

std::optional<std::int32_t> RecordReader::Int(const char* field, std::int32_t min,
                                              std::int32_t max) {
  const nlohmann::json* value = Field(field);
  if (!value) return std::nullopt;
  if (!value->is_number_integer()) {
    Error(std::string(field) + " must be a whole number");
    return std::nullopt;
  }
  // Read wide, so a number beyond 32 bits is reported rather than wrapped.
  const auto wide = value->is_number_unsigned()
                        ? static_cast<long double>(value->get<std::uint64_t>())
                        : static_cast<long double>(value->get<std::int64_t>());
  if (wide < min || wide > max) {
    Error(std::string(field) + " is " + value->dump() + "; it must be from " + std::to_string(min) +
          " to " + std::to_string(max));
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value->get<std::int64_t>());
}

std::optional<engine::Color> RecordReader::Color(const char* field) {
  std::optional<std::string> text = String(field);
  if (!text) return std::nullopt;
  std::optional<engine::Color> color = ParseColor(*text);
  if (!color) Error(std::string(field) + " '" + *text + "' is not a colour like #rrggbb");
  return color;
}

std::optional<std::vector<std::string>> RecordReader::StringList(const char* field) {
  const nlohmann::json* value = Field(field);
  if (!value) return std::nullopt;
  if (!value->is_array()) {
    Error(std::string(field) + " must be a list of ids");
    return std::nullopt;
  }
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < value->size(); ++i) {
    const nlohmann::json& entry = (*value)[i];
    if (!entry.is_string() || entry.get<std::string>().empty()) {
      Error(std::string(field) + "[" + std::to_string(i) + "] must be an id");
      return std::nullopt;
    }
    ids.push_back(entry.get<std::string>());
  }
  return ids;
}

const nlohmann::json* RecordReader::Object(const char* field) {
  const nlohmann::json* value = Field(field);
  if (value && !value->is_object()) {
    Error(std::string(field) + " must be an object with named fields");
    return nullptr;
  }
  return value;
}

void RecordReader::RejectUnknownFields() {
  if (!record_.is_object()) return;
  for (const auto& [key, value] : record_.items()) {
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) {
      Error("unknown field '" + key + "'");
    }
  }
}

std::optional<engine::Color> ParseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
    int value = 0;
    for (std::size_t d = 0; d < 2; ++d) {
      const char ch = text[1 + c * 2 + d];
      int digit;
      if (ch >= '0' && ch <= '9') {
        digit = ch - '0';
      } else if (ch >= 'a' && ch <= 'f') {
        digit = ch - 'a' + 10;
      } else if (ch >= 'A' && ch <= 'F') {
        digit = ch - 'A' + 10;
      } else {
        return std::nullopt;
      }
      value = value * 16 + digit;
    }
    channels[c] = static_cast<float>(value) / 255.0f;
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}
