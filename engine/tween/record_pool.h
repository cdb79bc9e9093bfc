#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

// Records in fixed chunks, so a reference to one stays valid while the pool grows (a tween's
// callback may start tweens). A chunk is taken uninitialised and each record is built only when
// it is first handed out, default-initialised: the pool touches no byte before its record is
// used, and a record's plain fields are the caller's to set before they are read.
template <class T, std::size_t kChunk = 256>
class RecordPool {
 public:
  RecordPool() = default;
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;
  ~RecordPool() {
    for (std::size_t i = 0; i < size_; ++i) (*this)[i].~T();
  }

  std::size_t size() const { return size_; }

  T& operator[](std::size_t i) {
    return *std::launder(reinterpret_cast<T*>(chunks_[i / kChunk][i % kChunk].bytes));
  }
  const T& operator[](std::size_t i) const {
    return *std::launder(reinterpret_cast<const T*>(chunks_[i / kChunk][i % kChunk].bytes));
  }

  // Builds one more record at the end; returns its index.
  std::size_t Add() {
    // new without () leaves the bytes as they are (make_unique would zero them).
    if (size_ % kChunk == 0) chunks_.push_back(std::unique_ptr<Slot[]>(new Slot[kChunk]));
    ::new (static_cast<void*>(chunks_.back()[size_ % kChunk].bytes)) T;
    return size_++;
  }

 private:
  struct Slot {
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace engine
