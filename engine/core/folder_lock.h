#pragma once

#include <filesystem>
#include <string>

#include "engine/core/save_file.h"

namespace engine {

// The lock file in a data folder.
inline constexpr const char* kLockFileName = ".lock";

// One process at a time in a data folder: an advisory lock (flock) on `<folder>/.lock`, taken
// without waiting and held for as long as this object lives. The kernel lets go when the process
// ends however it ends, so a lock left by a killed process never blocks the next start. The file
// itself stays: removing it would let two processes lock two different files of one name.
class FolderLock {
 public:
  enum class State {
    None,        // default-made or moved from: holds nothing
    Held,        // this process has the folder
    InUse,       // another process holds it
    NotAFile,    // a link, a pipe, a folder or a device at the lock's name
    Unwritable,  // the folder cannot be made or takes no new file: the write check says why
    Failed,      // anything else (too many open files, a file system without locks)
  };

  FolderLock() = default;
  // Makes `folder` if need be and tries the lock once.
  explicit FolderLock(const std::filesystem::path& folder);
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;

  State state() const { return state_; }
  bool held() const { return state_ == State::Held; }
  // Whether the folder must not be used: someone else has it, or its lock cannot be trusted.
  bool refused() const {
    return state_ == State::InUse || state_ == State::NotAFile || state_ == State::Failed;
  }
  // Why it is not held, as one line naming the folder or the file; empty while held.
  const std::string& problem() const { return problem_; }

 private:
  // Closing the only descriptor of the open file lets the lock go.
  FileDescriptor fd_;
  State state_ = State::None;
  std::string problem_;
};

}  // namespace engine
