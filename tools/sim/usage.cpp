/*
 * Builds the help text from fixed blocks, one for each form of a command. SimUsage picks the
 * blocks of one command, or all of them when the name is no command, turns the first seven blanks
 * into the usage label and closes with the shared notes. IsCommand reads the same table, so a new
 * entry in kForms is known to both at once. Nothing here reads a command line, so the wording has
 * to be kept in step with the reader by hand.
 */
#include "tools/sim/usage.h"

namespace {

// Each form of a command, as the usage shows it: every line starts with the seven columns that
// "usage: " takes on the first.
struct Form {
  // Compared by content through string_view. Names may repeat: play has two entries and balance
  // three, one for each set of options that go together.
  const char* command;
  // Blocks are appended with nothing between them, so each has to end with its own newline.
  const char* text;
};

// The order here is the order on the page, and a command's first entry is the one that gets the
// usage label. The literals of an entry join into one string, so a line without its newline would
// run into the next. Defaults are plain words, not taken from the options' fields: a changed
// default must be changed here too. Two of the rules in numbers: match 3 of a run with --seed 5
// plays with seed 7, and --keep 5 has up to 20 candidates played again under --confirm.
constexpr Form kForms[] = {
    {"deal",
     "       tiletable-sim deal --level N --gender male|female [--content DIR]\n"
     "         prints the deal of level N as the game makes it, as one JSON object\n"},
    {"play",
     "       tiletable-sim play [--levels K] [--gender male|female] [--seed S] [--trace]\n"
     "                          [--data-dir DIR [--keep-going]] [--content DIR]\n"
     "         plays the game from launch through its buttons, the user's side by a bot: K levels\n"
     "         in a row (1 unless given) from the stored level, a lost one tried again; prints\n"
     "         each result with the saved level and coins as the file holds them, and stops\n"
     "         with status 1 at a save that fails. The progress is kept in DIR, or in a fresh\n"
     "         folder removed at the end; --keep-going counts the levels played in DIR, so a run\n"
     "         killed midway and started again plays only the rest. Gender: male unless given\n"},
    {"play",
     "       tiletable-sim play --level N --gender male|female --matches K [--seed S] [--trace]\n"
     "                          [--content DIR]\n"
     "         plays K whole matches of level N, each from a launch of its own, and prints the\n"
     "         results; match k plays with seed S+k-1 (S is 1 unless given), so a run repeats\n"
     "         exactly\n"},
    {"check",
     "       tiletable-sim check [--content DIR]\n"
     "         loads the content as the game does and prints every problem the loader finds\n"},
    {"record",
     "       tiletable-sim record --level N --gender male|female --data-dir DATA [--seed S]\n"
     "                            [--stop-after-move K] [--states FILE] [--content DIR]\n"
     "         plays one match of level N from launch, keeping the progress and the record of\n"
     "         the match in DATA; with --stop-after-move the process kills itself as soon as the\n"
     "         record holds K moves; --states writes the match's state once the first turn waits\n"
     "         and after each move\n"},
    {"resume",
     "       tiletable-sim resume --data-dir DATA [--seed S] [--finish] [--content DIR]\n"
     "         launches on DATA, taps Continue and prints the state of the rebuilt match;\n"
     "         --finish then plays it to its end\n"},
    {"balance",
     "       tiletable-sim balance --level N --games K [--policy random|greedy|lookahead]\n"
     "                             [--seed S] [--content DIR]\n"
     "         plays K games of level N for each gender of the user on the board rules alone,\n"
     "         the computer's own choice against a user policy (greedy unless given):\n"
     "           random     a column drawn uniformly among all of the user's columns\n"
     "           greedy     the computer's own rule on the user's board: a column whose near\n"
     "                      tile shows the item in hand, else a random one whose near tile is\n"
     "                      face down or empty, else a random incomplete one\n"
     "           lookahead  one move ahead on what the user can see: a winning move at once,\n"
     "                      else the best score of columns completed (or broken), the run of\n"
     "                      one item built at the near end and the chance that the pushed-out\n"
     "                      tile keeps the turn (a face-down one by the share of the user's\n"
     "                      tiles among the face-down ones); ties drawn at random; when no\n"
     "                      column builds anything, as greedy\n"
     "         prints for each gender the user's win rate with its 95% (Wilson) interval, the\n"
     "         mean number of moves, and how often the first mover won (the player who made\n"
     "         the first move won the match). A game still going after 2000 moves whose\n"
     "         mover holds none of the other's tiles on board or in hand can only be won by\n"
     "         that mover, who never loses the turn again: it counts as theirs (locked); any\n"
     "         other is unfinished and nobody's. Mean moves count the games ended on the\n"
     "         board. One generator seeded from S (1 unless given) draws the first mover,\n"
     "         the computer's and the policy's choices, so a run repeats exactly\n"},
    {"balance",
     "       tiletable-sim balance --table --games K [--seed S] [--content DIR]\n"
     "         the same for every level with the random, the greedy and the lookahead user, as\n"
     "         a Markdown table of the user's win rates\n"},
    {"balance",
     "       tiletable-sim balance --search --level N --target P --games K [--tolerance T]\n"
     "                             [--margin D] [--candidates C] [--confirm J] [--keep B]\n"
     "                             [--seed S] [--content DIR]\n"
     "         looks for level N's seeds: draws C candidate seeds (2000 unless given) for each\n"
     "         gender from a generator seeded from S, deals each for that gender as the game\n"
     "         does, plays K games with the greedy and with the lookahead user, and keeps those\n"
     "         on which the greedy user wins within T points (2 unless given) of P percent and\n"
     "         the lookahead user D points (0 unless given) more often, or every game. A deal in\n"
     "         which each board holds only its own player's tiles, so that whoever moves first\n"
     "         never loses the turn, is passed over. With --confirm the best 4 x B of them are\n"
     "         played again on J games and judged on those. Prints the best B (5 unless given)\n"
     "         for each gender, the fewest whole points off P first and among those the\n"
     "         smallest gap between the user's rate moving first and moving second: the first\n"
     "         is the one to ship. The same line prints the same seeds\n"},
    {"differential",
     "       tiletable-sim differential [--matches K] [--level N] [--seed S] [--content DIR]\n"
     "         plays K matches (100 unless given) through the scenes, the user's side by the\n"
     "         bot, and reports every match in which the scenes show, after the deal, after a\n"
     "         move has landed or at the end, other tiles, another tile in hand, turn or\n"
     "         collection, or another end than the match holds on its rules core. Match k\n"
     "         plays level N (else the levels in turn, the boy for one round and the girl for\n"
     "         the next) with seed S+k-1\n"},
};

// Starts with the same seven blanks as the forms. It stands outside kForms because it belongs to
// no single command, so it shows on the full page only.
constexpr const char* kHelpForm = "       tiletable-sim --help | --version | COMMAND --help\n";

// Starts at the left edge, as it follows the forms and does not take the label. The status 2 for a
// bad command line is also kSimUsageStatus in the command line header, and the two have to agree.
constexpr const char* kNotes =
    "The DIR of --content is the content folder, by default the one of the source tree. A data\n"
    "folder (--data-dir) is used by one process at a time, the game's or a tool's: another is\n"
    "refused at once. Exit status: 0 done, 1 refused content, a data folder in use or taking\n"
    "no saves, or a failed run, 2 a bad command line.\n";

// Exact and case-sensitive: play is a command, Play and pla are not. Repeated names do no harm, as
// the first match answers.
bool IsCommand(std::string_view name) {
  for (const Form& form : kForms) {
    if (name == form.command) return true;
  }
  return false;
}

}  // namespace

std::string SimUsage(std::string_view command) {
  // An unknown name yields the whole page rather than an empty one, which also ensures that at
  // least one form is appended below.
  const bool all = !IsCommand(command);
  std::string text;
  for (const Form& form : kForms) {
    // deal gives one block, play two and balance three; the full page takes all ten.
    if (all || command == form.command) text += form.text;
  }
  if (all) text += kHelpForm;
  // The text begins with a form's seven blanks and the label is seven characters long, so the
  // columns keep their place: the page for check opens with "usage: tiletable-sim check". Later
  // forms keep their blanks and line up under it. A first form with fewer blanks would lose the
  // start of the program's name.
  text.replace(0, 7, "usage: ");
  return text + kNotes;
}
