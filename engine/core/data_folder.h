#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/folder_lock.h"

namespace engine {

// Whether progress can be kept in `folder`: it makes the folder if need be and writes and
// removes a small file there the way a save does. On failure `error` says why.
bool FolderIsWritable(const std::filesystem::path& folder, std::string& error);

// How a start may use its data folder.
// `problem` is the line to show unless Ready.
enum class DataFolderUse {
  Ready,       // this process's alone, and saves land there
  Unwritable,  // saves would not land: "progress cannot be saved in <folder>: <why>"
  Refused,     // another process has it, or its lock cannot be had
};

struct DataFolderClaim {
  std::filesystem::path folder;  // the one the run uses
  FolderLock lock;               // held while the claim lives, when it could be had
  DataFolderUse use = DataFolderUse::Refused;
  std::string problem;
};

// Runs with the folder's lock held, before the write check, and names the folder the run uses
// after all (the app moves the save of an earlier build here, and may stay where it was).
using SettleFolder = std::function<std::filesystem::path(const std::filesystem::path&)>;

// Takes `folder` for this process before any of its files is touched: the lock first, then
// `settle`, then the write check on the folder settled on. A folder that takes no saves gives no
// lock either and is Unwritable, so the caller decides whether to play on unsaved; a folder that
// takes saves but no lock is Refused, as one in use is.
DataFolderClaim ClaimDataFolder(const std::filesystem::path& folder,
                                const SettleFolder& settle = {});

}  // namespace engine
