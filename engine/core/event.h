#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

// Names one listener of one event, so it can be removed again. 0 names none.
using ListenerId = std::uint64_t;

// A multicast callback: listeners are called in the order they were added. A raise calls the
// listeners that were there when it began: one added during the raise waits for the next raise,
// and one removed (or cleared) during it is still called by that raise and by no later one.
// Listeners live in a deque so adding one while another runs never moves the running one.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId AddListener(Listener listener) {
    if (!listener) return 0;
    listeners_.push_back({++lastId_, 0, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    for (Entry& entry : listeners_) {
      if (entry.id == id && entry.removedInRaise == 0) Remove(entry);
    }
    EraseRemovedUnlessRaising();
  }
  void RemoveAllListeners() {
    for (Entry& entry : listeners_) {
      if (entry.removedInRaise == 0) Remove(entry);
    }
    EraseRemovedUnlessRaising();
  }
  bool hasListeners() const { return listenerCount() > 0; }
  std::size_t listenerCount() const {
    std::size_t count = 0;
    for (const Entry& entry : listeners_) count += entry.removedInRaise == 0 ? 1 : 0;
    return count;
  }

  void Invoke(Args... args) {
    const std::size_t count = listeners_.size();
    const std::uint64_t raise = ++lastRaise_;
    // Ends the raise also when a listener throws, so later raises still tidy up.
    struct Raising {
      Event& event;
      explicit Raising(Event& e) : event(e) { ++event.raising_; }
      ~Raising() {
        --event.raising_;
        event.EraseRemovedUnlessRaising();
      }
      Raising(const Raising&) = delete;
      Raising& operator=(const Raising&) = delete;
    } raising(*this);
    for (std::size_t i = 0; i < count; ++i) {
      // Removed during this raise (or one nested in it): this raise still calls it.
      const std::uint64_t removed = listeners_[i].removedInRaise;
      if (removed == 0 || removed >= raise) listeners_[i].listener(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    std::uint64_t removedInRaise;  // 0 while listening; else the newest raise begun at removal
    Listener listener;
  };

  // Outside a raise the entry is erased at once, so any mark other than 0 serves.
  void Remove(Entry& entry) { entry.removedInRaise = lastRaise_ > 0 ? lastRaise_ : 1; }
  void EraseRemovedUnlessRaising() {
    if (raising_ > 0) return;
    std::erase_if(listeners_, [](const Entry& entry) { return entry.removedInRaise != 0; });
  }

  std::deque<Entry> listeners_;
  ListenerId lastId_ = 0;
  std::uint64_t lastRaise_ = 0;
  int raising_ = 0;
};

}  // namespace engine
