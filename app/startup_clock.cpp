#include "app/startup_clock.h"

#include <chrono>

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace app {
namespace {

using Steady = std::chrono::steady_clock;
using Wall = std::chrono::system_clock;

struct StartStamp {
  Steady::time_point steady;
  Wall::time_point wall;
};

constinit StartStamp g_start{};
constinit bool g_stamped = false;

void StampStart() {
  if (g_stamped) return;
  g_start = {Steady::now(), Wall::now()};
  g_stamped = true;
}

#if defined(__linux__)
// Run by the loader before any shared library's initialiser.
__attribute__((section(".preinit_array"), used)) void (*const kStampStart)() = &StampStart;
#endif
// Elsewhere the static set-up is the earliest point; on Linux this finds the stamp made.
const bool kStamped = (StampStart(), true);

}  // namespace

double SecondsSinceProgramStart() {
  return std::chrono::duration<double>(Steady::now() - g_start.steady).count();
}

double ProgramStartWallSeconds() {
  return std::chrono::duration<double>(g_start.wall.time_since_epoch()).count();
}

long PeakResidentKibibytes() {
#if defined(__unix__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0) return usage.ru_maxrss;  // kibibytes on Linux
#endif
  return 0;
}

}  // namespace app
