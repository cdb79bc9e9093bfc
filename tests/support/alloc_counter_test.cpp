#include "tests/support/alloc_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>

namespace {

// Called as functions, not as new-expressions, which the optimiser may leave out.
struct Form {
  const char* name;
  std::function<void()> allocateAndFree;
};

TEST(AllocCounter, CountsEveryFormOfOperatorNew) {
  constexpr auto kLine = std::align_val_t{64};
  const Form forms[] = {
      {"plain", [] { ::operator delete(::operator new(24)); }},
      {"array", [] { ::operator delete[](::operator new[](24)); }},
      {"aligned",
       [=] {
         void* p = ::operator new(24, kLine);
         EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
         ::operator delete(p, kLine);
       }},
      {"aligned array", [=] { ::operator delete[](::operator new[](24, kLine), kLine); }},
      {"no-throw", [] { ::operator delete(::operator new(24, std::nothrow), std::nothrow); }},
      {"no-throw array",
       [] { ::operator delete[](::operator new[](24, std::nothrow), std::nothrow); }},
      {"aligned no-throw",
       [=] { ::operator delete(::operator new(24, kLine, std::nothrow), kLine, std::nothrow); }},
      {"aligned no-throw array",
       [=] {
         ::operator delete[](::operator new[](24, kLine, std::nothrow), kLine, std::nothrow);
       }},
  };
  for (const Form& form : forms) {
    const std::uint64_t before = support::AllocationCount();
    form.allocateAndFree();
    EXPECT_EQ(support::AllocationCount() - before, 1u) << form.name;
  }
}

}  // namespace
