// The browser build's stand-ins, run under node in its own C++ library and file system (label
// web): floating-point to_chars and from_chars give what the desktop's library gives (the
// expected texts are that library's), and a move that must not replace refuses a kept file and
// leaves nothing behind when it fails. Prints "ok - ..." or "not ok - ..." per check, then the
// counts.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/charconv_compat.h"
#include "engine/core/save_landed.h"

namespace {

// Both counts are raised by Check alone; main prints them and takes its exit status from g_failed.
int g_passed = 0;
int g_failed = 0;

void Check(bool ok, const std::string& what) {
  (ok ? g_passed : g_failed)++;
  std::printf("%s - %s\n", ok ? "ok" : "not ok", what.c_str());
}

// to_chars writes no terminating zero, so the string is built from the range up to result.ptr. The
// error text matches no expected value, so a failed conversion shows up as a failed check.
std::string ToChars(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return result.ec == std::errc{} ? std::string(text, result.ptr) : "(error)";
}

void ShortestTexts() {
  struct Case {
    float value;
    const char* text;
  };
  // The shorter of the plain and the exponent form wins, and the plain one on a tie: 1e10 gives
  // "1e+10", 5 characters against 11, while 0.001 stays "0.001" because "1e-03" is just as long.
  // The table also holds the largest float, the smallest one above zero and both zeros.
  const Case cases[] = {
      {0.5f, "0.5"},
      {10.0f, "10"},
      {100.0f, "100"},
      {1e10f, "1e+10"},
      {123456792.0f, "123456792"},
      {0.1f, "0.1"},
      {1e-7f, "1e-07"},
      {0.001f, "0.001"},
      {1.5e-5f, "1.5e-05"},
      {-2.25f, "-2.25"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {16777216.0f, "16777216"},
      {1234.5677f, "1234.5677"},
      {0.3f, "0.3"},
      {2.5e-3f, "0.0025"},
  };
  for (const Case& c : cases) {
    const std::string got = ToChars(c.value);
    Check(got == c.text, std::string("to_chars writes ") + c.text + " (got " + got + ")");
  }
  // "1234.5" needs six characters and three are there.
  char small[3];
  Check(std::to_chars(small, small + sizeof small, 1234.5f).ec == std::errc::value_too_large,
        "to_chars refuses a buffer too short");
}

void RoundTrips() {
  // Every text to_chars writes reads back as the same float, over a spread of bit patterns.
  std::uint32_t bits = 12345u;
  int wrong = 0;
  std::string first;
  for (int i = 0; i < 200000; ++i) {
    // Unsigned arithmetic wraps at 2^32, and the start is fixed, so each run walks the same
    // patterns.
    bits = bits * 1664525u + 1013904223u;
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    // Patterns for infinities and NaNs are passed over but still use up a turn of the loop.
    if (!std::isfinite(value)) continue;
    const std::string text = ToChars(value);
    float back = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    // The reading must succeed, use up the whole text and give the same bits; comparing bytes
    // tells -0 from 0, which == would not.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        std::memcmp(&back, &value, sizeof back) != 0) {
      if (wrong++ == 0) first = text;
    }
  }
  Check(wrong == 0, "to_chars and from_chars round-trip 200000 floats" +
                        (wrong ? " (" + std::to_string(wrong) + " did not, first " + first + ")"
                               : std::string()));
}

void Readings() {
  // from_chars leaves the value alone when it fails, so the failing rows expect to find this
  // number still there.
  const double untouched = 7.0;
  struct Case {
    const char* text;
    // Characters consumed. An out-of-range number is still passed over whole, so "1e999" uses 5,
    // while text that is no number uses 0. "0x10" uses 1: the zero is read and the x stops it.
    long used;
    std::errc ec;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"0.25", 4, std::errc{}, 0.25},
      {"-1e3", 4, std::errc{}, -1000.0},
      {"12abc", 2, std::errc{}, 12.0},
      {"1e", 1, std::errc{}, 1.0},
      {"+1", 0, std::errc::invalid_argument, untouched},
      {" 1", 0, std::errc::invalid_argument, untouched},
      {"0x10", 1, std::errc{}, 0.0},
      {"-0x1p3", 2, std::errc{}, -0.0},
      {"inf", 3, std::errc{}, inf},
      {"-infinity", 9, std::errc{}, -inf},
      {"1e999", 5, std::errc::result_out_of_range, untouched},
      {"", 0, std::errc::invalid_argument, untouched},
      {"-", 0, std::errc::invalid_argument, untouched},
      {".5", 2, std::errc{}, 0.5},
      {"5.", 2, std::errc{}, 5.0},
      {"1e-400", 6, std::errc::result_out_of_range, untouched},
  };
  for (const Case& c : cases) {
    double value = untouched;
    const char* end = c.text + std::strlen(c.text);
    const auto result = std::from_chars(c.text, end, value);
    // -0.0 == 0.0 holds, so the sign is compared apart; without that, "-0x1p3" could lose its
    // minus unnoticed.
    const bool ok = result.ptr - c.text == c.used && result.ec == c.ec && value == c.value &&
                    std::signbit(value) == std::signbit(c.value);
    std::ostringstream what;
    what << "from_chars reads '" << c.text << "' as the desktop does (used "
         << (result.ptr - c.text) << ", value " << value << ")";
    Check(ok, what.str());
  }
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

int g_landed = 0;

void MovesThatMustNotReplace() {
  namespace fs = std::filesystem;
  const fs::path folder = "/tmp/moves";
  // Clears what an earlier run left, since a file already at "b" would make the first move fail.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Has to be in place before the first write, because the checks below compare the running total:
  // 2 after the two writes, 3 after the move that succeeds, and still 3 after the refused one.
  engine::SetSaveLandedListener([] { ++g_landed; });
  std::string error;
  const bool written = engine::WriteFileAtomically(folder / "a", "first\n", error) &&
                       engine::WriteFileAtomically(folder / "kept", "kept\n", error);
  Check(written && g_landed == 2 && Contents(folder / "a") == "first\n",
        "each atomic write lands and is told once");

  std::error_code ec;
  Check(engine::MoveWithoutReplacing(folder / "a", folder / "b", ec) && !fs::exists(folder / "a") &&
            Contents(folder / "b") == "first\n" && g_landed == 3,
        "a move to a free name moves the file and is told");

  const bool refused = !engine::MoveWithoutReplacing(folder / "b", folder / "kept", ec);
  Check(refused && ec == std::errc::file_exists && Contents(folder / "kept") == "kept\n" &&
            Contents(folder / "b") == "first\n" && g_landed == 3,
        "a move onto a kept file is refused and leaves both as they were");

  // "c" must not exist afterwards, not even as an empty file holding the name.
  const bool missing = !engine::MoveWithoutReplacing(folder / "gone", folder / "c", ec);
  Check(missing && ec == std::errc::no_such_file_or_directory && !fs::exists(folder / "c"),
        "a move of nothing fails and leaves no claim at the name");
  engine::SetSaveLandedListener(nullptr);
}

}  // namespace

int main() {
  ShortestTexts();
  RoundTrips();
  Readings();
  MovesThatMustNotReplace();
  std::printf("%d passed, %d failed\n", g_passed, g_failed);
  // A nonzero status is how the caller learns that a check failed.
  return g_failed == 0 ? 0 : 1;
}
