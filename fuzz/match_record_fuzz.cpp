// A match record of any bytes: it is read whole or refused with a short reason, and what is read
// is written back to the same record.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "game/match/match_record.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  fuzz_checks::Fail("match record", what, detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto record = ParseMatchRecord(text, error);
  if (!record) {
    if (error.empty()) Fail("refused a record without saying why");
    if (error.size() > 200) Fail("says why at flooding length:", error);
    return 0;
  }
  if (!error.empty()) Fail("read a record and still gave a reason:", error);
  if (record->gender != PlayerGender::Male && record->gender != PlayerGender::Female) {
    Fail("read a gender the game does not have");
  }
  std::string again;
  const auto reread = ParseMatchRecord(SerializeMatchRecord(*record), again);
  if (!reread || *reread != *record) Fail("cannot read back what it would write:", again);
  return 0;
}
