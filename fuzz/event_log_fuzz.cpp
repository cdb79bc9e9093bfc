// Appending to an event log that already holds any bytes, with any names and fields: the new
// record is one whole JSON line at the end of the file (after a line break when the file ended
// mid-line), or the full file is moved aside intact and the line starts the new one.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "fuzz/fuzz_checks.h"
#include "game/analytics/event_log_file.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  fuzz_checks::Fail("event log", what, detail);
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f =
        fs::temp_directory_path() / ("tiletable-fuzz-events-" + std::to_string(::getpid()));
    fs::remove_all(f);
    fs::create_directories(f);
    std::atexit([] { fs::remove_all(Folder()); });
    return f;
  }();
  return folder;
}

// Fields as game code could pass them: parsed from the input where it is JSON, else one text
// field that may hold any bytes.
ordered_json Fields(FuzzedDataProvider& in) {
  const std::string text = in.ConsumeRemainingBytesAsString();
  try {
    ordered_json parsed = ordered_json::parse(
        text, [](int depth, ordered_json::parse_event_t, ordered_json&) { return depth < 16; });
    if (parsed.is_object()) {
      // The record's own names are the log's; game code never passes them as fields.
      parsed.erase("kind");
      parsed.erase("time");
      return parsed;
    }
  } catch (const ordered_json::exception&) {
  }
  return ordered_json{{"value", text}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto rotateBytes = in.ConsumeIntegralInRange<std::uint32_t>(1, 4096);
  const std::string before = in.ConsumeRandomLengthString(8192);
  const std::string kind = in.ConsumeRandomLengthString(64);
  const ordered_json fields = Fields(in);

  const fs::path path = Folder() / "events.jsonl";
  const EventLogFile log(path, rotateBytes);
  if (!before.empty()) Write(path, before);
  {
    engine::LogCapture quiet;
    if (!log.Append(kind, fields)) Fail("refused to append");
  }
  const std::string after = fuzz_checks::Contents(path);
  // A torn last line is closed before the record, which then starts a line of its own.
  const std::string joined = before.empty() || before.back() == '\n' ? before : before + '\n';
  std::string line;
  if (!fs::exists(log.olderPath())) {
    if (!after.starts_with(joined)) Fail("changed what the file held or ran into its last line");
    line = after.substr(joined.size());
  } else {
    if (fuzz_checks::Contents(log.olderPath()) != before)
      Fail("did not keep the full file as it was");
    if (before.empty() || joined.size() + after.size() <= rotateBytes) {
      Fail("moved a file aside that had room");
    }
    line = after;
  }
  if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) {
    Fail("did not write one line:", line);
  }
  ordered_json record;
  try {
    record = ordered_json::parse(line);
  } catch (const ordered_json::exception& e) {
    Fail("wrote a line that is not JSON:", e.what());
  }
  if (!record.is_object() || !record.contains("kind") || !record["kind"].is_string()) {
    Fail("wrote a record without its kind:", line);
  }
  fs::remove_all(Folder());
  fs::create_directories(Folder());
  return 0;
}
