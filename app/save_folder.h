#pragma once

#include <filesystem>
#include <functional>
#include <string>

// The saved progress, in the data folder.
inline constexpr const char* kSaveFileName = "prefs.txt";

// Moves `from` to `to` at once, failing rather than replacing a file already at `to`. Both stay
// on the same disk (a folder and one inside it), so the file is at one name or the other at every
// moment. On failure `error` says why.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string& error);

using MoveFile = std::function<bool(const std::filesystem::path& from,
                                    const std::filesystem::path& to, std::string& error)>;

// Earlier builds kept the data folder one level deeper, in a folder of the same name inside it.
// Moves what they left in `earlier` up into `folder`, save first, file by file, never over a
// file that `folder` already holds: a save there was written after the move, so it is the newer
// one, and the earlier one is left where it is. The lock file is never carried: each folder's
// lock is its own (engine::FolderLock). A move cut short is taken up again on the next start.
// Returns the folder this run uses: `folder`, or `earlier` when the save could not be moved, so
// that it is still read and added to.
std::filesystem::path MoveEarlierSaveFolder(const std::filesystem::path& folder,
                                            const std::filesystem::path& earlier,
                                            const MoveFile& move = MoveWithoutReplacing);
