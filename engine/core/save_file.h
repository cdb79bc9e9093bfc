#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// The game keeps its saves as plain files in its data folder. Whatever else sits at a save's
// name (a symbolic link, a FIFO, a device, a socket, a folder) is someone else's: it is never
// read, written through, waited on or replaced, only reported. Every save file is read, appended
// to and removed through here; WriteFileAtomically (atomic_file.h) holds to the same rules.

// An open descriptor, closed on every way out; Close reports the result where it matters.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  bool Close();

 private:
  int fd_ = -1;
};

// More than any save the game writes: the preferences are a line a key (a few hundred bytes), a
// match record about 17 bytes a move (some 60 000 moves, where a match takes dozens). Reading one
// whole costs nothing, and a file past it is no save of ours.
inline constexpr std::size_t kSaveFileLimit = std::size_t{1} << 20;

struct SaveFileRead {
  enum class Outcome {
    Read,          // `text` holds the whole file
    Missing,       // nothing at the name: a first run
    NotPlainFile,  // something else at the name; left as it is
    TooLarge,      // a plain file past the limit; not read
    Unreadable,    // a plain file that could not be opened or read (permissions, an I/O error)
  };
  Outcome outcome = Outcome::Missing;
  std::string text;
  // Why it was not read, for a log line that names the file: "it is a FIFO, not a plain file",
  // "it cannot be read: Permission denied". Empty for Read and Missing.
  std::string why;
};

// The whole of `file` if it is a plain file of at most `limit` bytes. Nothing else at the name is
// opened for long or read: a FIFO or a device never blocks, a link is never followed.
SaveFileRead ReadSaveFile(const std::filesystem::path& file, std::size_t limit = kSaveFileLimit);

// `file` open for appending (and for reading, so a writer can look at the last byte), made if it
// is missing. Empty, with `problem` naming the file and saying why, when something other than a
// plain file is at the name or it cannot be opened.
FileDescriptor OpenSaveFileForAppend(const std::filesystem::path& file, std::string& problem);

// False, with `problem` naming the file and saying what is there, when something other than a
// plain file sits at `file`; true for a plain file or nothing at all.
bool IsPlainFileOrNothing(const std::filesystem::path& file, std::string& problem);

// Removes the name `file`: a save, or whatever was left at its name, but never a folder and never
// what a link points to. True when nothing is at the name any more.
bool RemoveSaveFile(const std::filesystem::path& file, std::string& problem);

}  // namespace engine
