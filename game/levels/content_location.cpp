#include "game/levels/content_location.h"

#include <system_error>

ContentLayout InstalledContentLayout() {
  return {TILETABLE_CONTENT_FROM_BINDIR, TILETABLE_CONTENT_INSTALLED};
}

std::vector<std::filesystem::path> ContentFolderPlaces(
    const std::filesystem::path& executableFolder, const ContentLayout& layout) {
  std::vector<std::filesystem::path> places;
  if (!executableFolder.empty()) {
    places.push_back((executableFolder / "content").lexically_normal());
    if (!layout.fromExecutable.empty()) {
      places.push_back((executableFolder / layout.fromExecutable).lexically_normal());
    }
  }
  if (!layout.installed.empty()) places.push_back(layout.installed.lexically_normal());
  return places;
}

std::optional<std::filesystem::path> FindContentFolder(
    const std::vector<std::filesystem::path>& places) {
  for (const std::filesystem::path& place : places) {
    std::error_code ec;
    if (std::filesystem::is_directory(place, ec)) return place;
  }
  return std::nullopt;
}

std::string ContentFolderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (status.type() == std::filesystem::file_type::not_found) return "no such folder";
  if (ec) return ec.message();
  if (std::filesystem::is_directory(status)) return {};
  if (std::filesystem::is_regular_file(status)) return "it is a file, not a folder";
  return "it is not a folder";
}

std::filesystem::path RunningExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path DefaultContentFolder() {
  const ContentLayout layout = InstalledContentLayout();
  return FindContentFolder(ContentFolderPlaces(RunningExecutableFolder(), layout))
      .value_or(layout.installed);
}
