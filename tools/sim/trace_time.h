#pragma once

#include <cmath>

#include "engine/core/time.h"

// The game time of a traced event since `startTime` on the engine's clock, to the millisecond:
// the fixed clock's sums carry float noise beyond that.
inline double TraceTime(double startTime) {
  return std::round((engine::Time::timeAsDouble() - startTime) * 1000.0) / 1000.0;
}
