#include "game/match/match_record.h"

#include <charconv>
#include <limits>

#include "game/levels/content_reader.h"

namespace {

constexpr std::string_view kHeader = "tiletable-match";
constexpr std::int32_t kVersion = 1;
// Far more than any match takes; a larger count is a damaged file, not a long game.
constexpr std::size_t kMostMoves = 100000;
constexpr std::int32_t kMostColumns = 1000;

// The whole of `text` as a number from `min` to `max`.
bool Number(std::string_view text, std::int32_t min, std::int32_t max, std::int32_t& out) {
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
    return false;
  }
  out = value;
  return true;
}

// Splits "key value..." at its first space; the value may hold more spaces.
bool Split(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  key = line.substr(0, space);
  value = line.substr(space + 1);
  return true;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The next line without its newline; false at the end or on a line that was not ended.
  bool Next(std::string_view& line) {
    if (text_.empty()) return false;
    const std::size_t end = text_.find('\n');
    if (end == std::string_view::npos) return false;
    line = text_.substr(0, end);
    text_.remove_prefix(end + 1);
    ++number_;
    return true;
  }
  bool AtEnd() const { return text_.empty(); }
  std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t number_ = 0;
};

}  // namespace

std::string SerializeMatchRecord(const MatchRecord& record) {
  std::string text(kHeader);
  text += ' ';
  text += std::to_string(kVersion);
  text += "\nlevel ";
  text += std::to_string(record.level);
  text += "\ngender ";
  text += record.gender == PlayerGender::Male ? "male" : "female";
  text += "\ndraw ";
  text += std::to_string(record.firstMoverDraw);
  text += '\n';
  for (const RecordedMove& move : record.moves) {
    text += "move ";
    text += move.mover == Mover::User ? "user " : "computer ";
    text += std::to_string(move.column);
    text += '\n';
  }
  text += "end ";
  text += std::to_string(record.moves.size());
  text += '\n';
  return text;
}

std::int32_t MatchRecordMark(const MatchRecord& record) {
  // FNV-1a: small, and the same on every platform and build.
  std::uint32_t hash = 2166136261u;
  for (const char c : SerializeMatchRecord(record)) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

std::optional<MatchRecord> ParseMatchRecord(std::string_view text, std::string& error) {
  Reader in(text);
  std::string_view line;
  std::string_view key;
  std::string_view value;
  auto fail = [&](const std::string& why) {
    error = in.number() == 0 ? why : "line " + std::to_string(in.number()) + ": " + why;
    return std::nullopt;
  };
  // Each of the first lines is "key value" with the key given.
  auto field = [&](std::string_view wanted) {
    if (!in.Next(line)) return false;
    return Split(line, key, value) && key == wanted;
  };

  if (!field(kHeader)) return fail(text.empty() ? "the file is empty" : "not a match record");
  std::int32_t version = 0;
  if (!Number(value, 0, std::numeric_limits<std::int32_t>::max(), version) || version != kVersion) {
    return fail("version " + Quote(value) + " is not " + std::to_string(kVersion));
  }
  MatchRecord record;
  if (!field("level")) return fail("the level line is missing");
  if (!Number(value, 1, std::numeric_limits<std::int32_t>::max(), record.level)) {
    return fail("level " + Quote(value) + " is not a level number from 1");
  }
  if (!field("gender")) return fail("the gender line is missing");
  if (value == "male") {
    record.gender = PlayerGender::Male;
  } else if (value == "female") {
    record.gender = PlayerGender::Female;
  } else {
    return fail("gender " + Quote(value) + " is neither male nor female");
  }
  if (!field("draw")) return fail("the draw line is missing");
  if (!Number(value, 1, 99, record.firstMoverDraw)) {
    return fail("draw " + Quote(value) + " is not from 1 to 99");
  }
  while (true) {
    if (!in.Next(line)) return fail("the end line is missing");
    if (!Split(line, key, value)) return fail(Quote(line) + " is not a move");
    if (key == "end") break;
    if (key != "move") return fail(Quote(line) + " is not a move");
    std::string_view who;
    std::string_view column;
    if (!Split(value, who, column)) return fail("move " + Quote(value) + " has no column");
    RecordedMove move;
    if (who == "user") {
      move.mover = Mover::User;
    } else if (who == "computer") {
      move.mover = Mover::Computer;
    } else {
      return fail("mover " + Quote(who) + " is neither user nor computer");
    }
    if (!Number(column, 0, kMostColumns - 1, move.column)) {
      return fail("column " + Quote(column) + " is not a column number");
    }
    if (record.moves.size() >= kMostMoves) return fail("too many moves");
    record.moves.push_back(move);
  }
  std::int32_t count = 0;
  if (!Number(value, 0, std::numeric_limits<std::int32_t>::max(), count) ||
      static_cast<std::size_t>(count) != record.moves.size()) {
    return fail("the end line counts " + Quote(value) + " moves, the file holds " +
                std::to_string(record.moves.size()));
  }
  if (!in.AtEnd()) return fail("more follows the end line");
  return record;
}
