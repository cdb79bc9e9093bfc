#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// Replaces `target` with `contents` so that a crash at any moment leaves either the old file or
// the new one, never a torn one: write a temporary file beside it, sync it, rename it over the
// target, sync the folder. On failure `error` says why and the target is untouched. Only a plain
// file is replaced: a link, FIFO, device or folder at `target` is refused and left as it is, and
// whatever sits at the temporary file's name is cleared first, never written through (a folder
// there fails the write; see WriteAndSync).
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         std::string& error);

// A write cut short by a crash leaves its temporary file beside `target`: removes it, so the
// folder holds only whole files. True when there was one. Only a plain file is taken for one;
// anything else at that name is left for the next write to clear.
bool RemoveLeftoverTemp(const std::filesystem::path& target);

// Writes all of `data` to an open descriptor, finishing writes that a signal cut short, then
// syncs it. On failure errno says why.
bool WriteAllAndSync(int fd, std::string_view data);

// Renames `from` to `to` unless something is at `to` already (then `ec` is file_exists), so a
// kept file is never written over, even by one that appears between a check and the move. Both
// folders are synced, so the move survives a power cut.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::error_code& ec);

// The steps of WriteFileAtomically, apart, so tests can stop between them as a crash would.
std::filesystem::path TempPathFor(const std::filesystem::path& target);
// Makes `file` anew with `contents`: whatever was at the name goes first (a link itself, not what
// it points to; a folder is not removed, and the write fails), and the new file is created only
// if nothing has appeared there meanwhile.
bool WriteAndSync(const std::filesystem::path& file, std::string_view contents, std::string& error);
// Refuses, leaving both names as they are, when something other than a plain file is at `to`.
bool RenameAndSyncFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error);

}  // namespace engine
