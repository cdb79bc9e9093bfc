#pragma once

// The conventions both programs keep on their command lines, over CLI11: a help page in the shape
// help2man reads (a line naming the program, the usage forms, the options with what they do),
// values read whole by this project's own rules, and a refusal in one line that names the
// option. --help wins over everything else on the line, then --version.

#include <CLI/CLI.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/charconv_compat.h"

namespace command_line {

// Reads one value into its place, or says why not: the words after the option's name, such as
// "takes a count from 1, not 'x'". Empty when the value is taken.
using Reader = std::function<std::string(const std::string& value)>;

// The whole of the text as a number from `min` to `max`; never infinite or NaN.
template <class T>
bool ReadNumber(const std::string& text, T& out, T min, T max) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written so that a NaN fails too.
  if (ec != std::errc{} || end != text.data() + text.size() || !(value >= min && value <= max)) {
    return false;
  }
  out = value;
  return true;
}

// A number from `min` to `max`; `takes` words it for a refusal ("takes a count from 1").
template <class T>
Reader Number(T& into, T min, T max, std::string takes) {
  return [&into, min, max, takes = std::move(takes)](const std::string& value) {
    return ReadNumber(value, into, min, max) ? std::string() : takes + ", not '" + value + "'";
  };
}

// A name that is not empty; `what` is "a folder" or "a file". An empty name would fall back to
// a default without a word.
template <class Name>
Reader NonEmpty(Name& into, std::string what) {
  return [&into, what = std::move(what)](const std::string& value) {
    if (value.empty()) return "takes " + what + ", not an empty name";
    into = value;
    return std::string();
  };
}

// The words listed as "a, b or c" (`last` "or"), or "a, b and c".
std::string Listed(const std::vector<std::string>& words, const std::string& last);

// One of the named values.
template <class T>
Reader OneOf(T& into, std::vector<std::pair<std::string, T>> choices) {
  return [&into, choices = std::move(choices)](const std::string& value) {
    std::vector<std::string> names;
    for (const auto& [name, choice] : choices) {
      if (name == value) {
        into = choice;
        return std::string();
      }
      names.push_back(name);
    }
    return "is " + Listed(names, "or") + ", not '" + value + "'";
  };
}

// An option with one value, `placeholder` in the help ("N", "DIR"), read by `read` each time it
// is given (the last one given counts).
CLI::Option* AddValue(CLI::App& app, const std::string& name, const std::string& placeholder,
                      const std::string& description, Reader read);

// What a command line asked for once read.
struct Reading {
  enum class Kind { Run, Help, Version, Refused };
  Kind kind = Kind::Run;
  // Help: the page to print; Version: the line; Refused: the reason, in one line.
  std::string text;
  // The command given, for a program that has them; null for none.
  const CLI::App* command = nullptr;
};

// A program's command line: its options, and its commands if it has them (a line names one).
class Program {
 public:
  // `forms` are the usage forms without the program's name ("--headless --frames N [OPTIONS]"),
  // wrapped to the page's width where they are told;
  // `text` is told below them, `notes` at the end of every page of the program.
  Program(std::string name, std::string summary, std::vector<std::string> forms, std::string text,
          std::string notes, std::string version);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  CLI::App& app() { return *app_; }
  // A command, its forms without the program's and the command's names.
  CLI::App& AddCommand(const std::string& name, const std::string& summary,
                       std::vector<std::string> forms, std::string text);

  // Parses `args`: the program's name is not among them.
  Reading Read(const std::vector<std::string>& args);

  // The whole help page, every command in full; or one command's page.
  std::string Help(const CLI::App* command = nullptr) const;

 private:
  struct Page {
    std::vector<std::string> forms;
    std::string text;
  };
  // The usage forms of the program or a command: as its usage ("Usage:", then "  or:"), or
  // as the whole page lists a command.
  std::string Forms(const CLI::App& of, bool asUsage) const;
  std::string OptionList(const CLI::App& of, bool withHelp) const;
  std::string CommandPart(const CLI::App& command) const;

  std::string name_;
  std::string notes_;
  std::string version_;
  std::unique_ptr<CLI::App> app_;
  std::map<const CLI::App*, Page> pages_;
};

}  // namespace command_line
