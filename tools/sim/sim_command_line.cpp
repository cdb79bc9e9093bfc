/*
 * Declares the commands and options of the simulator and reads an argument list into a SimLine.
 * Constructing SimCommandLine binds each option to a field of that SimLine or to a member of its
 * own; Read then parses, which fills them. When a command is to run, Agreement checks the rules
 * that span several options and copies over the values that could not be bound directly. A
 * non-empty message from it turns the reading into a refusal.
 */
#include "tools/sim/sim_command_line.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using command_line::AddValue;
using command_line::NonEmpty;
using command_line::Number;
using command_line::OneOf;

// Only the type's own limit caps a level here; how many levels the content has plays no part in
// reading the line.
constexpr std::int32_t kLastLevel = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kLastSeed = std::numeric_limits<std::uint64_t>::max();

// The options more than one command takes, each declared here once.

void TakeContent(CLI::App& command, std::filesystem::path& into) {
  AddValue(command, "--content", "DIR",
           "the content folder (by default the one of the source tree)",
           NonEmpty(into, "a folder"));
}

// Hands back the option so that each command can decide for itself: deal and record mark it
// required, while play, balance and differential ask later whether it was given.
CLI::Option* TakeLevel(CLI::App& command, std::int32_t& into) {
  return AddValue(command, "--level", "N", "the level, from 1",
                  Number(into, 1, kLastLevel, "takes a level number from 1"));
}

CLI::Option* TakeGender(CLI::App& command, PlayerGender& into) {
  return AddValue(command, "--gender", "male|female",
                  "the user's character: the boy (male) or the girl (female)",
                  OneOf(into, {{"male", PlayerGender::Male}, {"female", PlayerGender::Female}}));
}

// Nothing is returned because no rule asks whether a seed was given. The default is whatever the
// bound field holds already, and 0 is a seed like any other.
void TakeSeed(CLI::App& command, std::uint64_t& into) {
  AddValue(command, "--seed", "S", "seeds the run, so that it repeats exactly (1 unless given)",
           Number(into, std::uint64_t{0}, kLastSeed, "takes a whole number"));
}

CLI::Option* TakeDataDir(CLI::App& command, std::filesystem::path& into) {
  return AddValue(command, "--data-dir", "DIR",
                  "the data folder: the progress and the record of the match",
                  NonEmpty(into, "a folder"));
}

// The upper limit and the description differ between commands, so the caller passes them: play
// allows 100000 matches, differential 10000000.
CLI::Option* TakeMatches(CLI::App& command, int& into, int most, const std::string& description) {
  return AddValue(command, "--matches", "K", description,
                  Number(into, 1, most, "takes a count from 1"));
}

const std::string kNotes =
    "The DIR of --content is the content folder, by default the one of the source tree. A data "
    "folder (--data-dir) is used by one process at a time, the game's or a tool's: another is "
    "refused at once. Exit status: 0 done, 1 refused content, a data folder in use or taking no "
    "saves, or a failed run, 2 a bad command line.";

// This text restates rules that are coded elsewhere, so a change to how a policy chooses has to be
// repeated here by hand.
const std::string kPolicies =
    "the user's policy against the computer's own choice (greedy unless given):\n"
    "random: a column drawn uniformly among all of the user's columns;\n"
    "greedy: the computer's own rule on the user's board: a column whose near tile shows the "
    "item in hand, else a random one whose near tile is face down or empty, else a random "
    "incomplete one;\n"
    "lookahead: one move ahead on what the user can see: a winning move at once, else the best "
    "score of columns completed (or broken), the run of one item built at the near end and the "
    "chance that the pushed-out tile keeps the turn (a face-down one by the share of the user's "
    "tiles among the face-down ones); ties drawn at random; when no column builds anything, as "
    "greedy";

// The whole command line: every command with its options, read into `line`.
class SimCommandLine {
 public:
  // The options write through references into line_ and into this object's own members, so the
  // SimLine must outlive the reader, and the reader must stay where it was built until Read is
  // done.
  explicit SimCommandLine(SimLine& line) : line_(line) {
    Deal();
    Play();
    Check();
    Record();
    Resume();
    Balance();
    Differential();
  }

  // A reading that is not a Run, such as help or a refused line, passes through with its own text.
  // For a Run the text becomes the result of Agreement, so it is empty exactly when the command
  // may go ahead.
  SimReading Read(const std::vector<std::string>& args) {
    const command_line::Reading reading = program_.Read(args);
    SimReading result{reading.kind, reading.text, {}};
    if (reading.kind == command_line::Reading::Kind::Run) {
      // The name given to AddCommand is what Agreement compares against, so renaming a command
      // means changing the strings there as well.
      line_.command = reading.command->get_name();
      result.text = Agreement();
      if (!result.text.empty()) result.kind = command_line::Reading::Kind::Refused;
    }
    return result;
  }

 private:
  // deal, check and balance share line_.content, which works because one command is run per line;
  // the other commands keep the folder in their own options.
  void Deal() {
    CLI::App& deal = program_.AddCommand(
        "deal", "prints the deal of a level as the game makes it, as one JSON object",
        {"--level N --gender male|female [--content DIR]"},
        "Prints the deal of level N as the game makes it, as one JSON object.");
    TakeLevel(deal, line_.level)->required();
    TakeGender(deal, line_.gender)->required();
    TakeContent(deal, line_.content);
  }

  void Play() {
    CLI::App& play = program_.AddCommand(
        "play", "plays the game from launch through its buttons, the user's side by a bot",
        {"[--levels K] [--gender male|female] [--seed S] [--trace] "
         "[--data-dir DIR [--keep-going]] [--content DIR]",
         "--level N --gender male|female --matches K [--seed S] [--trace] [--content DIR]"},
        "The first form plays the game from launch through its buttons, the user's side by a "
        "bot: K levels in a row (1 unless given) from the stored level, a lost one tried "
        "again; prints each result with the saved level and coins as the file holds them, and "
        "stops with status 1 at a save that fails. The progress is kept in DIR, or in a fresh "
        "folder removed at the end; --keep-going counts the levels played in DIR, so a run "
        "killed midway and started again plays only the rest. Gender: male unless given.\n"
        "The second plays K whole matches of level N, each from a launch of its own, and prints "
        "the results; match k plays with seed S+k-1, so a run repeats exactly.");
    // Both forms of play share one set of options, and --level, --gender, --matches, --seed,
    // --trace and --content are bound to the second form's struct. PlayAgreement copies what the
    // first form needs from there.
    PlayOptions& matches = line_.matches;
    LevelRunOptions& levels = line_.levels;
    // The pointers are kept because the value alone cannot tell "--level 1" from no --level: the
    // field starts at 1 either way. Only count() shows whether the option was typed. None is
    // marked required, as the first form of play does without them.
    playLevel_ = TakeLevel(play, matches.level);
    playGender_ = TakeGender(play, matches.gender);
    playMatches_ = TakeMatches(play, matches.matches, 100000, "the whole matches of level N");
    TakeSeed(play, matches.seed);
    play.add_flag("--trace", matches.trace, "prints one JSON line per event as well");
    playLevels_ = AddValue(play, "--levels", "K", "the levels played in a row (1 unless given)",
                           Number(levels.levels, 1, 100000, "takes a count from 1"));
    playDataDir_ = TakeDataDir(play, levels.dataDir);
    keepGoing_ = play.add_flag("--keep-going", levels.keepGoing,
                               "counts the levels played in the data folder, so a run started "
                               "again plays only the rest");
    TakeContent(play, matches.content);
  }

  void Check() {
    CLI::App& check = program_.AddCommand(
        "check", "loads the content as the game does and prints every problem the loader finds",
        {"[--content DIR]"},
        "Loads the content as the game does and prints every problem the loader finds.");
    TakeContent(check, line_.content);
  }

  void Record() {
    CLI::App& record = program_.AddCommand(
        "record", "plays one match from launch, keeping its progress and record in a data folder",
        {"--level N --gender male|female --data-dir DIR [--seed S] "
         "[--stop-after-move K] [--states FILE] [--content DIR]"},
        "Plays one match of level N from launch, keeping the progress and the record of the "
        "match in DIR; with --stop-after-move the process kills itself as soon as the record "
        "holds K moves; --states writes the match's state once the first turn waits and after "
        "each move.");
    RecordRunOptions& options = line_.record;
    TakeLevel(record, options.level)->required();
    TakeGender(record, options.gender)->required();
    TakeDataDir(record, options.dataDir)->required();
    TakeSeed(record, options.seed);
    // Read into a plain int first, since the field in RecordRunOptions is an optional that must
    // stay empty when the option is absent. 0 is a valid move count, so it cannot stand for "not
    // given"; Agreement asks the option instead.
    stopAfter_ = AddValue(record, "--stop-after-move", "K",
                          "kills the process once the record holds K moves",
                          Number(stopAfterMove_, 0, 100000, "takes a move count from 0"));
    AddValue(record, "--states", "FILE",
             "writes the match's state once the first turn waits and after each move",
             NonEmpty(options.statesFile, "a file"));
    TakeContent(record, options.content);
  }

  void Resume() {
    CLI::App& resume = program_.AddCommand(
        "resume", "takes a recorded match up again through Continue",
        {"--data-dir DIR [--seed S] [--finish] [--content DIR]"},
        "Launches on DIR, taps Continue and prints the state of the rebuilt match; --finish "
        "then plays it to its end.");
    ResumeRunOptions& options = line_.resume;
    TakeDataDir(resume, options.dataDir)->required();
    TakeSeed(resume, options.seed);
    resume.add_flag("--finish", options.finish, "plays the match on to its end");
    TakeContent(resume, options.content);
  }

  void Balance() {
    CLI::App& balance = program_.AddCommand(
        "balance", "plays many games on the board rules alone and prints the user's win rates",
        {"--level N --games K [--policy random|greedy|lookahead] "
         "[--seed S] [--content DIR]",
         "--table --games K [--seed S] [--content DIR]",
         "--search --level N --target P --games K [--tolerance T] "
         "[--margin D] [--candidates C] [--confirm J] [--keep B] [--seed S] [--content DIR]"},
        "The first form plays K games of level N for each gender of the user on the board "
        "rules alone, the computer's own choice against a user policy (--policy), and prints "
        "for each gender the user's win rate with its 95% (Wilson) interval, the mean number "
        "of moves, and how often the first mover won (the player who made the first move won "
        "the match). A game still going after 2000 moves whose mover holds none of the other's "
        "tiles on board or in hand can only be won by that mover, who never loses the turn "
        "again: it counts as theirs (locked); any other is unfinished and nobody's. Mean moves "
        "count the games ended on the board. One generator seeded from S (1 unless given) "
        "draws the first mover, the computer's and the policy's choices, so a run repeats "
        "exactly.\n"
        "With --table: the same for every level with the random, the greedy and the lookahead "
        "user, as a Markdown table of the user's win rates.\n"
        "With --search: looks for level N's seeds: draws C candidate seeds for each gender "
        "from a generator seeded from S, deals each for that gender as the game does, plays K "
        "games with the greedy and with the lookahead user, and keeps those on which the "
        "greedy user wins within T points of P percent and the lookahead user D points more "
        "often, or every game. A deal in which each board holds only its own player's tiles, "
        "so that whoever moves first never loses the turn, is passed over. With --confirm the "
        "best 4 x B of them are played again on J games and judged on those. Prints the best B "
        "for each gender, the fewest whole points off P first and among those the smallest gap "
        "between the user's rate moving first and moving second: the first is the one to "
        "ship. The same line prints the same seeds.");
    BalanceOptions& options = line_.balance;
    SeedSearchOptions& search = line_.search;
    // Not marked required, because --table covers every level and goes without it.
    // BalanceAgreement enforces that exactly one of the two is there.
    balanceLevel_ = TakeLevel(balance, options.level);
    // Required in every form of balance. It is bound to the balance options alone, and
    // BalanceAgreement copies it to the search options when --search is given.
    AddValue(balance, "--games", "K", "the games played for each gender, or for each candidate",
             Number(options.games, 1L, 1000000000L, "takes a count from 1"))
        ->required();
    // The accepted spellings come from NameOf, so they follow a renamed policy, while the names
    // inside kPolicies are fixed text.
    policy_ =
        AddValue(balance, "--policy", "POLICY", kPolicies,
                 OneOf(options.policy, {{NameOf(UserPolicy::Random), UserPolicy::Random},
                                        {NameOf(UserPolicy::Greedy), UserPolicy::Greedy},
                                        {NameOf(UserPolicy::Lookahead), UserPolicy::Lookahead}}));
    TakeSeed(balance, options.seed);
    balance.add_flag("--table", table_, "every level, as a table");
    balance.add_flag("--search", searching_, "looks for the level's seeds");
    // Adds an option read in percent and records it in searchOnly_. BalanceAgreement finds target,
    // tolerance and margin there by the indices 0, 1 and 2, so these three calls must come before
    // any other push and keep their order.
    const auto percent = [&](const std::string& name, const std::string& placeholder, double& into,
                             const std::string& what) {
      searchOnly_.push_back(AddValue(balance, name, placeholder, what,
                                     Number(into, 0.0, 100.0, "takes a percentage from 0 to 100")));
    };
    percent("--target", "P", target_, "the greedy user's win rate sought, in percent");
    percent("--tolerance", "T", tolerance_,
            "how many points off the target a seed may be (2 unless given)");
    percent("--margin", "D", margin_,
            "how many points more often the lookahead user must win (0 unless given)");
    // The counts need no conversion, so they go straight into the search options. They are still
    // listed in searchOnly_, so that using one without --search is refused.
    searchOnly_.push_back(
        AddValue(balance, "--candidates", "C",
                 "the candidate seeds drawn for each gender (2000 unless given)",
                 Number(search.candidates, 1L, 100000000L, "takes a count from 1")));
    searchOnly_.push_back(AddValue(
        balance, "--confirm", "J", "plays the best 4 x B again on J games and judges on those",
        Number(search.confirm, 1L, 1000000000L, "takes a count from 1")));
    searchOnly_.push_back(
        AddValue(balance, "--keep", "B", "the best seeds printed for each gender (5 unless given)",
                 Number(search.keep, 1, 1000000, "takes a count from 1 to 1000000")));
    TakeContent(balance, line_.content);
  }

  void Differential() {
    CLI::App& differential = program_.AddCommand(
        "differential",
        "plays matches through the scenes and on the rules core alone, and reports where they "
        "differ",
        {"[--matches K] [--level N] [--seed S] [--content DIR]"},
        "Plays K matches through the scenes, the user's side by the bot, and the same choices "
        "on the rules core alone, and reports every match in which the deal, a move, a "
        "push-out, the turn, the collections or the winner differ. Match k plays level N (else "
        "the levels in turn, the boy for one round and the girl for the next) with seed "
        "S+k-1.");
    DifferentialOptions& options = line_.differential;
    TakeMatches(differential, options.matches, 10000000, "the matches played (100 unless given)");
    // Goes into level_ because the options hold a list of levels. Without --level that list keeps
    // its default; with "--level 4" Agreement makes it the single entry 4.
    differentialLevel_ = TakeLevel(differential, level_);
    TakeSeed(differential, options.seed);
    TakeContent(differential, options.content);
  }

  // What the options of the command given say together; empty when they agree.
  std::string Agreement() {
    const std::string& command = line_.command;
    if (command == "play") return PlayAgreement();
    if (command == "balance") return BalanceAgreement();
    if (command == "record" && stopAfter_->count() > 0) {
      line_.record.stopAfterMove = stopAfterMove_;
    }
    if (command == "differential" && differentialLevel_->count() > 0) {
      line_.differential.levels = {level_};
    }
    return {};
  }

  // Chooses the form of play and fills in what that form lacks. "--levels 3 --gender female" has
  // neither --level nor --matches, so it plays from the stored level. "--level 2 --matches 5"
  // takes the second form and is refused for want of --gender.
  std::string PlayAgreement() {
    PlayOptions& matches = line_.matches;
    LevelRunOptions& levels = line_.levels;
    // Either option alone is enough to select the second form, so "--matches 5" by itself is told
    // that --level is missing rather than being played as a run of levels.
    line_.playsLevels = playLevel_->count() == 0 && playMatches_->count() == 0;
    if (line_.playsLevels) {
      if (keepGoing_->count() > 0 && levels.dataDir.empty()) {
        return "--keep-going needs --data-dir";
      }
      // An option shared by both forms needs a line here, or the first form would run with that
      // field's default whatever was typed. levels, dataDir and keepGoing are bound directly and
      // need none.
      levels.gender = matches.gender;
      levels.seed = matches.seed;
      levels.trace = matches.trace;
      levels.content = matches.content;
      return {};
    }
    // Comes before the search for missing options, so that "--level 2 --keep-going" is told that
    // the two forms were mixed.
    if (playLevels_->count() > 0 || playDataDir_->count() > 0 || keepGoing_->count() > 0) {
      return "--levels, --data-dir and --keep-going play from the stored level, not --level";
    }
    // Names the first one missing, in the order level, gender, matches. The gender must be typed
    // here although its field has a default.
    for (const CLI::Option* needed : {playLevel_, playGender_, playMatches_}) {
      if (needed->count() == 0) {
        return needed->get_name() + " is required to play matches of one level";
      }
    }
    return {};
  }

  // Settles which of the three forms of balance was asked for. The checks run from the form itself
  // to its details, and the first that fails gives the message.
  std::string BalanceAgreement() {
    const bool table = table_;
    const bool searching = searching_;
    if (searching && table) return "balance takes --table or --search, not both";
    // Equal means both or neither. "--table --level 3" compares true with true and a bare "--games
    // 100" false with false, and both are refused. With --search, table is false by now, so this
    // also makes --level necessary for a search.
    if (table == (balanceLevel_->count() > 0)) return "balance takes either --level or --table";
    const bool searchOption = std::any_of(searchOnly_.begin(), searchOnly_.end(),
                                          [](const CLI::Option* o) { return o->count() > 0; });
    if (searchOption && !searching) {
      return "--target, --tolerance, --margin, --candidates, --confirm and --keep go with "
             "--search";
    }
    SeedSearchOptions& search = line_.search;
    // Index 0 is --target. It is checked here because marking it required would demand it from the
    // other forms too.
    if (searching && searchOnly_[0]->count() == 0) return "--search needs --target";
    if (searching && policy_->count() > 0) {
      return "--search plays both the greedy and the lookahead user; it takes no --policy";
    }
    line_.balanceOf = searching ? SimLine::Balance::Search
                      : table   ? SimLine::Balance::Table
                                : SimLine::Balance::Level;
    if (searching) {
      // Level, games and seed were read into the balance options, which all forms share, so the
      // search gets its copies here.
      search.level = line_.balance.level;
      search.games = line_.balance.games;
      search.seed = line_.balance.seed;
      // The command line speaks in percent and the search options hold fractions: "--target 55"
      // becomes 0.55.
      search.target = target_ / 100.0;
      // Copied only when typed, so that the default in SeedSearchOptions survives; tolerance_
      // itself starts at 0 and would overwrite it. "--tolerance 0" counts as typed and does set 0.
      if (searchOnly_[1]->count() > 0) search.tolerance = tolerance_ / 100.0;
      if (searchOnly_[2]->count() > 0) search.margin = margin_ / 100.0;
    }
    return {};
  }

  SimLine& line_;
  // Initialised before the constructor body runs, which adds the commands to it. It owns the
  // options that the pointers below refer to, so they are valid as long as this object and are
  // never deleted here.
  command_line::Program program_{
      "tiletable-sim",
      "the headless game, for designers and tests",
      {"COMMAND [OPTIONS]", "COMMAND --help", "--help | --version"},
      "Plays the game without a window on a fixed frame clock: deals, whole matches and runs of "
      "levels, matches stopped and taken up again, the balance of the levels, and the check "
      "that the scenes and the rules core agree. The results go to standard output, the game's "
      "log to standard error.",
      kNotes,
      std::string("tiletable-sim ") + TILETABLE_VERSION};
  // Options whose values need more than their own reading.
  CLI::Option* playLevel_ = nullptr;
  CLI::Option* playGender_ = nullptr;
  CLI::Option* playMatches_ = nullptr;
  CLI::Option* playLevels_ = nullptr;
  CLI::Option* playDataDir_ = nullptr;
  CLI::Option* keepGoing_ = nullptr;
  CLI::Option* stopAfter_ = nullptr;
  // Meaningful only when stopAfter_ was given.
  int stopAfterMove_ = 0;
  CLI::Option* balanceLevel_ = nullptr;
  CLI::Option* policy_ = nullptr;
  bool table_ = false;
  bool searching_ = false;
  std::vector<CLI::Option*> searchOnly_;  // --target, --tolerance, --margin, then the counts
  // The three percentages as typed, before BalanceAgreement divides them by 100.
  double target_ = 0.0;
  double tolerance_ = 0.0;
  double margin_ = 0.0;
  CLI::Option* differentialLevel_ = nullptr;
  std::int32_t level_ = 1;
};

}  // namespace

// The reader lives only for the one statement, but the values it wrote stay in the local line,
// which is copied into the result afterwards. That copy is made for every kind of reading, so
// after a refusal the line may be partly filled; look at the kind before using it.
SimReading ReadSimLine(const std::vector<std::string>& args) {
  SimLine line;
  SimReading reading = SimCommandLine(line).Read(args);
  reading.line = line;
  return reading;
}
