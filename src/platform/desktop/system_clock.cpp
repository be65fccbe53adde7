/*
 * Gives seconds from two unrelated clocks: a steady one for measuring intervals, and the wall
 * clock as local seconds since midnight.
 */
#include "platform/desktop/system_clock.h"

#include <chrono>
#include <ctime>

namespace vt::platform::desktop {

double SystemClock::now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::timeOfDay() {
  using namespace std::chrono;
  const auto wall = system_clock::now();
  const std::time_t t = system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&t, &local);
  // to_time_t gives whole seconds; the remainder, such as 0.25, is added back below.
  const double fraction = duration<double>(wall.time_since_epoch()).count() -
                          static_cast<double>(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace vt::platform::desktop
