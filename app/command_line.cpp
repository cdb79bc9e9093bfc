#include "app/command_line.h"

#include <algorithm>
#include <sstream>
#include <string_view>

namespace command_line {

namespace {

constexpr std::size_t kWidth = 80;       // the page's lines, as a terminal shows them
constexpr std::size_t kNameColumn = 28;  // where an option's description starts

// A value refused in this program's words, whole: CLI11 would put the option's name and a colon
// in front of a check's words, and ours already start with the name.
class Refused : public CLI::ParseError {
 public:
  explicit Refused(const std::string& message) : ParseError("Refused", message, 2) {}
};

// `text` in lines of at most `width`, each after `indent` spaces; a line break in the text starts
// a new line, and a word longer than the line has one of its own.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width = kWidth) {
  std::string out;
  const std::string margin(indent, ' ');
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    std::istringstream words{std::string(text.substr(start, stop - start))};
    std::string line;
    for (std::string word; words >> word;) {
      if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
        out += margin + line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    out += line.empty() ? "\n" : margin + line + "\n";
    start = stop + 1;
  }
  return out;
}

// "-h, --help N" as the page shows an option.
std::string OptionName(const CLI::Option& option) {
  std::string name;
  for (const std::string& s : option.get_snames()) name += (name.empty() ? "-" : ", -") + s;
  for (const std::string& l : option.get_lnames()) name += (name.empty() ? "--" : ", --") + l;
  if (!option.get_option_text().empty()) name += " " + option.get_option_text();
  return name;
}

// A name (with its indent), then its description from `column` on: on the next line when the
// name reaches the column.
std::string Row(std::string name, std::size_t column, std::string_view description) {
  if (description.empty()) return name + "\n";
  if (name.size() + 2 > column) {
    name += "\n" + std::string(column, ' ');
  } else {
    name.resize(column, ' ');
  }
  std::string wrapped = Wrapped(description, column);
  if (wrapped.starts_with(std::string(column, ' '))) wrapped.erase(0, column);
  return name + wrapped;
}

// A usage form after its lead ("Usage: tiletable-sim play"), in lines of the page's width that
// go on under its first word; a bracketed group stays whole on its line.
std::string FormLines(const std::string& lead, std::string_view form) {
  std::vector<std::string> words;
  int depth = 0;
  std::string word;
  for (const char c : form) {
    if (c == ' ' && depth == 0) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    depth += c == '[' ? 1 : c == ']' ? -1 : 0;
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  std::string out;
  std::string line = lead;
  for (const std::string& w : words) {
    if (line.size() > lead.size() && line.size() + 1 + w.size() > kWidth) {
      out += line + "\n";
      line = std::string(lead.size(), ' ');
    }
    line += " " + w;
  }
  return out + line + "\n";
}

std::vector<const CLI::App*> Commands(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App*) { return true; });
}

// A refusal of CLI11's own, in this program's words where they differ.
std::string Refusal(const CLI::ParseError& error) {
  const std::string what = error.what();
  if (!dynamic_cast<const CLI::ArgumentMismatch*>(&error)) return what;
  // CLI11 says "--size: 1 required WxH missing" and "--trace was given a disallowed flag
  // override"; these say it plainly.
  const std::size_t colon = what.find(": ");
  if (colon != std::string::npos && std::string_view(what).ends_with(" missing")) {
    return what.substr(0, colon) + " needs a value";
  }
  constexpr std::string_view kOverride = " was given a disallowed flag override";
  if (std::string_view(what).ends_with(kOverride)) {
    const std::string name = what.substr(0, what.size() - kOverride.size());
    return (name.starts_with('-') ? "" : "--") + name + " takes no value";
  }
  return what;
}

bool IsHelp(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

}  // namespace

std::string Listed(const std::vector<std::string>& words, const std::string& last) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == words.size() ? " " + last + " " : ", ") + words[i];
  }
  return text;
}

CLI::Option* AddValue(CLI::App& app, const std::string& name, const std::string& placeholder,
                      const std::string& description, Reader read) {
  CLI::Option* option = app.add_option(name, description);
  // Every value given is read, in order, so the last one counts and none goes unchecked.
  option->option_text(placeholder)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
      ->each([name, read = std::move(read)](const std::string& value) {
        const std::string why = read(value);
        if (!why.empty()) throw Refused(name + " " + why);
      });
  return option;
}

Program::Program(std::string name, std::string summary, std::vector<std::string> forms,
                 std::string text, std::string notes, std::string version)
    : name_(std::move(name)),
      notes_(std::move(notes)),
      version_(std::move(version)),
      app_(std::make_unique<CLI::App>(std::move(summary), name_)) {
  // Unknown words are collected, not thrown at once, so that the first of them is named.
  app_->allow_extras();
  // A flag is given or not: "--headless=maybe" is refused, not read as a truth value.
  app_->option_defaults()->disable_flag_override();
  app_->set_help_flag("-h,--help", "print this help and quit");
  if (!version_.empty())
    app_->set_version_flag("--version", version_, "print the version and quit");
  pages_[app_.get()] = Page{std::move(forms), std::move(text)};
}

CLI::App& Program::AddCommand(const std::string& name, const std::string& summary,
                              std::vector<std::string> forms, std::string text) {
  CLI::App* command = app_->add_subcommand(name, summary);
  app_->require_subcommand(0, 1);
  app_->get_help_ptr()->description("print this help and quit; after a command, that command's");
  command->set_help_flag("-h,--help", "print this command's help and quit");
  pages_[command] = Page{std::move(forms), std::move(text)};
  return *command;
}

Reading Program::Read(const std::vector<std::string>& args) {
  const std::vector<const CLI::App*> commands = Commands(*app_);
  const CLI::App* named = nullptr;
  for (const std::string& arg : args) {
    for (const CLI::App* command : commands) {
      if (!named && arg == command->get_name()) named = command;
    }
  }
  // --help wins over everything else on the line, even a line that would not parse.
  if (std::any_of(args.begin(), args.end(), IsHelp)) {
    return {Reading::Kind::Help, Help(named), named};
  }
  // Then --version, given to the program before any command.
  if (!version_.empty()) {
    for (const std::string& arg : args) {
      if (named && arg == named->get_name()) break;
      if (arg == "--version") return {Reading::Kind::Version, version_, nullptr};
    }
  }
  std::string required;
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
    app_->parse(reversed);
  } catch (const CLI::RequiredError& error) {
    required = error.what();  // said only if nothing unknown is on the line
  } catch (const CLI::ParseError& error) {
    return {Reading::Kind::Refused, Refusal(error), named};
  }
  const std::vector<CLI::App*> given = app_->get_subcommands();
  if (!commands.empty() && given.empty()) {
    std::vector<std::string> names;
    for (const CLI::App* command : commands) names.push_back("'" + command->get_name() + "'");
    return {Reading::Kind::Refused, "the commands are " + Listed(names, "and"), nullptr};
  }
  const CLI::App* command = given.empty() ? nullptr : given.front();
  // The program's own unknown words first, then the command's.
  const std::vector<std::string> before = app_->remaining(false);
  const std::vector<std::string> unknown =
      before.empty() && command ? command->remaining() : before;
  if (!unknown.empty()) {
    const std::string& first = unknown.front();
    const bool option = first.size() > 1 && first[0] == '-';
    const std::string what = option ? "unknown option '" : "unexpected argument '";
    const std::string where = before.empty() && command ? " for " + command->get_name() : "";
    return {Reading::Kind::Refused, what + first + "'" + where, command};
  }
  if (!required.empty()) return {Reading::Kind::Refused, required, command};
  return {Reading::Kind::Run, "", command};
}

std::string Program::Forms(const CLI::App& of, bool asUsage) const {
  const std::string named = name_ + (of.get_parent() ? " " + of.get_name() : "");
  const std::vector<std::string>& forms = pages_.at(&of).forms;
  std::string out;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const std::string lead = !asUsage ? "" : i == 0 ? "Usage: " : "  or:  ";
    out += FormLines(lead + named, forms[i]);
  }
  return out;
}

std::string Program::OptionList(const CLI::App& of, bool withHelp) const {
  std::vector<std::string> groups;
  const std::vector<const CLI::Option*> options = of.get_options();
  for (const CLI::Option* option : options) {
    if (std::find(groups.begin(), groups.end(), option->get_group()) == groups.end()) {
      groups.push_back(option->get_group());
    }
  }
  std::string out;
  for (const std::string& group : groups) {
    std::string rows;
    for (const CLI::Option* option : options) {
      if (option->get_group() != group || (!withHelp && option == of.get_help_ptr())) continue;
      const std::string indent(withHelp ? 2 : 4, ' ');
      rows += Row(indent + OptionName(*option), kNameColumn, option->get_description());
    }
    if (rows.empty()) continue;
    out += withHelp ? "\n" + group + ":\n" + rows : rows;
  }
  return out;
}

// A command as the program's whole page shows it: its forms, what it does, its options.
std::string Program::CommandPart(const CLI::App& command) const {
  return "\n" + Forms(command, false) + Wrapped(pages_.at(&command).text, 2) + "\n" +
         OptionList(command, false);
}

std::string Program::Help(const CLI::App* command) const {
  const CLI::App& of = command ? *command : *app_;
  const std::string title = command ? name_ + " " + command->get_name() : name_;
  std::string page = Wrapped(title + " - " + of.get_description(), 0) + "\n" + Forms(of, true);
  if (!pages_.at(&of).text.empty()) page += "\n" + Wrapped(pages_.at(&of).text, 0);
  page += OptionList(of, true);
  if (!command) {
    const std::vector<const CLI::App*> commands = Commands(*app_);
    if (!commands.empty()) {
      page += "\nCommands:\n";
      for (const CLI::App* c : commands)
        page += Row("  " + c->get_name(), 16, c->get_description());
    }
    for (const CLI::App* c : commands) page += CommandPart(*c);
  }
  if (!notes_.empty()) page += "\n" + Wrapped(notes_, 0);
  return page;
}

}  // namespace command_line
