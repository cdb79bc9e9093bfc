// A preferences file of any bytes: it is read or moved aside whole, never lost or half read, and
// what is read can be written and read back.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "fuzz/fuzz_checks.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  fuzz_checks::Fail("prefs", what, detail);
}

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("tiletable-fuzz-prefs-" + std::to_string(::getpid()));
    fs::remove_all(f);
    fs::create_directories(f);
    std::atexit([] { fs::remove_all(Folder()); });
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto parsed = engine::PrefsStore::Parse(text, error);
  if (parsed) {
    for (const auto& [key, value] : *parsed) {
      if (!engine::PrefsStore::IsValidKey(key)) Fail("read a key it could not write:", key);
    }
    // Not always the same bytes ("007" is read as 7), but always the same values.
    std::string again;
    const auto reread = engine::PrefsStore::Parse(engine::PrefsStore::Serialize(*parsed), again);
    if (!reread || *reread != *parsed) Fail("cannot read back what it would write:", again);
  } else if (error.empty()) {
    Fail("refused a file without saying why");
  } else if (error.size() > 200) {
    Fail("says why at flooding length:", error);
  }

  // Through the file: read in full, or kept aside byte for byte.
  const fs::path file = Folder() / "prefs";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  {
    engine::LogCapture quiet;
    engine::PrefsStore store(file);
    if (parsed) {
      if (store.values() != *parsed) Fail("read other values from the file");
      if (fuzz_checks::Contents(file) != text) Fail("changed a file it read");
    } else {
      if (!store.values().empty()) Fail("kept values of a refused file");
      if (fs::exists(file)) Fail("left a refused file in place");
      fs::path aside = file;
      aside += ".bad";
      if (fuzz_checks::Contents(aside) != text) Fail("did not keep the refused file as it was");
      if (quiet.Count(engine::LogLevel::Error, "kept as") != 1) Fail("did not report the move");
    }
  }
  fs::remove_all(Folder());
  fs::create_directories(Folder());
  return 0;
}
