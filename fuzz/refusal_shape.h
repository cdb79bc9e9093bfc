#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzz {

// What a content refusal must look like for the player or the content author who reads it.
struct ContentFileShape {
  std::string name;                     // "levels.json"
  std::string recordKind;               // "level", empty in a file of nested records
  std::vector<std::string> fields;      // every field name of the shipped file
  std::vector<std::string> otherFiles;  // the files a refusal may also name
};

// The problem with `line`, a refusal reported while `input` (the bytes of the file `file`) was
// loaded, or empty when its shape is sound: it starts with the name of a content file, is one
// short printable line, and, in the file being read, begins with where the problem is (a record
// and then its field, or a field of the top object) unless the whole file is at fault.
// Every field name in `value`, at any depth, as refusals show them.
std::vector<std::string> FieldNamesOf(const nlohmann::json& value);

std::string RefusalShapeProblem(std::string_view line, const ContentFileShape& file,
                                const nlohmann::json* input);

}  // namespace fuzz
