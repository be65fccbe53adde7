/*
 * Real clock whose interval time does not follow changes to the wall clock.
 */
#pragma once
#include "platform/clock.h"

namespace vt::platform::desktop {

class SystemClock : public Clock {
 public:
  double now() override;
  double timeOfDay() override;
};

}  // namespace vt::platform::desktop
