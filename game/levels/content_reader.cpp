#include "game/levels/content_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/charconv_compat.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The deepest content is a character's model colour: file, list, record, model, colour. Allow
// some room for a wrong type to be reported as such, and refuse anything deeper while parsing,
// before a deep value exists: copying or printing one would recurse off the end of the stack.
constexpr int kMaxNesting = 8;
constexpr std::size_t kQuoteLength = 40;
constexpr std::size_t kKeyLength = 32;
constexpr std::size_t kParserMessageLength = 160;
constexpr std::size_t kParserMessageMin = 60;
// What a problem line from the parse may take, so it reads as one line in a terminal.
constexpr std::size_t kLineLength = 270;

std::string Hex(unsigned char u) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {'\\', 'x', kDigits[u >> 4], kDigits[u & 0xFu]};
}

// The length of the well-formed UTF-8 character at the start of `text`, or 0 when it is none.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(k) & 0xC0u) != 0x80u) return 0;
  }
  return length;
}

// Text for a problem line: control characters and bytes that are no UTF-8 escaped, and cut, never
// inside a character, where it would pass `max` bytes as shown (an escaped byte shows as four),
// with "..." where it was cut.
std::string Printable(std::string_view text, std::size_t max) {
  std::string out;
  out.reserve(std::min(text.size(), max) + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    std::size_t length = 1;
    std::string piece;
    if (c == '\n') {
      piece = "\\n";
    } else if (c == '\t') {
      piece = "\\t";
    } else if (u >= 0x80) {
      // The parser quotes the bytes it stopped at, which may be no UTF-8 at all (a file saved
      // as Latin-1): those are shown as numbers, so the line stays readable text.
      length = Utf8Length(text.substr(i));
      piece = length == 0 ? Hex(u) : std::string(text.substr(i, length));
      length = std::max<std::size_t>(length, 1);
    } else if (u < 0x20 || u == 0x7F) {
      piece = Hex(u);
    } else {
      piece = c;
    }
    if (out.size() + piece.size() > max) return out + "...";
    out += piece;
    i += length - 1;
  }
  return out;
}

// A bound as a person writes it: "10", "0.5".
std::string Shortest(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// A refusal found while parsing, thrown from the parser's callback to stop the parse at once.
class ParseRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Follows the parse through the file's lists and objects, so a problem can be placed by record
// and field, and refuses what the parser itself lets through.
class ParsePath {
 public:
  bool operator()(int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= kMaxNesting) {
          throw ParseRefusal("lists and objects nest deeper than " + std::to_string(kMaxNesting) +
                             " levels; content needs no more than 4");
        }
        steps_.push_back(Step{event == json::parse_event_t::array_start, 0, {}, {}});
        break;
      case json::parse_event_t::key: {
        Step& top = steps_.back();
        top.key = parsed.get<std::string>();
        // The parser would keep the last of two equal keys and drop the first without a word.
        if (!top.keys.insert(top.key).second) throw ParseRefusal("is given twice");
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        steps_.pop_back();
        Completed();
        break;
      case json::parse_event_t::value:
        Completed();
        break;
    }
    return true;
  }

  // Where the parse is: "level 4: playerSprites[1]", "icon 'coffee'", "font",
  // "screens.result: ease", or nothing when
  // it is not inside a field of the file's top object.
  std::string Location(std::string_view listField, std::string_view recordKind) const {
    if (steps_.empty() || steps_[0].array || steps_[0].key.empty()) return {};
    std::string out;
    std::size_t next = 1;
    bool afterKey = false;
    if (steps_[0].key == listField && steps_.size() > 1) {
      const Step& list = steps_[1];
      if (list.array) {
        out = std::string(recordKind) + " " + std::to_string(list.index + 1);
      } else if (!list.key.empty()) {
        out = std::string(recordKind) + " " + Quote(list.key);
      } else {
        out = std::string(listField);
      }
      next = 2;
    } else {
      // Records nested in the top object are named by their path, "screens.result", as their
      // readers name them; the field being read follows as in a list's record.
      out = Printable(steps_[0].key, kKeyLength);
      for (; next + 1 < steps_.size() && next < 3; ++next) {
        const Step& step = steps_[next];
        if (step.array || step.key.empty()) break;
        out += "." + Printable(step.key, kKeyLength);
      }
      afterKey = true;  // a list in it is shown as "glyphs.sadEmojis[2]"
    }
    // A record's fields, as the record readers name them: "model: skin", "enemySprites[2]".
    for (std::size_t shown = 0; next < steps_.size() && shown < 2; ++next, ++shown) {
      const Step& step = steps_[next];
      if (step.array && afterKey) {
        out += "[" + std::to_string(step.index) + "]";
        afterKey = false;
      } else if (!step.array && !step.key.empty()) {
        out += ": " + Printable(step.key, kKeyLength);
        afterKey = true;
      } else {
        break;
      }
    }
    return out;
  }

 private:
  struct Step {
    bool array;
    std::size_t index;  // of the entry being read, in a list
    std::string key;    // of the field being read, in an object
    std::set<std::string, std::less<>> keys;
  };

  void Completed() {
    if (!steps_.empty() && steps_.back().array) ++steps_.back().index;
  }

  std::vector<Step> steps_;
};

// The parser's own message, without its exception tag and cut short: a bad token can be huge.
std::string ParserMessage(const json::exception& e, std::size_t length) {
  std::string_view what = e.what();
  if (const std::size_t tag = what.find("] "); what.starts_with("[json.") && tag != what.npos) {
    what.remove_prefix(tag + 2);
  }
  if (e.id == 406) {  // "number overflow parsing '1e309'"
    const std::size_t open = what.find('\'');
    const std::size_t close = what.rfind('\'');
    if (open != what.npos && close > open) {
      return "the number " + Printable(what.substr(open + 1, close - open - 1), kQuoteLength) +
             " is out of range";
    }
  }
  if (what.starts_with("parse error at ")) {
    what.remove_prefix(std::string_view("parse error ").size());
    return "not valid JSON " + Printable(what, length);
  }
  return "not valid JSON: " + Printable(what, length);
}

// The whole file as text, or nothing with `error` set.
std::optional<std::string> ReadText(const fs::path& file, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) {
    error = "cannot be read from " + file.parent_path().string();
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    error = "is a folder, not a file";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    error = "is not a regular file";  // a pipe or a device could block the start for ever
    return std::nullopt;
  }
  const std::string tooLarge = "is larger than " + std::to_string(kMaxContentFileBytes >> 20) +
                               " MiB, more than any content needs";
  if (fs::file_size(file, ec) > kMaxContentFileBytes && !ec) {
    error = tooLarge;  // refused before a byte is read: parsing it would take seconds and memory
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxContentFileBytes) {
      error = tooLarge;  // it grew while being read
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = "cannot be read to its end";
    return std::nullopt;
  }
  return text;
}

}  // namespace

bool ReadContentFile(const fs::path& folder, const char* name, const char* listField,
                     const char* recordKind, json& root, std::vector<std::string>& errors) {
  std::string error;
  const std::optional<std::string> text = ReadText(folder / name, error);
  if (!text) {
    errors.push_back(std::string(name) + ": " + error);
    return false;
  }
  ParsePath path;
  std::string line = name;
  try {
    root = json::parse(*text, std::ref(path));
    return true;
  } catch (const ParseRefusal& e) {
    const std::string where = path.Location(listField, recordKind);
    line.append(": ").append(where.empty() ? "" : where + ": ").append(e.what());
  } catch (const json::exception& e) {
    const std::string where = path.Location(listField, recordKind);
    line.append(": ").append(where.empty() ? "" : where + ": ");
    // Deep in long field names the parser's message gets what room the line has left.
    const std::size_t room = kLineLength - std::min(line.size(), kLineLength - kParserMessageMin);
    line.append(ParserMessage(e, std::min(room, kParserMessageLength)));
  }
  errors.push_back(std::move(line));
  root = json();
  return false;
}

std::string FieldName(std::string_view name) {
  return Printable(name, kKeyLength);
}

std::string Quote(std::string_view text) {
  std::string quoted = "'";
  quoted.append(Printable(text, kQuoteLength)).append("'");
  return quoted;
}

RecordReader::RecordReader(std::string where, const json& record, std::vector<std::string>& errors)
    : where_(std::move(where)), record_(record), errors_(errors), errorsAtStart_(errors.size()) {
  if (!record_.is_object()) Error("must be an object with named fields");
}

void RecordReader::Error(const std::string& message) {
  errors_.push_back(where_ + ": " + message);
}

const json* RecordReader::Field(const char* field) {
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
  const json* value = Field(field);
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
  const json* value = Field(field);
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

std::optional<float> RecordReader::Float(const char* field, float min, float max) {
  const json* value = Field(field);
  if (!value) return std::nullopt;
  if (!value->is_number()) {
    Error(std::string(field) + " must be a number");
    return std::nullopt;
  }
  const auto number = value->get<double>();
  if (!std::isfinite(number)) {
    Error(std::string(field) + " must be a finite number");
    return std::nullopt;
  }
  if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
    Error(std::string(field) + " is " + value->dump() + "; it must be from " + Shortest(min) +
          " to " + Shortest(max));
    return std::nullopt;
  }
  return static_cast<float>(number);
}

std::optional<engine::Color> RecordReader::Color(const char* field) {
  std::optional<std::string> text = String(field);
  if (!text) return std::nullopt;
  std::optional<engine::Color> color = ParseColor(*text);
  if (!color) Error(std::string(field) + " " + Quote(*text) + " is not a colour like #rrggbb");
  return color;
}

std::optional<engine::Vector3> RecordReader::Vector3(const char* field, float min, float max) {
  const json* value = Field(field);
  if (!value) return std::nullopt;
  const std::string must = std::string(field) + " must be a list of 3 numbers, each from " +
                           Shortest(min) + " to " + Shortest(max);
  if (!value->is_array() || value->size() != 3) {
    Error(must);
    return std::nullopt;
  }
  engine::Vector3 out{0.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    const json& entry = (*value)[i];
    const double number = entry.is_number() ? entry.get<double>() : std::nan("");
    if (!std::isfinite(number) || number < static_cast<double>(min) ||
        number > static_cast<double>(max)) {
      Error(must + "; [" + std::to_string(i) + "] is " + Quote(entry.dump()));
      return std::nullopt;
    }
    out[static_cast<glm::length_t>(i)] = static_cast<float>(number);
  }
  return out;
}

bool RecordReader::Has(const char* field) const {
  return record_.is_object() && record_.contains(field);
}

std::optional<std::vector<std::string>> RecordReader::StringList(const char* field) {
  const json* value = Field(field);
  if (!value) return std::nullopt;
  if (!value->is_array()) {
    Error(std::string(field) + " must be a list of ids");
    return std::nullopt;
  }
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < value->size(); ++i) {
    const json& entry = (*value)[i];
    if (!entry.is_string() || entry.get<std::string>().empty()) {
      Error(std::string(field) + "[" + std::to_string(i) + "] must be an id");
      return std::nullopt;
    }
    ids.push_back(entry.get<std::string>());
  }
  return ids;
}

const json* RecordReader::Object(const char* field) {
  const json* value = Field(field);
  if (value && !value->is_object()) {
    Error(std::string(field) + " must be an object with named fields");
    return nullptr;
  }
  return value;
}

const json* RecordReader::List(const char* field) {
  const json* value = Field(field);
  if (value && !value->is_array()) {
    Error(std::string(field) + " must be a list");
    return nullptr;
  }
  return value;
}

std::string RecordReader::PathOf(std::string_view field) const {
  std::string path = where_;
  path.append(where_.find(": ") == std::string::npos ? ": " : ".").append(field);
  return path;
}

void RecordReader::RejectUnknownFields() {
  if (!record_.is_object()) return;
  for (const auto& [key, value] : record_.items()) {
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) {
      Error("unknown field " + Quote(key));
    }
  }
}

namespace {

int HexDigit(char ch, bool upperToo) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (upperToo && ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<engine::Color> ParseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
    const int high = HexDigit(text[1 + c * 2], true);
    const int low = HexDigit(text[2 + c * 2], true);
    if (high < 0 || low < 0) return std::nullopt;
    channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<std::uint32_t> ParseCodepoint(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  std::uint32_t value = 0;
  for (char ch : text) {
    const int digit = HexDigit(ch, false);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}
