#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where an installed tree keeps the content folder. Both paths come from the build's install
// settings.
struct ContentLayout {
  // From the folder of the programs to the content folder, e.g. ../share/tiletable/content. The
  // build tree is laid out the same way, so this also finds the content of a build.
  std::filesystem::path fromExecutable;
  // The content folder as installed, e.g. /usr/local/share/tiletable/content.
  std::filesystem::path installed;
};

// The layout this build installs.
ContentLayout InstalledContentLayout();

// The places a program in `executableFolder` looks for its content when none is named, best
// first: a content folder beside the program (an unpacked copy), the installed layout taken
// from the program's own folder (an install, moved or not), then the installed path. With an
// empty `executableFolder` only the installed path is left.
std::vector<std::filesystem::path> ContentFolderPlaces(
    const std::filesystem::path& executableFolder, const ContentLayout& layout);

// The first of `places` that is a folder. One that exists is taken even if its content is
// broken: the loader's refusal then says what is wrong, instead of an older copy loading.
std::optional<std::filesystem::path> FindContentFolder(
    const std::vector<std::filesystem::path>& places);

// Why `folder` cannot be a content folder ("no such folder", "it is a file, not a folder"), in
// one line to show after its name; empty when it is a folder.
std::string ContentFolderProblem(const std::filesystem::path& folder);

// The folder of the running program; empty when the system does not tell.
std::filesystem::path RunningExecutableFolder();

// The content folder for the running program, or, when there is none, the installed path, so
// that the loader's refusal names where the content belongs.
std::filesystem::path DefaultContentFolder();
