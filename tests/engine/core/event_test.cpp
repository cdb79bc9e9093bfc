#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using engine::Event;
using engine::ListenerId;

// Three listeners a, b and c; b does something to the event during the first raise only.
struct DuringARaise {
  const char* what;
  std::function<void(Event<>&, ListenerId a, ListenerId b, ListenerId c, std::string& calls)> doInB;
  const char* firstRaise;
  const char* secondRaise;
};

class EventDuringARaiseTest : public ::testing::TestWithParam<DuringARaise> {};

TEST_P(EventDuringARaiseTest, TheRaiseInProgressCallsWhoWasThereWhenItBegan) {
  const DuringARaise& c = GetParam();
  Event<> event;
  std::string calls;
  bool first = true;
  ListenerId ids[3] = {};
  ids[0] = event.AddListener([&] { calls += 'a'; });
  ids[1] = event.AddListener([&] {
    calls += 'b';
    if (!first) return;
    first = false;
    c.doInB(event, ids[0], ids[1], ids[2], calls);
  });
  ids[2] = event.AddListener([&] { calls += 'c'; });

  event.Invoke();
  EXPECT_EQ(calls, c.firstRaise) << c.what;
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, c.secondRaise) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Event, EventDuringARaiseTest,
    ::testing::Values(
        // Enough additions to grow any contiguous store, moving the listener that is running.
        DuringARaise{"add",
                     [](Event<>& e, ListenerId, ListenerId, ListenerId, std::string& calls) {
                       for (int i = 0; i < 100; ++i)
                         e.AddListener([&calls, i] {
                           if (i == 99) calls += 'd';
                         });
                     },
                     "abc", "abcd"},
        DuringARaise{"remove self",
                     [](Event<>& e, ListenerId, ListenerId b, ListenerId, std::string&) {
                       e.RemoveListener(b);
                     },
                     "abc", "ac"},
        DuringARaise{"remove a later one",
                     [](Event<>& e, ListenerId, ListenerId, ListenerId c, std::string&) {
                       e.RemoveListener(c);
                     },
                     "abc", "ab"},
        DuringARaise{"remove an earlier one",
                     [](Event<>& e, ListenerId a, ListenerId, ListenerId, std::string&) {
                       e.RemoveListener(a);
                     },
                     "abc", "bc"},
        DuringARaise{"clear",
                     [](Event<>& e, ListenerId, ListenerId, ListenerId, std::string&) {
                       e.RemoveAllListeners();
                     },
                     "abc", ""},
        DuringARaise{
            "raise again",
            [](Event<>& e, ListenerId, ListenerId, ListenerId, std::string&) { e.Invoke(); },
            "ab"
            "abc"
            "c",
            "abc"},
        DuringARaise{"remove a later one inside a raise it began",
                     [](Event<>& e, ListenerId, ListenerId, ListenerId c, std::string& calls) {
                       calls += '[';
                       e.Invoke();  // b is not first any more: a, b, c run plainly
                       e.RemoveListener(c);
                       calls += ']';
                     },
                     "ab[abc]c", "ab"}));

TEST(Event, CountsOnlyTheListenersThatStillListen) {
  Event<int> event;
  int sum = 0;
  const ListenerId first = event.AddListener([&](int v) { sum += v; });
  event.AddListener([&](int v) {
    sum += 10 * v;
    event.RemoveAllListeners();
    EXPECT_FALSE(event.hasListeners());
    EXPECT_EQ(event.listenerCount(), 0u);
  });
  EXPECT_EQ(event.AddListener({}), 0u) << "an empty callback is no listener";
  EXPECT_EQ(event.listenerCount(), 2u);
  event.RemoveListener(first + 100);  // unknown: nothing happens
  event.Invoke(2);
  EXPECT_EQ(sum, 22);
  EXPECT_FALSE(event.hasListeners());
}

TEST(Event, AListenerThatThrowsEndsTheRaiseCleanly) {
  Event<> event;
  int calls = 0;
  const ListenerId thrower = event.AddListener([&] {
    ++calls;
    throw std::runtime_error("listener failed");
  });
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  // Outside any raise again: a removal takes effect at once.
  event.RemoveListener(thrower);
  EXPECT_EQ(event.listenerCount(), 0u);
  event.AddListener([&] { calls += 10; });
  event.Invoke();
  EXPECT_EQ(calls, 11);
}

}  // namespace
